import QtQuick
import QtQuick.Controls
import QtTest
import Tavrel.Controls
import Tavrel.Done
import Tavrel.TestSupport

// The done screen on a real store: empty state, the day groups, bringing a task back, opening a
// task, Escape.
Item {
    id: root
    width: 480
    height: 800

    Component {
        id: screenComponent
        DoneScreen {
            anchors.fill: parent
        }
    }

    SignalSpy {
        id: openSpy
        signalName: "openTaskRequested"
    }

    SignalSpy {
        id: closeSpy
        signalName: "closeRequested"
    }

    SignalSpy {
        id: broughtBackSpy
        signalName: "broughtBack"
    }

    TestCase {
        name: "DoneScreen"
        when: windowShown

        function init() {
            TestStore.clear()
            openSpy.clear()
            closeSpy.clear()
            broughtBackSpy.clear()
        }

        function openScreen(count) {
            const screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            openSpy.target = screen
            closeSpy.target = screen
            broughtBackSpy.target = screen.controller
            tryVerify(() => screen.controller.loaded)
            tryCompare(screen.controller, "taskCount", count)
            return screen
        }

        function find(screen, name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }

        // The delegates of the list, in row order.
        function rows(screen) {
            const list = find(screen, "doneList")
            const result = []
            for (let i = 0; i < list.count; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                // The view makes the delegate when it next lays out, which a busy machine delays.
                tryVerify(() => list.itemAtIndex(i) !== null, 5000, "row " + i)
                result.push(list.itemAtIndex(i))
            }
            return result
        }

        function test_emptyState() {
            TestStore.todayTask("Still open")
            const screen = openScreen(0)
            const empty = find(screen, "doneEmpty")
            tryCompare(empty, "visible", true)
            compare(empty.title, "Nothing ticked off yet")
            compare(empty.message, "What you finish collects here — with the date, and you can bring it back.")
            keyClick(Qt.Key_Escape)
            compare(closeSpy.count, 1)
        }

        // A stored title at the length limit, of words or of one word that cannot break.
        function test_longTitleKeepsBringBackInTheRow_data() {
            return [
                { tag: "long words", title: "Donaudampfschifffahrtskapitänsmütze ".repeat(14).slice(0, 500) },
                { tag: "one unbroken word", title: "W".repeat(500) }
            ]
        }

        function test_longTitleKeepsBringBackInTheRow(data) {
            TestStore.todayTask(data.title, true)
            const screen = openScreen(1)
            tryCompare(find(screen, "doneList"), "count", 2)
            const row = rows(screen)[1]
            compare(row.title, data.title)
            verify(row.width <= root.width)
            verify(row.height <= root.height / 4, "one title does not take over the list: " + row.height)
            for (const name of ["doneTitle", "bringBackButton"]) {
                const part = findChild(row, name)
                const at = part.mapToItem(row, 0, 0)
                verify(at.x >= 0 && at.x + part.width <= row.width + 1, name + " at " + at.x + " of " + row.width)
                verify(at.y >= -1 && at.y + part.height <= row.height + 1, name)
            }
            const title = findChild(row, "doneTitle")
            verify(title.contentWidth <= title.width + 1, "painted " + title.contentWidth + " of " + title.width)
        }

        function test_groupBringBackAndOpen() {
            const rent = TestStore.todayTask("Pay rent", true)
            TestStore.todayTask("Water plants", true)
            const screen = openScreen(2)
            tryCompare(find(screen, "doneList"), "count", 3)
            const shown = rows(screen)
            compare(shown[0].label, "Today")
            compare(shown[0].count, 2)
            compare(shown[1].title, "Water plants")
            compare(shown[2].title, "Pay rent")

            const title = findChild(shown[2], "doneTitle")
            verify(title.font.strikeout)
            mouseClick(title)
            compare(openSpy.count, 1)
            compare(openSpy.signalArguments[0][0], rent)

            mouseClick(findChild(shown[2], "bringBackButton"))
            tryCompare(find(screen, "doneList"), "count", 2)
            compare(TestStore.task(rent).status, "backlog")
            tryVerify(() => TestStore.backlogTitles()[0] === "Pay rent")
            // The shell's undo offer tells it, with the button that takes it back.
            tryCompare(broughtBackSpy, "count", 1)
            compare(broughtBackSpy.signalArguments[0][0], "\"Pay rent\" is back in your backlog")
            compare(openSpy.count, 1)
        }
    
        // The entries' texts of an open menu, in order.
        function entries(menu) {
            const texts = []
            for (let i = 0; i < menu.count; ++i)
                texts.push(menu.itemAt(i).text)
            return texts
        }

        function test_contextMenu_data() {
            return [
                { tag: "open", entry: 0, opened: 1, status: "done" },
                { tag: "bring back", entry: 1, opened: 0, status: "backlog" }
            ]
        }

        // A right click on a done task offers what its row does, for that task.
        function test_contextMenu(data) {
            TestStore.todayTask("Water plants", true)
            const rent = TestStore.todayTask("Pay rent", true)
            const screen = openScreen(2)
            const row = rows(screen).find(shown => shown.title === "Pay rent")
            mouseClick(findChild(row, "doneTitle"), 10, 5, Qt.RightButton)
            const menu = find(screen, "taskRowMenu")
            tryCompare(menu, "opened", true)
            compare(entries(menu), ["Open", "Bring back"])
            mouseClick(menu.itemAt(data.entry))
            tryCompare(menu, "visible", false)
            compare(openSpy.count, data.opened)
            if (data.opened)
                compare(openSpy.signalArguments[0][0], rent)
            tryVerify(() => TestStore.task(rent).status === data.status, 5000, data.status)
        }
    }
}
