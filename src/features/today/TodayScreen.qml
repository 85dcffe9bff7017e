import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Data
import Tavrel.Controls
import Tavrel.Today

// The day's list with its planning aids: date, status and capacity lines, the hint header, and the
// tasks in the day's order.
Item {
    id: screen

    // The shell switches to the Backlog tab.
    signal switchToBacklog()
    // The shell opens the task detail for the task.
    signal openTaskRequested(string taskId)
    // The shell opens these pages and the progress sheet.
    signal progressRequested()
    signal duelRequested()
    signal focusRequested()
    signal doneRequested()
    signal settingsRequested()

    readonly property alias controller: controller
    readonly property alias capacitySheet: capacitySheet
    readonly property alias list: taskList

    TodayController {
        id: controller
        objectName: "todayController"
        providers: Providers
        onFailed: message => SnackBar.showFailure(message)
        onSyncFailed: message => SnackBar.show(qsTr("Sync failed") + ": " + message, 8000)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        TodayTopBar {
            Layout.fillWidth: true
            controller: controller
            onCapacityClicked: capacitySheet.open()
            onProgressRequested: screen.progressRequested()
            onDuelRequested: screen.duelRequested()
            onFocusRequested: screen.focusRequested()
            onDoneRequested: screen.doneRequested()
            onSettingsRequested: screen.settingsRequested()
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
                objectName: "todayError"
                anchors.centerIn: parent
                width: parent.width - 48
                visible: controller.errorText !== ""
                text: controller.errorText
                color: Theme.error
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            EmptyState {
                objectName: "todayEmpty"
                anchors.fill: parent
                visible: controller.loaded && controller.tasks.count === 0
                title: qsTr("A calm start")
                message: qsTr("Nothing planned yet — pull a few tasks from your backlog to fill your day.")
                buttonText: qsTr("Backlog")
                buttonIcon: Icons.inbox
                buttonVariant: "filled"
                onButtonClicked: screen.switchToBacklog()
            }

            TodayTaskList {
                id: taskList
                objectName: "todayList"
                anchors.fill: parent
                visible: controller.loaded && controller.tasks.count > 0
                controller: controller
                onOpenTask: taskId => screen.openTaskRequested(taskId)
                onShowBacklog: screen.switchToBacklog()
            }
        }
    }

    TodayCapacitySheet {
        id: capacitySheet
        providers: Providers
    }
}
