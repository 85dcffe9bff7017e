import QtQuick
import QtQuick.Controls
import Tavrel.Controls
import Tavrel.Today

// What a today row offers on a right click or the Menu key: the actions its tap, tick box, swipe,
// drag and priority button reach otherwise, and Delete; each shows its key.
// `task`: { taskId, index, done, important, urgent, level }.
TaskRowMenu {
    id: menu

    required property TodayController controller
    // The rows in the list, for the last "Move down".
    property int rowCount: 0

    signal openRequested(string taskId)
    // From the index the row had when the menu opened.
    signal moveRequested(string taskId, int from, int to)

    ChordMenuItem {
        objectName: "menuOpen"
        chord: "Enter"
        text: qsTr("Open")
        onTriggered: menu.openRequested(menu.taskId)
    }
    ChordMenuItem {
        objectName: "menuDone"
        chord: "Space"
        text: menu.task.done ? qsTr("Mark as not done") : qsTr("Mark as done")
        onTriggered: menu.controller.setDone(menu.taskId, !menu.task.done)
    }
    ChordMenuItem {
        objectName: "menuToBacklog"
        text: qsTr("Move to backlog")
        onTriggered: menu.controller.moveToBacklog(menu.taskId)
    }
    ChordMenuItem {
        objectName: "menuUp"
        chord: "Ctrl+Shift+Up"
        text: qsTr("Move up")
        enabled: menu.task.index > 0
        onTriggered: menu.moveRequested(menu.taskId, menu.task.index, menu.task.index - 1)
    }
    ChordMenuItem {
        objectName: "menuDown"
        chord: "Ctrl+Shift+Down"
        text: qsTr("Move down")
        enabled: menu.task.index < menu.rowCount - 1
        onTriggered: menu.moveRequested(menu.taskId, menu.task.index, menu.task.index + 1)
    }
    MenuSeparator {}
    PriorityMenu {
        objectName: "menuPriority"
        important: !!menu.task.important
        urgent: !!menu.task.urgent
        level: menu.task.level === undefined ? null : menu.task.level
        onImportantToggled: value => menu.controller.setImportant(menu.taskId, value)
        onUrgentToggled: value => menu.controller.setUrgent(menu.taskId, value)
        onLevelChosen: value => menu.controller.setPriorityLevel(menu.taskId, value)
    }
    MenuSeparator {}
    ChordMenuItem {
        objectName: "menuDelete"
        chord: "Del"
        text: qsTr("Delete")
        onTriggered: menu.controller.deleteTask(menu.taskId)
    }
}
