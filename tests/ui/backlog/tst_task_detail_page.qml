import QtQuick
import QtQuick.Controls
import QtTest
import Tavrel.Controls
import Tavrel.Theme
import Tavrel.TaskDetail
import Tavrel.TestSupport

// The task page on a real store: title and note are saved when editing ends and when the page is
// left, an outside change shows while the field is not being edited, delete asks first, and the
// history lists the task's events.
Item {
    id: root
    width: 480
    height: 900

    // Holds a copied text; pasting is how a title too long for the field usually arrives.
    TextArea {
        id: clipboardSource
        visible: false
    }

    Component {
        id: pageComponent
        TaskDetailPage {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "TaskDetailPage"
        when: windowShown

        function init() {
            TestStore.clear()
        }

        function openPage(taskId) {
            const page = createTemporaryObject(pageComponent, root, { taskId: taskId })
            verify(page)
            tryCompare(page.controller, "state", TaskDetailController.Ready)
            return page
        }

        // One key press per character, as a person types.
        function typeText(text) {
            for (const character of text)
                keyClick(character)
        }

        function find(page, name) {
            const item = findChild(page, name)
            verify(item, name)
            return item
        }

        function test_titleSavedWhenFocusLeaves() {
            const id = TestStore.createTask({ title: "Taxes" })
            const page = openPage(id)
            const title = find(page, "titleField")
            tryCompare(title, "text", "Taxes")
            title.forceActiveFocus()
            title.selectAll()
            typeText("Tax return")
            compare(TestStore.task(id).title, "Taxes") // nothing written while typing
            find(page, "noteField").forceActiveFocus()
            tryVerify(() => TestStore.task(id).title === "Tax return")
        }

        function test_titleStopsAtTheLimitAndSaysWhy() {
            const id = TestStore.createTask({ title: "Taxes" })
            const page = openPage(id)
            const title = find(page, "titleField")
            tryCompare(title, "text", "Taxes")
            const hint = find(page, "titleLimitHint")
            verify(!hint.visible)
            clipboardSource.text = "Steuererklärung ".repeat(40)
            clipboardSource.selectAll()
            clipboardSource.copy()
            title.forceActiveFocus()
            title.selectAll()
            title.paste()
            compare(title.length, ControlRules.maxTitleLength)
            verify(hint.visible)
            compare(hint.text, "Titles are limited to 500 characters")
            find(page, "noteField").forceActiveFocus()
            tryVerify(() => TestStore.task(id).title === "Steuererklärung ".repeat(40).slice(0, 500))
        }

        // Both fields in the theme's field style, the border turning primary while one is edited.
        function test_fieldsWearTheThemeFieldStyle() {
            const page = openPage(TestStore.createTask({ title: "Taxes" }))
            for (const name of ["titleField", "noteField"]) {
                const field = find(page, name)
                field.forceActiveFocus()
                verify(Qt.colorEqual(field.background.color, Theme.surfaceContainerLow), name)
                verify(Qt.colorEqual(field.background.border.color, Theme.primary), name)
                compare(field.background.border.width, 2)
                compare(field.background.radius, Theme.textFieldRadius)
            }
            const title = find(page, "titleField")
            verify(Qt.colorEqual(title.background.border.color, Theme.outlineVariant))
            compare(title.background.border.width, 1)
        }

        function test_typingSurvivesOutsideChanges() {
            const id = TestStore.createTask({ title: "Taxes" })
            const page = openPage(id)
            const title = find(page, "titleField")
            tryCompare(title, "text", "Taxes")
            title.forceActiveFocus()
            title.cursorPosition = title.text.length
            typeText(" 2026")
            TestStore.setImportant(id, true)
            tryCompare(page.controller, "important", true)
            compare(title.text, "Taxes 2026")

            keyClick(Qt.Key_Return) // ends the edit
            tryVerify(() => TestStore.task(id).title === "Taxes 2026")
            TestStore.rename(id, "Taxes 2027") // changed elsewhere while not editing
            tryCompare(title, "text", "Taxes 2027")
        }

        function test_leavingWithEscapeSavesTheNote() {
            const id = TestStore.createTask({ title: "Taxes" })
            const page = openPage(id)
            const closing = signalSpy.createObject(page, { target: page, signalName: "closeRequested" })
            const note = find(page, "noteField")
            note.forceActiveFocus()
            typeText("receipts")
            keyClick(Qt.Key_Escape) // straight from the note: leaving saves it
            verify(note.activeFocus)
            compare(closing.count, 1)
            tryVerify(() => TestStore.task(id).note === "receipts")
        }

        function test_deleteAsksFirst() {
            const id = TestStore.createTask({ title: "Taxes" })
            const page = openPage(id)
            const closing = signalSpy.createObject(page, { target: page, signalName: "closeRequested" })
            const dialog = find(page, "deleteTaskDialog")

            mouseClick(find(page, "deleteButton"))
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
            compare(closing.count, 0)
            compare(TestStore.task(id).deleted, false)

            mouseClick(find(page, "deleteButton"))
            tryCompare(dialog, "opened", true)
            keyClick(Qt.Key_Return)
            compare(closing.count, 1)
            tryVerify(() => TestStore.task(id).deleted)
        }

        function test_missingTaskShowsOnlyTheBar() {
            const page = createTemporaryObject(pageComponent, root, { taskId: "no-such-task" })
            tryCompare(page.controller, "state", TaskDetailController.Missing)
            compare(find(page, "detailScroller").visible, false)
            compare(find(page, "deleteButton").visible, false)
        }

        function test_historyListsEvents() {
            const id = TestStore.createTask({ title: "Taxes" })
            const page = openPage(id)
            const history = find(page, "taskHistory")
            tryCompare(history, "count", 1)
            verify(history.visible)
            TestStore.setImportant(id, true) // flags write no history entry
            TestStore.rename(id, "Tax return")
            tryCompare(history, "count", 2)
        }
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
