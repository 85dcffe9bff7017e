import QtQuick
import QtQuick.Controls

// The day groups as one list: a header row per day, then its tasks.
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
        }
    }
}
