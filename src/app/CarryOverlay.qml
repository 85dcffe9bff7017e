import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// A task row carried between the two lists: tells the row which list the pointer is over, outlines
// that list and shows the task's title under the pointer.
Item {
    id: overlay

    required property Item today
    required property Item backlog
    // Rows may leave their list only while both lists are in sight.
    property bool allowed: false

    function listAt(position) {
        for (const list of [today, backlog]) {
            const local = list.mapFromItem(null, position.x, position.y)
            if (list.visible && list.contains(local))
                return list === today ? "today" : "backlog"
        }
        return ""
    }

    Binding {
        target: TaskDrag
        property: "enabled"
        value: overlay.allowed
    }
    Binding {
        target: TaskDrag
        property: "over"
        when: TaskDrag.active
        value: overlay.listAt(TaskDrag.scenePosition)
    }

    Rectangle {
        objectName: "dropTarget"
        readonly property Item list: TaskDrag.over === "today" ? overlay.today : overlay.backlog
        readonly property point origin: TaskDrag.crossing ? list.mapToItem(overlay, 0, 0) : Qt.point(0, 0)
        visible: TaskDrag.crossing
        x: origin.x
        y: origin.y
        width: list.width
        height: list.height
        color: "transparent"
        border.width: 2
        border.color: Theme.primary
        radius: Theme.listRowRadius
    }

    Rectangle {
        objectName: "carriedTask"
        readonly property point at: overlay.mapFromItem(null, TaskDrag.scenePosition.x, TaskDrag.scenePosition.y)
        visible: TaskDrag.crossing
        x: at.x + 12
        y: at.y - height / 2
        width: Math.min(carriedTitle.implicitWidth + 32, 320)
        height: 40
        radius: height / 2
        color: Theme.secondaryContainer

        AppText {
            id: carriedTitle
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            verticalAlignment: Text.AlignVCenter
            text: TaskDrag.title
            elide: Text.ElideRight
            color: Theme.onSecondaryContainer
        }
    }
}
