import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// The context menu of a task row, one per list: the list declares the row's entries and opens it for
// a row on a right click (at the pointer) or on the Menu key or Shift+F10 (at the row's start). It
// keeps the task it was opened for, so that a list update while it is open cannot aim a choice at
// another row; `task` holds that row's state for the entries' labels, marks and enabling.
AppMenu {
    id: menu

    property string taskId
    property var task: ({})

    // The keys that open a context menu for the focused row.
    function isMenuKey(event) {
        return event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))
    }

    // `task` needs at least { taskId }; `at` is a point in `row`, or undefined when a key opened it.
    function openFor(row, task, at) {
        menu.taskId = task.taskId
        menu.task = task
        if (at)
            popup(row, at.x, at.y)
        else
            popup(row, 16, row.height / 2)
    }

    objectName: "taskRowMenu"

    background: Rectangle {
        implicitWidth: 200
        radius: 4
        color: Theme.surfaceContainer
        border.color: Theme.outlineVariant
    }
}
