import QtQuick
import QtQuick.Controls
import QtTest
import Tavrel.Controls
import Tavrel.Focus
import Tavrel.TestSupport

// The focus screen on a real store: its states, the body of the current task, the keys and the
// day-complete view.
Item {
    id: root
    width: 480
    height: 800

    Component {
        id: screenComponent
        FocusScreen {
            anchors.fill: parent
        }
    }

    SignalSpy {
        id: closeSpy
        signalName: "closeRequested"
    }

    TestCase {
        id: test
        name: "FocusScreen"
        when: windowShown

        function init() {
            TestStore.clear()
            closeSpy.clear()
        }

        function openScreen(openTasks) {
            const screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            closeSpy.target = screen
            tryVerify(() => screen.controller.loaded)
            tryCompare(screen.controller, "totalCount", openTasks)
            return screen
        }

        function find(screen, name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }

        function test_emptyList() {
            const screen = openScreen(0)
            const empty = find(screen, "focusEmpty")
            tryCompare(empty, "visible", true)
            compare(empty.title, "Ready to focus")
            compare(empty.message, "Nothing in focus yet — pull tasks into your day first.")
            compare(find(screen, "focusBody").visible, false)
            compare(find(screen, "focusDayComplete").visible, false)
        }

        function test_onlyDoneTasksShowTheDayComplete() {
            TestStore.todayTask("Already done", true)
            const screen = openScreen(1)
            tryCompare(find(screen, "focusDayComplete"), "visible", true)
            compare(find(screen, "focusBody").visible, false)
            compare(find(screen, "focusEmpty").visible, false)
        }

        function test_bodyOfTheCurrentTask() {
            TestStore.todayTask("Already done", true)
            const id = TestStore.createTask({ title: "Write the report", note: "Chapter two", estimatedMinutes: 30 })
            TestStore.moveToToday(id)
            const screen = openScreen(2)
            tryCompare(find(screen, "focusTitle"), "text", "Write the report")
            compare(find(screen, "focusNote").text, "Chapter two")
            compare(find(screen, "focusNote").visible, true)
            compare(find(screen, "dayProgressText").text, "1 of 2 done")
            compare(find(screen, "elapsedText").text, "00:00")
            compare(find(screen, "estimateText").text, "/ 30 min")
            compare(find(screen, "laterButton").visible, false)
            compare(find(screen, "doneButton").height, 52)
            verify(find(screen, "focusTimer").running)
            tryCompare(find(screen, "dayProgressFill"), "width", find(screen, "dayProgressTrack").width / 2)
        }

        function test_estimateAndLaterWidths() {
            TestStore.todayTask("First")
            TestStore.todayTask("Second")
            const screen = openScreen(2)
            const later = find(screen, "laterButton")
            const done = find(screen, "doneButton")
            tryCompare(later, "visible", true)
            compare(later.text, "Later")
            compare(done.text, "Done")
            fuzzyCompare(done.width, later.width * 2, 1)
        }

        // Inside the window and wholly above the top of Done, so nothing is scrolled away or covered.
        function verifyAboveDone(screen, name) {
            const item = find(screen, name)
            const at = item.mapToItem(root, 0, 0)
            const doneTop = find(screen, "doneButton").mapToItem(root, 0, 0).y
            verify(at.x >= 0 && at.x + item.width <= root.width, name + " fits the width")
            verify(at.y >= 0 && at.y + item.height <= doneTop, name + " stands above Done")
        }

        // A stored title at the length limit, of words or of one word that cannot break.
        function test_longTitleLeavesTheControlsInView_data() {
            return [
                { tag: "long words", title: "Donaudampfschifffahrtskapitänsmütze ".repeat(14).slice(0, 500) },
                { tag: "one unbroken word", title: "W".repeat(500) }
            ]
        }

        function test_longTitleLeavesTheControlsInView(data) {
            const id = TestStore.createTask({ title: data.title, estimatedMinutes: 30 })
            TestStore.moveToToday(id)
            TestStore.todayTask("Second")
            const screen = openScreen(2)
            const title = find(screen, "focusTitle")
            tryCompare(title, "text", data.title)
            for (const name of ["laterButton", "doneButton"]) {
                const button = find(screen, name)
                const at = button.mapToItem(root, 0, 0)
                verify(at.x >= 0 && at.x + button.width <= root.width && at.y + button.height <= root.height, name)
            }
            verifyAboveDone(screen, "focusTimer")
            verifyAboveDone(screen, "addStepInput")
            verifyAboveDone(screen, "focusTitle")
            verify(title.contentWidth <= title.width + 1, "painted " + title.contentWidth + " of " + title.width)
        }

        function test_keys() {
            const first = TestStore.todayTask("First")
            const second = TestStore.todayTask("Second")
            const third = TestStore.todayTask("Third")
            const screen = openScreen(3)
            const controller = screen.controller
            tryCompare(controller, "currentTaskId", first)
            verify(controller.running)

            keyClick(Qt.Key_Space)
            compare(controller.running, false)
            keyClick(Qt.Key_Space)
            compare(controller.running, true)

            keyClick(Qt.Key_L)
            tryCompare(controller, "currentTaskId", second)
            tryCompare(controller, "busy", false)
            compare(TestStore.events(first).filter(e => e.startsWith("focusPostponed")), ["focusPostponed|1 → 3"])

            keyClick(Qt.Key_Return)
            tryCompare(controller, "currentTaskId", third)
            tryCompare(controller, "busy", false)
            compare(TestStore.task(second).status, "done")
            compare(find(screen, "dayProgressText").text, "1 of 3 done")

            keyClick(Qt.Key_Escape)
            compare(closeSpy.count, 1)
        }

        function test_typingAStepIsNotAShortcut() {
            const id = TestStore.todayTask("Only one")
            const screen = openScreen(1)
            const controller = screen.controller
            tryCompare(controller, "currentTaskId", id)
            const field = find(screen, "addStepInput")
            field.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_L)
            keyClick(Qt.Key_Return) // adds the step "l"
            compare(controller.running, true)
            compare(TestStore.task(id).status, "today")
            tryCompare(find(screen, "countText"), "text", "0 / 1")
        }

        function test_dayCompleteAfterTheLastTask() {
            TestStore.todayTask("Last one")
            const screen = openScreen(1)
            mouseClick(find(screen, "doneButton"))
            const complete = find(screen, "focusDayComplete")
            tryCompare(complete, "visible", true)
            compare(find(screen, "focusBody").visible, false)
            mouseClick(find(screen, "dayCompleteOk"))
            compare(closeSpy.count, 1)
        }

        function test_enterClosesTheDayComplete() {
            TestStore.todayTask("Done before", true)
            const screen = openScreen(1)
            tryCompare(find(screen, "focusDayComplete"), "visible", true)
            keyClick(Qt.Key_Return)
            compare(closeSpy.count, 1)
        }
    }
}
