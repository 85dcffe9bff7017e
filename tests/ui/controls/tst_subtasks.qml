import QtQuick
import QtQuick.Controls
import QtTest
import Tavrel.Controls

Item {
    width: 420
    height: 600

    // Holds a copied text; pasting is how a title too long for a field usually arrives.
    TextArea {
        id: clipboardSource
        visible: false
    }

    Component {
        id: section
        SubtaskSection { width: 400 }
    }

    SignalSpy { id: adds; signalName: "addRequested" }
    SignalSpy { id: moves; signalName: "moveRequested" }
    SignalSpy { id: toggles; signalName: "toggleRequested" }
    SignalSpy { id: deletes; signalName: "deleteRequested" }
    SignalSpy { id: renames; signalName: "renameRequested" }

    TestCase {
        name: "Subtasks"
        when: windowShown

        readonly property var fourSteps: [
            { id: "a", title: "Einkaufen", done: true, position: 10 },
            { id: "b", title: "Kochen", done: false, position: 20 },
            { id: "c", title: "Essen", done: true, position: 30 },
            { id: "d", title: "Spülen", done: false, position: 40 }
        ]

        function make(steps) {
            const shown = createTemporaryObject(section, parent, { steps: steps })
            for (const spy of [adds, moves, toggles, deletes, renames]) {
                spy.clear()
                spy.target = shown
            }
            waitForRendering(shown)
            return shown
        }

        function row(shown, id) {
            const found = findChild(shown, "subtask-" + id)
            verify(found, id)
            return found
        }

        function test_headerAndProgress() {
            const shown = make(fourSteps)
            compare(findChild(shown, "countText").text, "2 / 4")
            const track = findChild(shown, "progressTrack")
            compare(findChild(shown, "progressFill").width, track.width / 2)

            const empty = make([])
            verify(!findChild(empty, "countText").visible)
            verify(!findChild(empty, "progressTrack").visible)
        }

        function test_addingTrimsAndSkipsBlankText() {
            const shown = make([])
            const input = findChild(shown, "addStepInput")
            input.forceActiveFocus()
            for (let i = 0; i < 3; ++i)
                keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(adds.count, 0)
            compare(input.text, "   ")

            input.text = "  Milch holen "
            keyClick(Qt.Key_Return)
            compare(adds.count, 1)
            compare(adds.signalArguments[0][0], "Milch holen")
            compare(input.text, "")
        }

        function test_toggleAndDelete() {
            const shown = make(fourSteps)
            const box = findChild(row(shown, "b"), "doneBox")
            mouseClick(box)
            compare(toggles.signalArguments[0][0], "b")
            compare(toggles.signalArguments[0][1], true)
            // The box shows the stored state until the store answers.
            verify(!box.checked)

            mouseClick(findChild(row(shown, "c"), "deleteButton"))
            compare(deletes.signalArguments[0][0], "c")
        }

        function test_titleStruckThroughWhenDone() {
            const shown = make(fourSteps)
            verify(findChild(row(shown, "a"), "titleText").font.strikeout)
            verify(!findChild(row(shown, "b"), "titleText").font.strikeout)
        }

        // Coordinates are taken in the section, which stays put while the rows make room.
        function dragRow(shown, id, rows) {
            const item = row(shown, id)
            const start = item.mapToItem(shown, item.width / 2, item.height / 2)
            mousePress(shown, start.x, start.y)
            wait(900) // past the long press
            const distance = rows * (item.height + 4)
            for (let i = 1; i <= 10; ++i) {
                mouseMove(shown, start.x, start.y + distance * i / 10)
                wait(20)
            }
            mouseRelease(shown, start.x, start.y + distance)
        }

        function test_longPressDragReportsNeighbours_data() {
            return [
                { tag: "last to the top", id: "d", rows: -3, above: null, below: 10 },
                { tag: "first to the end", id: "a", rows: 3, above: 40, below: null },
                { tag: "into the middle", id: "a", rows: 2, above: 30, below: 40 }
            ]
        }

        function test_longPressDragReportsNeighbours(data) {
            const shown = make(fourSteps)
            dragRow(shown, data.id, data.rows)
            tryCompare(moves, "count", 1)
            compare(moves.signalArguments[0][0], data.id)
            compare(moves.signalArguments[0][1], data.above)
            compare(moves.signalArguments[0][2], data.below)
        }

        function test_shortPressDoesNotMove() {
            const shown = make(fourSteps)
            mouseClick(findChild(row(shown, "b"), "titleText"))
            wait(50)
            compare(moves.count, 0)
        }

        function paste(field, text) {
            clipboardSource.text = text
            clipboardSource.selectAll()
            clipboardSource.copy()
            field.forceActiveFocus()
            field.paste()
        }

        // Both step fields stop at the limit and say why; below it they say nothing.
        function test_fullStepFieldSaysWhy_data() {
            return [{ tag: "adding" }, { tag: "renaming" }]
        }

        function test_fullStepFieldSaysWhy(data) {
            const shown = make(fourSteps)
            let field = findChild(shown, "addStepInput")
            let hint = findChild(shown, "addStepLimitHint")
            if (data.tag === "renaming") {
                const item = row(shown, "b")
                item.forceActiveFocus()
                keyClick(Qt.Key_F2)
                field = findChild(item, "titleEditor")
                hint = findChild(item, "titleLimitHint")
                field.text = ""
            }
            paste(field, "Schritt ".repeat(100))
            compare(field.length, ControlRules.maxTitleLength)
            verify(hint.visible)
            compare(hint.text, "Titles are limited to 500 characters")
            keyClick(Qt.Key_Backspace)
            verify(!hint.visible)
        }

        function test_longStepTitleKeepsTheRowControls_data() {
            return [
                { tag: "long words", title: "Donaudampfschifffahrtskapitänsmütze ".repeat(14).slice(0, 500) },
                { tag: "one unbroken word", title: "W".repeat(500) }
            ]
        }

        function test_longStepTitleKeepsTheRowControls(data) {
            const shown = make([{ id: "long", title: data.title, done: false, position: 10 }])
            const item = row(shown, "long")
            for (const name of ["doneBox", "titleText", "deleteButton"]) {
                const part = findChild(item, name)
                const at = part.mapToItem(item, 0, 0)
                verify(at.x >= 0 && at.x + part.width <= item.width + 1, name + " at " + at.x + " of " + item.width)
                // The tick box's touch area is a little taller than the row; its middle stays inside.
                const middle = at.y + part.height / 2
                verify(middle > 0 && middle < item.height, name + " middle at " + middle + " of " + item.height)
            }
            const title = findChild(item, "titleText")
            verify(title.contentWidth <= title.width + 1)
        }

        function test_keyboardMoveAndRename() {
            const shown = make(fourSteps)
            const item = row(shown, "c")
            item.forceActiveFocus()
            keyClick(Qt.Key_Up, Qt.ControlModifier)
            compare(moves.signalArguments[0][0], "c")
            compare(moves.signalArguments[0][1], 10)
            compare(moves.signalArguments[0][2], 20)

            // The first row cannot go further up.
            row(shown, "a").forceActiveFocus()
            keyClick(Qt.Key_Up, Qt.ControlModifier)
            compare(moves.count, 1)

            item.forceActiveFocus()
            keyClick(Qt.Key_F2)
            const editor = findChild(item, "titleEditor")
            verify(editor.activeFocus)
            editor.text = " Essen gehen "
            keyClick(Qt.Key_Return)
            compare(renames.signalArguments[0][0], "c")
            compare(renames.signalArguments[0][1], "Essen gehen")

            item.forceActiveFocus()
            keyClick(Qt.Key_F2)
            findChild(item, "titleEditor").text = "verworfen"
            keyClick(Qt.Key_Escape)
            compare(renames.count, 1)
        }
    }
}
