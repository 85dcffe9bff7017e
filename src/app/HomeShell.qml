import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.App
import Tavrel.Update
import Tavrel.Today
import Tavrel.Capture
import Tavrel.Backlog
import Tavrel.TaskDetail

// The planner's frame: the Today and Backlog pages (both kept alive), the add button and the
// bottom navigation bar.
Item {
    id: shell

    // Shows the task's page over the shell; the page closes itself.
    function openTask(taskId) {
        taskPages.push(taskDetailPage, { taskId: taskId })
        taskPages.forceActiveFocus()
    }

    HomeShellController {
        id: controller
        todayTaskCount: Gate.todayTaskCount
    }

    Shortcut {
        sequence: StandardKey.New
        onActivated: capture.open()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: controller.currentTab

            TodayScreen {
                objectName: "todayPage"
                onSwitchToBacklog: controller.currentTab = 1
                onOpenTaskRequested: taskId => shell.openTask(taskId)
            }
            BacklogScreen {
                objectName: "backlogPage"
                onOpenTaskRequested: taskId => shell.openTask(taskId)
            }
        }

        UpdateBanner {
            Layout.fillWidth: true
        }

        NavigationBar {
            Layout.fillWidth: true
            currentIndex: controller.currentTab
            onSelected: index => controller.currentTab = index
        }
    }

    AddButton {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: Theme.navBarHeight + 16
        onClicked: capture.open()
    }

    QuickCaptureSheet {
        id: capture
    }

    StackView {
        id: taskPages
        objectName: "taskPages"
        anchors.fill: parent
        visible: depth > 0
    }

    Component {
        id: taskDetailPage
        TaskDetailPage {
            onCloseRequested: taskPages.pop()
        }
    }
}
