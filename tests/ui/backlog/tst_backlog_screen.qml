import QtQuick
import QtQuick.Controls
import QtTest
import Tavrel.Controls
import Tavrel.Theme
import Tavrel.Backlog
import Tavrel.TestSupport

// The backlog screen on a real store: the due bar, search and empty states, the keyboard, the
// limit question before pulling into today, the Today button, the rows' context menu, showing a
// task, and the new-project dialog.
Item {
    id: root
    width: 480
    height: 800

    Component {
        id: screenComponent
        BacklogScreen {
            anchors.fill: parent
        }
    }

    SignalSpy {
        id: openSpy
        signalName: "openTaskRequested"
    }

    TestCase {
        id: test
        name: "BacklogScreen"
        when: windowShown

        function init() {
            TestStore.clear()
            openSpy.clear()
        }

        function openScreen() {
            const screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            tryVerify(() => !screen.controller.loading)
            return screen
        }

        // One key press per character, as a person types.
        function typeText(text) {
            for (const character of text)
                keyClick(character)
        }

        function find(screen, name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }

        function test_dueBarCountsWithPluralForms() {
            TestStore.createTask({ title: "yesterday", dueInDays: -1 })
            const screen = openScreen()
            const bar = find(screen, "dueBar")
            tryCompare(bar, "visible", true)
            compare(find(screen, "dueBarText").text, "1 task is due today or overdue")

            TestStore.createTask({ title: "today", dueInDays: 0 })
            TestStore.createTask({ title: "long ago", dueInDays: -20 })
            TestStore.createTask({ title: "tomorrow", dueInDays: 1 })
            tryCompare(find(screen, "dueBarText"), "text", "3 tasks are due today or overdue")
            compare(find(screen, "dueBarAction").text, "Show")

            mouseClick(bar)
            tryCompare(screen.controller.tasks, "count", 3)
            compare(find(screen, "dueBarAction").text, "Show all")
        }

        function test_searchAndEmptyStates() {
            const screen = openScreen()
            const empty = find(screen, "emptyState")
            tryCompare(empty, "visible", true)
            compare(empty.title, "A clear head")

            TestStore.createTask({ title: "Milk", note: "from the farm" })
            TestStore.createTask({ title: "Taxes" })
            tryCompare(screen.controller.tasks, "count", 2)
            compare(empty.visible, false)

            const search = find(screen, "searchInput")
            search.forceActiveFocus()
            typeText("farm")
            tryCompare(screen.controller.tasks, "count", 1)
            typeText("xyz")
            tryCompare(empty, "visible", true)
            compare(empty.title, "Nothing found")

            keyClick(Qt.Key_Escape) // empties the field
            compare(search.text, "")
            tryCompare(screen.controller.tasks, "count", 2)
        }

        // Inside `bounds`; a text also painted within its own width.
        function verifyInside(item, bounds, name) {
            verify(item, name)
            const at = item.mapToItem(bounds, 0, 0)
            verify(at.x >= -1 && at.y >= -1 && at.x + item.width <= bounds.width + 1
                   && at.y + item.height <= bounds.height + 1, name + " inside")
            if (item.elide !== undefined) // a Text
                verify(item.contentWidth <= item.width + 1, name + " painted " + item.contentWidth)
        }

        // A stored title at the length limit, of words or of one word that cannot break.
        function test_longTitleLeavesTheRowControls_data() {
            return [
                { tag: "long words", title: "Donaudampfschifffahrtskapitänsmütze ".repeat(14).slice(0, 500) },
                { tag: "one unbroken word", title: "W".repeat(500) }
            ]
        }

        function test_longTitleLeavesTheRowControls(data) {
            TestStore.createTask({ title: data.title, estimatedMinutes: 30, dueInDays: 0 })
            const screen = openScreen()
            const list = find(screen, "backlogList")
            tryVerify(() => list.itemAtIndex(0) && list.itemAtIndex(0).title === data.title)
            const row = list.itemAtIndex(0)
            verifyInside(row, root, "row")
            for (const name of ["doneBox", "rowPriority", "rowTitle", "rowSubtitle", "todayButton"])
                verifyInside(findChild(row, name), row, name)
            const box = findChild(row, "doneBox")
            compare(box.width, box.implicitWidth)
        }

        function test_keyboardReorderOnlyInManualSort() {
            TestStore.createTask({ title: "a" })
            TestStore.createTask({ title: "b" })
            const screen = openScreen()
            const list = find(screen, "backlogList")
            tryCompare(list, "count", 2)
            tryVerify(() => list.itemAtIndex(0) && list.itemAtIndex(0).objectName.startsWith("reorder-"))
            list.forceActiveFocus()
            list.currentIndex = 0
            keyClick(Qt.Key_Down, Qt.ControlModifier | Qt.ShiftModifier)
            tryVerify(() => list.itemAtIndex(0) && list.itemAtIndex(0).title === "a")

            screen.controller.chooseSort("newest")
            tryCompare(screen.controller, "canReorder", false)
            tryVerify(() => list.itemAtIndex(0) && list.itemAtIndex(0).title === "b")
            list.currentIndex = 0
            keyClick(Qt.Key_Down, Qt.ControlModifier | Qt.ShiftModifier)
            wait(50)
            compare(list.itemAtIndex(0).title, "b")
        }

        function test_limitQuestionBeforePulling() {
            for (let i = 0; i < 5; ++i)
                TestStore.moveToToday(TestStore.createTask({ title: "planned " + i }))
            const pulled = TestStore.createTask({ title: "one more" })
            const screen = openScreen()
            const list = find(screen, "backlogList")
            tryCompare(list, "count", 1)
            const dialog = find(screen, "pullConfirmationDialog")

            mouseClick(findChild(list.itemAtIndex(0), "todayButton"))
            tryCompare(dialog, "opened", true)
            compare(find(screen, "pullQuestion").text, "Your limit is reached — add it anyway?")
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            wait(50)
            compare(TestStore.task(pulled).status, "backlog")

            list.forceActiveFocus()
            list.currentIndex = 0
            keyClick(Qt.Key_T, Qt.ControlModifier)
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            tryCompare(list, "count", 0)
            compare(TestStore.task(pulled).status, "today")
        }

        function test_newProjectDialog() {
            const screen = openScreen()
            const dialog = find(screen, "newProjectDialog")
            mouseClick(find(screen, "newProjectButton"))
            tryCompare(dialog, "opened", true)
            typeText("garden")
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            wait(50)
            compare(screen.controller.projects.length, 0)

            mouseClick(find(screen, "newProjectButton"))
            tryCompare(dialog, "opened", true)
            compare(find(screen, "projectNameField").text, "")
            const field = find(screen, "projectNameField")
            verify(Qt.colorEqual(field.background.color, Theme.surfaceContainerLow))
            tryVerify(() => Qt.colorEqual(field.background.border.color, Theme.primary))
            find(screen, "projectNameField").text = "  Garden "
            keyClick(Qt.Key_Return)
            tryVerify(() => screen.controller.projects.length === 1)
            compare(screen.controller.projects[0].name, "Garden")
        }
    
        // Beside "Due today" the Today button must read as an action, not as one more label: a
        // filled pill with an icon of its own (not the due chip's calendar) and a tooltip that says
        // what it does.
        function test_todayButtonReadsAsAnAction() {
            const id = TestStore.createTask({ title: "Renew passport", dueInDays: 0 })
            const screen = openScreen()
            const list = find(screen, "backlogList")
            tryVerify(() => list.itemAtIndex(0) && findChild(list.itemAtIndex(0), "todayButton"))
            const button = findChild(list.itemAtIndex(0), "todayButton")
            verify(button.hasContainer, "a container behind the label")
            verify(button.background.color.a > 0, "the container is painted")
            verify(button.iconCode !== "" && button.iconCode !== Icons.calendarToday, "an icon of its own")
            compare(button.text, "Today")
            compare(button.ToolTip.text, "Move to today")
            compare(button.Accessible.description, "Move to today")
            mouseClick(button)
            tryVerify(() => TestStore.task(id).status === "today")
        }

        // An open menu's entries in order: the text, " (off)" when disabled, "-" for a divider.
        function entries(menu) {
            const texts = []
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                texts.push(item.text === undefined ? "-" : item.text + (item.enabled ? "" : " (off)"))
            }
            return texts
        }

        function choose(menu, text) {
            for (let i = 0; i < menu.count; ++i) {
                if (menu.itemAt(i).text === text) {
                    mouseClick(menu.itemAt(i))
                    return
                }
            }
            fail("no entry " + text)
        }

        function test_contextMenu_data() {
            return [
                { tag: "right click, to today", key: 0, path: ["Move to today"], after: "today" },
                { tag: "Menu key, done", key: Qt.Key_Menu, path: ["Mark as done"], after: "done" },
                { tag: "Shift+F10, open", key: Qt.Key_F10, path: ["Open"], after: "opened" },
                { tag: "right click, move down", key: 0, path: ["Move down"], after: "second first" },
                { tag: "right click, priority", key: 0, path: ["Priority", "Urgent"], after: "urgent" },
                { tag: "Menu key, delete", key: Qt.Key_Menu, path: ["Delete"], after: "deleted" }
            ]
        }

        // A right click on a row, or the menu keys on the current row, offer the row's actions;
        // a choice acts on that row's task.
        function test_contextMenu(data) {
            TestStore.createTask({ title: "second" })
            const first = TestStore.createTask({ title: "first" }) // the newest stands on top
            const screen = openScreen()
            openSpy.target = screen
            const list = find(screen, "backlogList")
            tryVerify(() => list.itemAtIndex(1) && list.itemAtIndex(0).title === "first")
            if (data.key === 0) {
                mouseClick(findChild(list.itemAtIndex(0), "rowTitle"), 10, 5, Qt.RightButton)
            } else {
                list.forceActiveFocus()
                list.currentIndex = 0
                keyClick(data.key, data.key === Qt.Key_F10 ? Qt.ShiftModifier : Qt.NoModifier)
            }
            const menu = find(screen, "taskRowMenu")
            tryCompare(menu, "opened", true)
            compare(entries(menu), ["Open", "Mark as done", "Move to today", "Move up (off)", "Move down", "-",
                                    "Priority", "-", "Delete"])

            let shown = menu
            for (const entry of data.path) {
                choose(shown, entry)
                if (entry === "Priority") {
                    shown = find(screen, "menuPriority")
                    tryCompare(shown, "opened", true)
                }
            }
            tryCompare(menu, "visible", false)
            if (data.after === "opened") {
                compare(openSpy.count, 1)
                compare(openSpy.signalArguments[0][0], first)
            } else if (data.after === "urgent") {
                tryVerify(() => list.itemAtIndex(0) && list.itemAtIndex(0).urgent)
            } else if (data.after === "second first") {
                tryVerify(() => list.itemAtIndex(0) && list.itemAtIndex(0).title === "second")
            } else if (data.after === "deleted") {
                tryVerify(() => TestStore.task(first).deleted)
                compare(TestStore.task(first).status, "backlog")
            } else {
                tryVerify(() => TestStore.task(first).status === data.after, 5000, data.after)
            }
            if (data.after !== "opened")
                compare(openSpy.count, 0)
        }

        // The capture's "Show" lands here: a search that hides the task is lifted, and the row
        // becomes current and comes into view.
        function test_revealTaskLiftsTheSearch() {
            for (let i = 0; i < 30; ++i)
                TestStore.createTask({ title: "old " + i })
            const screen = openScreen()
            const list = find(screen, "backlogList")
            tryCompare(list, "count", 30)
            find(screen, "searchInput").forceActiveFocus()
            typeText("old 2")
            tryCompare(list, "count", 11)
            list.positionViewAtEnd()
            const fresh = TestStore.createTask({ title: "fresh" })

            // Asked again until the store has handed the new task to the screen.
            tryVerify(() => {
                screen.revealTask(fresh)
                return list.currentItem && list.currentItem.taskId === fresh
            })
            compare(screen.controller.query, "")
            compare(find(screen, "searchInput").text, "")
            compare(list.count, 31)
            verify(list.activeFocus)
            const at = list.currentItem.mapToItem(list, 0, 0)
            verify(at.y >= 0 && at.y + list.currentItem.height <= list.height, "in view at " + at.y)

            screen.revealTask("no such task")
            compare(list.currentItem.taskId, fresh)
        }
    }
}
