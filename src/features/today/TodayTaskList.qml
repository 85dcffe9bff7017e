import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Today

// Today's rows under the hint header. Keyboard: arrows move the selection, Space ticks, Enter opens,
// Ctrl+Shift+Up/Down moves the task (as a drag does), Delete deletes it, the Menu key or Shift+F10
// opens the row's context menu (as a right click does).
ListView {
    id: list

    required property TodayController controller
    readonly property alias rowMenu: rowMenu
    // The task whose detail is open beside the list; its row stays marked.
    property string openTaskId

    signal openTask(string taskId)
    signal showBacklog()

    // The row index the row lifted from `from` lands on, from its centre in the list's content.
    function dropIndex(from, centreY) {
        const rows = []
        const items = contentItem.children
        for (let i = 0; i < items.length; ++i) {
            const item = items[i]
            if (item.visible && item.taskId !== undefined)
                rows.push({ index: item.index, top: item.y, bottom: item.y + item.height })
        }
        return ControlRules.dropIndex(rows, from, centreY)
    }

    function openMenu(row, at) {
        currentIndex = row.index
        rowMenu.openFor(row, { taskId: row.taskId, index: row.index, done: row.done, important: row.important,
                               urgent: row.urgent, level: row.priorityLevel }, at)
    }

    function moveCurrent(delta) {
        const to = currentIndex + delta
        if (currentIndex < 0 || to < 0 || to >= count)
            return
        // The current item follows the moved row by itself once the store's new order arrives.
        controller.moveTask(currentIndex, to)
    }

    model: controller.tasks
    clip: true
    focus: true
    keyNavigationEnabled: true
    activeFocusOnTab: true
    currentIndex: -1
    spacing: 2
    leftMargin: 8
    rightMargin: 8
    bottomMargin: Theme.fabSize + 32
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    // A row is current whenever the list has the keyboard, also when the rows arrive after it.
    onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
    onCountChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0

    header: TodayHintHeader {
        // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
        // unqualified (6.5 brings ComponentBehavior).
        width: list.width - list.leftMargin - list.rightMargin // qmllint disable unqualified
        controller: list.controller // qmllint disable unqualified
        onShowBacklog: list.showBacklog() // qmllint disable unqualified
    }

    delegate: TodayTaskRow {
        id: row
        width: list.width - list.leftMargin - list.rightMargin // qmllint disable unqualified
        current: ListView.isCurrentItem || taskId === list.openTaskId // qmllint disable unqualified
        onHeldChanged: list.interactive = !held // qmllint disable unqualified
        onDoneToggled: value => list.controller.setDone(taskId, value)
        onOpened: list.openTask(taskId) // qmllint disable unqualified
        onSwipedAway: list.controller.moveToBacklog(taskId) // qmllint disable unqualified
        onCarriedAcross: list.controller.moveToBacklog(taskId) // qmllint disable unqualified
        onDropped: centreY => {
            const to = list.dropIndex(index, row.mapToItem(list.contentItem, 0, centreY).y)
            if (to !== index)
                list.controller.moveTask(index, to)
        }
        onImportantToggled: value => list.controller.setImportant(taskId, value)
        onUrgentToggled: value => list.controller.setUrgent(taskId, value)
        onLevelChosen: value => list.controller.setPriorityLevel(taskId, value)
        onMenuRequested: at => list.openMenu(row, at) // qmllint disable unqualified
    }

    TodayRowMenu {
        id: rowMenu
        controller: list.controller
        rowCount: list.count
        onOpenRequested: taskId => list.openTask(taskId)
        // Only while the row still stands where the menu found it.
        onMoveRequested: (taskId, from, to) => {
            const row = list.itemAtIndex(from)
            if (row && row.taskId === taskId)
                list.controller.moveTask(from, to)
        }
    }

    Keys.onPressed: event => {
        const item = currentItem
        if (!item)
            return
        const step = KeyChords.reorderStep(event.key, event.modifiers)
        if (step !== 0) {
            moveCurrent(step)
        } else if (event.key === Qt.Key_Space) {
            controller.setDone(item.taskId, !item.done)
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            openTask(item.taskId)
        } else if (event.key === Qt.Key_Delete) {
            controller.deleteTask(item.taskId)
        } else if (rowMenu.isMenuKey(event)) {
            openMenu(item)
        } else {
            return
        }
        event.accepted = true
    }

    moveDisplaced: Transition {
        NumberAnimation { properties: "y"; duration: 150 }
    }
    displaced: Transition {
        NumberAnimation { properties: "y"; duration: 150 }
    }
}
