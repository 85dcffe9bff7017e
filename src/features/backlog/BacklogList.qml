import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls

// The backlog rows, under quadrant headings while grouped. While `canReorder`, a row is dragged after
// a long press (or moved with Ctrl+Shift+Up/Down); the drop reports the row's old and new index. In a
// wide window a lifted row can also be carried over to today's list beside it. Keys:
// arrows choose a row, Enter opens it, Space ticks it off, Delete deletes it, Ctrl+T moves it into
// today, the Menu key or Shift+F10 opens its context menu (as a right click does).
ListView {
    id: list

    property bool canReorder: false
    readonly property alias rowMenu: rowMenu
    // The task whose detail is open beside the list; its row stays marked.
    property string openTaskId
    property bool grouped: false
    // The moment the due chips are judged at.
    property date now: new Date()

    signal openRequested(string taskId)
    signal completeRequested(string taskId)
    signal deleteRequested(string taskId)
    signal todayRequested(string taskId)
    signal moveRequested(int from, int to)
    signal importantToggled(string taskId, bool important)
    signal urgentToggled(string taskId, bool urgent)
    signal levelChosen(string taskId, var level)

    // The row index the row lifted from `from` lands on, from the lifted item's centre.
    function dropIndex(from, item) {
        const centre = item.mapToItem(list.contentItem, 0, item.height / 2)
        const rows = []
        const items = contentItem.children
        for (let i = 0; i < items.length; ++i) {
            const row = items[i]
            if (row.visible && row.taskId !== undefined)
                rows.push({ index: row.index, top: row.y, bottom: row.y + row.height })
        }
        return ControlRules.dropIndex(rows, from, centre.y)
    }

    function openMenu(row, at) {
        currentIndex = row.index
        rowMenu.openFor(row, { taskId: row.taskId, index: row.index, important: row.important,
                               urgent: row.urgent, level: row.priorityLevel }, at)
    }

    clip: true
    spacing: 2
    keyNavigationEnabled: true
    activeFocusOnTab: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    Keys.onPressed: event => {
        if (currentIndex < 0 || !currentItem)
            return
        const ctrl = event.modifiers & Qt.ControlModifier
        const step = KeyChords.reorderStep(event.key, event.modifiers)
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            openRequested(currentItem.taskId)
        } else if (event.key === Qt.Key_Space) {
            completeRequested(currentItem.taskId)
        } else if (event.key === Qt.Key_Delete) {
            deleteRequested(currentItem.taskId)
        } else if (ctrl && event.key === Qt.Key_T) {
            todayRequested(currentItem.taskId)
        } else if (rowMenu.isMenuKey(event)) {
            openMenu(currentItem)
        } else if (step !== 0) {
            const to = currentIndex + step
            if (canReorder && to >= 0 && to < count)
                moveRequested(currentIndex, to)
        } else {
            return
        }
        event.accepted = true
    }

    section.property: grouped ? "section" : ""
    section.delegate: AppText {
        required property string section
        objectName: "sectionHeading"
        width: ListView.view.width
        text: section
        color: Theme.primary
        font.pixelSize: Theme.titleSmallSize
        font.weight: Theme.fontWeightBold
        topPadding: 12
        bottomPadding: 4
        leftPadding: 16
    }

    delegate: MouseArea {
        id: dragArea

        required property int index
        required property string taskId
        required property string title
        required property bool important
        required property bool urgent
        required property var priorityLevel
        required property var dueDate
        required property var estimatedMinutes
        required property string projectName
        property bool held: false

        objectName: "reorder-" + taskId
        // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
        // unqualified (6.5 brings ComponentBehavior).
        width: list.width // qmllint disable unqualified
        height: content.implicitHeight
        drag.target: held && list.canReorder ? content : undefined // qmllint disable unqualified
        drag.axis: Drag.YAxis
        preventStealing: held
        onClicked: {
            list.currentIndex = index // qmllint disable unqualified
            list.openRequested(taskId)
        }
        // Lifted to reorder, or, with today's list beside it, to be carried over there.
        onPressAndHold: held = list.canReorder || TaskDrag.enabled // qmllint disable unqualified
        onHeldChanged: {
            if (held && TaskDrag.enabled)
                TaskDrag.start(taskId, title, "backlog", mapToItem(null, mouseX, mouseY))
            else if (!held && TaskDrag.taskId === taskId)
                TaskDrag.finish()
        }
        onPositionChanged: mouse => {
            if (held)
                TaskDrag.moveTo(mapToItem(null, mouse.x, mouse.y))
        }
        onReleased: {
            if (!held)
                return
            if (TaskDrag.taskId === taskId && TaskDrag.finish()) {
                held = false
                list.todayRequested(taskId) // qmllint disable unqualified
                return
            }
            const to = list.dropIndex(index, content) // qmllint disable unqualified
            held = false
            if (list.canReorder && to !== index) // qmllint disable unqualified
                list.moveRequested(index, to)
        }
        onCanceled: held = false

        BacklogRow {
            id: content
            width: dragArea.width
            taskId: dragArea.taskId
            title: dragArea.title
            important: dragArea.important
            urgent: dragArea.urgent
            priorityLevel: dragArea.priorityLevel
            dueDate: dragArea.dueDate
            now: list.now // qmllint disable unqualified
            estimatedMinutes: dragArea.estimatedMinutes
            projectName: dragArea.projectName
            current: (dragArea.ListView.isCurrentItem && list.activeFocus) || dragArea.taskId === list.openTaskId // qmllint disable unqualified
            onCompleteRequested: list.completeRequested(dragArea.taskId) // qmllint disable unqualified
            onTodayRequested: list.todayRequested(dragArea.taskId) // qmllint disable unqualified
            onImportantToggled: value => list.importantToggled(dragArea.taskId, value)
            onUrgentToggled: value => list.urgentToggled(dragArea.taskId, value)
            onLevelChosen: value => list.levelChosen(dragArea.taskId, value)
            onMenuRequested: at => list.openMenu(dragArea, content.mapToItem(dragArea, at)) // qmllint disable unqualified

            states: State {
                when: dragArea.held
                ParentChange { target: content; parent: list } // qmllint disable unqualified
                PropertyChanges { target: content; color: Theme.surfaceContainerHigh; z: 2 }
            }
        }
    }

    BacklogRowMenu {
        id: rowMenu
        canReorder: list.canReorder
        rowCount: list.count
        onOpenRequested: taskId => list.openRequested(taskId)
        onCompleteRequested: taskId => list.completeRequested(taskId)
        onDeleteRequested: taskId => list.deleteRequested(taskId)
        onTodayRequested: taskId => list.todayRequested(taskId)
        // Only while the row still stands where the menu found it.
        onMoveRequested: (taskId, from, to) => {
            const row = list.itemAtIndex(from)
            if (row && row.taskId === taskId)
                list.moveRequested(from, to)
        }
        onImportantToggled: (taskId, value) => list.importantToggled(taskId, value)
        onUrgentToggled: (taskId, value) => list.urgentToggled(taskId, value)
        onLevelChosen: (taskId, value) => list.levelChosen(taskId, value)
    }
}
