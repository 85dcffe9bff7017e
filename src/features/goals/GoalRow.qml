import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// One goal: its status icon, its name, what feeds it and how much time went to it lately, and a
// menu with the goal's actions.
Rectangle {
    id: row

    required property string goalId
    required property string name
    required property string status
    required property string contextLine
    required property var alignmentLines

    signal assignProjectsRequested(string goalId)
    signal statusChosen(string goalId, string status)
    signal deleteRequested(string goalId)

    readonly property bool achieved: status === "achieved"

    implicitHeight: Math.max(56, content.implicitHeight + 2 * Theme.listRowPaddingVertical)
    color: "transparent"

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 4
        spacing: 16

        MaterialIcon {
            objectName: "statusIcon"
            icon: row.status === "paused" ? Icons.pauseCircle
                                          : (row.achieved ? Icons.verified : Icons.flag)
            color: row.status === "active" ? Theme.onSurfaceVariant : Theme.outline
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
        }

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true

            AppText {
                objectName: "goalName"
                text: row.name
                color: row.achieved ? Theme.onSurfaceVariant : Theme.onSurface
                font.pixelSize: Theme.bodyLargeSize
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            AppText {
                objectName: "contextLine"
                visible: row.contextLine !== ""
                text: row.contextLine
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            Repeater {
                model: row.alignmentLines
                AppText {
                    required property string modelData
                    objectName: "alignmentLine"
                    text: modelData
                    color: Theme.outline
                    font.pixelSize: Theme.bodySmallSize
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }

        IconButton {
            id: menuButton
            objectName: "goalMenuButton"
            iconCode: Icons.moreVert
            name: qsTr("Goal actions")
            Layout.alignment: Qt.AlignTop
            onClicked: menu.popup(menuButton, 0, menuButton.height)
        }
    }

    component StatusItem: MenuItem {
        id: item

        required property string value
        property string current

        signal chosen(string value)

        checkable: true
        checked: current === value
        onTriggered: {
            chosen(value)
            checked = Qt.binding(() => item.current === item.value)
        }
    }

    AppMenu {
        id: menu
        objectName: "goalMenu"

        MenuItem {
            objectName: "assignProjectsItem"
            text: qsTr("Assign projects")
            onTriggered: row.assignProjectsRequested(row.goalId)
        }
        MenuSeparator {}
        StatusItem {
            objectName: "statusActive"
            value: "active"
            current: row.status
            text: qsTr("Active")
            onChosen: status => row.statusChosen(row.goalId, status)
        }
        StatusItem {
            objectName: "statusPaused"
            value: "paused"
            current: row.status
            text: qsTr("Paused")
            onChosen: status => row.statusChosen(row.goalId, status)
        }
        StatusItem {
            objectName: "statusAchieved"
            value: "achieved"
            current: row.status
            text: qsTr("Achieved")
            onChosen: status => row.statusChosen(row.goalId, status)
        }
        MenuSeparator {}
        MenuItem {
            objectName: "deleteGoalItem"
            text: qsTr("Delete goal")
            onTriggered: row.deleteRequested(row.goalId)
        }
    }
}
