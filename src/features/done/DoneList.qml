import QtQuick
import QtQuick.Controls
import Tavrel.Controls

// The day groups as one list: a header row per day, then its tasks. A task's context menu offers
// what its row does: open it, bring it back.
ListView {
    id: list

    signal openTask(string taskId)
    signal bringBack(string taskId)

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    bottomMargin: 24
    ScrollBar.vertical: ScrollBar {}

    delegate: Item {
        id: row

        required property string kind
        required property string label
        required property int count
        required property string taskId
        required property string title
        required property bool important
        required property bool urgent

        width: ListView.view.width
        implicitHeight: kind === "header" ? header.implicitHeight : task.implicitHeight
        height: implicitHeight

        DoneGroupHeader {
            id: header
            anchors.fill: parent
            visible: row.kind === "header"
            label: row.label
            count: row.count
        }

        DoneTaskRow {
            id: task
            anchors.fill: parent
            visible: row.kind === "task"
            title: row.title
            important: row.important
            urgent: row.urgent
            // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
            // unqualified (6.5 brings ComponentBehavior).
            onOpen: list.openTask(row.taskId) // qmllint disable unqualified
            onBringBack: list.bringBack(row.taskId) // qmllint disable unqualified
            onMenuRequested: at => rowMenu.openFor(task, { taskId: row.taskId }, at) // qmllint disable unqualified
        }
    }

    TaskRowMenu {
        id: rowMenu

        MenuItem {
            objectName: "menuOpen"
            text: qsTr("Open")
            onTriggered: list.openTask(rowMenu.taskId)
        }
        MenuItem {
            objectName: "menuBringBack"
            text: qsTr("Bring back")
            onTriggered: list.bringBack(rowMenu.taskId)
        }
    }
}
