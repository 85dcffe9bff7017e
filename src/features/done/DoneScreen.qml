import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Data
import Tavrel.Controls
import Tavrel.Done

// What has been ticked off, grouped by day, newest first; each task can be brought back into the
// backlog. Escape closes.
FocusScope {
    id: screen

    signal closeRequested()
    signal openTaskRequested(string taskId)
    signal trashRequested()

    readonly property alias controller: controller

    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: event => {
        screen.closeRequested()
        event.accepted = true
    }

    DoneController {
        id: controller
        objectName: "doneController"
        providers: Providers
        onFailed: message => SnackBar.showFailure(message)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DoneTopBar {
            Layout.fillWidth: true
            onCloseRequested: screen.closeRequested()
            onTrashRequested: screen.trashRequested()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: controller.loading
                running: visible
            }

            AppText {
                objectName: "doneError"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: controller.errorText !== ""
                text: controller.errorText
                color: Theme.error
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            EmptyState {
                objectName: "doneEmpty"
                anchors.fill: parent
                visible: controller.loaded && controller.taskCount === 0
                title: qsTr("Nothing ticked off yet")
                message: qsTr("What you finish collects here — with the date, and you can bring it back.")
            }

            DoneList {
                objectName: "doneList"
                anchors.fill: parent
                visible: controller.loaded && controller.taskCount > 0
                model: controller.rows
                onOpenTask: taskId => screen.openTaskRequested(taskId)
                onBringBack: taskId => controller.bringBack(taskId)
            }
        }
    }
}
