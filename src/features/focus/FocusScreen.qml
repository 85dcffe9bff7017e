import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Data
import Tavrel.Controls
import Tavrel.Focus

// One task at a time, the first open task of today's list, with a stopwatch. Space pauses, Enter
// ticks the task off (or, once the day is complete, closes), L puts it to the end of the day, Escape
// closes. Every way out books the measured time before `closeRequested` goes out.
FocusScope {
    id: screen

    signal closeRequested()

    readonly property alias controller: controller

    function close() {
        controller.close()
        screen.closeRequested()
    }

    // A text field keeps its own keys (a space in a step's title is not a pause).
    function typing() {
        const item = Window.activeFocusItem
        // Any kind of text field will do; qmllint of Qt 6.4 only knows the item as an Item.
        return item !== null && item.cursorPosition !== undefined // qmllint disable type
    }

    focus: true
    Component.onCompleted: forceActiveFocus()

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape) {
            screen.close()
            event.accepted = true
            return
        }
        if (screen.typing() || event.isAutoRepeat)
            return
        if (controller.dayComplete && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            screen.close()
            event.accepted = true
            return
        }
        if (!body.visible)
            return
        if (event.key === Qt.Key_Space) {
            controller.togglePause()
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            controller.done()
            event.accepted = true
        } else if (event.key === Qt.Key_L) {
            controller.later()
            event.accepted = true
        }
    }

    FocusController {
        id: controller
        objectName: "focusController"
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

        FocusTopBar {
            Layout.fillWidth: true
            onCloseRequested: screen.close()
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
                objectName: "focusError"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: controller.errorText !== ""
                text: controller.errorText
                color: Theme.error
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            EmptyState {
                objectName: "focusEmpty"
                anchors.fill: parent
                visible: controller.loaded && controller.totalCount === 0
                title: qsTr("Ready to focus")
                message: qsTr("Nothing in focus yet — pull tasks into your day first.")
            }

            FocusDayComplete {
                objectName: "focusDayComplete"
                anchors.fill: parent
                visible: controller.dayComplete
                onConfirmed: screen.close()
            }

            FocusBody {
                id: body
                objectName: "focusBody"
                anchors.fill: parent
                visible: controller.loaded && controller.openCount > 0
                controller: controller
            }
        }
    }
}
