import QtQuick
import QtQuick.Controls
import Tavrel.Controls

// What a backlog row offers on a right click or the Menu key: the actions its tap, tick box, Today
// button, drag and priority button reach otherwise, and Delete; each shows its key.
// `task`: { taskId, index, important, urgent, level }.
TaskRowMenu {
    id: menu

    property bool canReorder: false
    // The rows in the list, for the last "Move down".
    property int rowCount: 0

    signal openRequested(string taskId)
    signal completeRequested(string taskId)
    signal deleteRequested(string taskId)
    signal todayRequested(string taskId)
    // From the index the row had when the menu opened.
    signal moveRequested(string taskId, int from, int to)
    signal importantToggled(string taskId, bool important)
    signal urgentToggled(string taskId, bool urgent)
    signal levelChosen(string taskId, var level)

    ChordMenuItem {
        objectName: "menuOpen"
        chord: "Enter"
        text: qsTr("Open")
        onTriggered: menu.openRequested(menu.taskId)
    }
    ChordMenuItem {
        objectName: "menuDone"
        chord: "Space"
        text: qsTr("Mark as done")
        onTriggered: menu.completeRequested(menu.taskId)
    }
    ChordMenuItem {
        objectName: "menuToToday"
        chord: "Ctrl+T"
        text: qsTr("Move to today")
        onTriggered: menu.todayRequested(menu.taskId)
    }
    ChordMenuItem {
        objectName: "menuUp"
        chord: "Ctrl+Shift+Up"
        text: qsTr("Move up")
        enabled: menu.canReorder && menu.task.index > 0
        onTriggered: menu.moveRequested(menu.taskId, menu.task.index, menu.task.index - 1)
    }
    ChordMenuItem {
        objectName: "menuDown"
        chord: "Ctrl+Shift+Down"
        text: qsTr("Move down")
        enabled: menu.canReorder && menu.task.index < menu.rowCount - 1
        onTriggered: menu.moveRequested(menu.taskId, menu.task.index, menu.task.index + 1)
    }
    MenuSeparator {}
    PriorityMenu {
        objectName: "menuPriority"
        important: !!menu.task.important
        urgent: !!menu.task.urgent
        level: menu.task.level === undefined ? null : menu.task.level
        onImportantToggled: value => menu.importantToggled(menu.taskId, value)
        onUrgentToggled: value => menu.urgentToggled(menu.taskId, value)
        onLevelChosen: value => menu.levelChosen(menu.taskId, value)
    }
    MenuSeparator {}
    ChordMenuItem {
        objectName: "menuDelete"
        chord: "Del"
        text: qsTr("Delete")
        onTriggered: menu.deleteRequested(menu.taskId)
    }
}
