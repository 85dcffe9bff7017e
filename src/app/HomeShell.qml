import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.App
import Tavrel.Today
import Tavrel.Capture

// The planner's frame: the Today and Backlog pages (both kept alive), the add button and the
// bottom navigation bar.
Item {
    id: shell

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
            }
            PlaceholderPage {
                objectName: "backlogPage"
                title: qsTr("Backlog")
            }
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
}
