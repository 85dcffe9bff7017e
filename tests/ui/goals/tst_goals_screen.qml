import QtQuick
import QtQuick.Controls
import QtTest
import Tavrel.Controls
import Tavrel.Theme
import Tavrel.Goals
import Tavrel.TestSupport

// The goals screen on a real store: the empty state, a new goal through the dialog, the rows with
// what feeds each goal, and the sheet that moves a project from one goal to another.
Item {
    id: root
    width: 480
    height: 800

    Component {
        id: screenComponent
        GoalsScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "GoalsScreen"
        when: windowShown

        function init() {
            TestStore.clear()
        }

        function openScreen() {
            const screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            tryVerify(() => !screen.controller.loading)
            return screen
        }

        function find(parentItem, name) {
            const item = findChild(parentItem, name)
            verify(item, name)
            return item
        }

        // Items a Repeater makes have no object parent, so they are searched among visual children.
        function findItem(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findItem(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        // One key press per character, as a person types.
        function typeText(text) {
            for (const character of text)
                keyClick(character)
        }

        function test_newGoalThroughTheDialog() {
            const screen = openScreen()
            const empty = find(screen, "emptyState")
            tryCompare(empty, "visible", true)
            compare(empty.title, "No goals yet")

            mouseClick(find(screen, "newGoalButton"))
            const dialog = screen.newGoalDialog
            tryCompare(dialog, "opened", true)
            const field = find(screen, "goalNameField")
            verify(Qt.colorEqual(field.background.color, Theme.surfaceContainerLow))
            tryVerify(() => Qt.colorEqual(field.background.border.color, Theme.primary))
            typeText("  Learn Italian ")
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            tryCompare(screen.controller.goals, "count", 1)
            compare(TestStore.goalNames(), ["Learn Italian"])
            compare(empty.visible, false)
            verify(find(screen, "goalsNote").visible)

            // A blank name creates nothing.
            mouseClick(find(screen, "newGoalButton"))
            tryCompare(dialog, "opened", true)
            typeText("   ")
            keyClick(Qt.Key_Return)
            tryCompare(dialog, "visible", false)
            wait(50)
            compare(TestStore.goalNames(), ["Learn Italian"])
        }

        function test_assignmentSheetMovesAProject() {
            const x = TestStore.createGoal("X")
            const y = TestStore.createGoal("Y")
            const garage = TestStore.createProject("Garage", x)
            const screen = openScreen()
            tryCompare(screen.controller.goals, "count", 2)

            screen.controller.assigningGoalId = y
            const sheet = screen.assignmentSheet
            sheet.open()
            tryCompare(sheet, "opened", true)
            compare(find(sheet, "assignmentHeading").text, "Which projects feed into “Y”?")
            const row = findItem(sheet.contentItem, "projectRow_Garage")
            verify(row)
            compare(row.checked, false)
            verify(find(row, "otherGoalNote").visible)

            mouseClick(row)
            // The sheet follows the store, so the row is rebuilt with the new state.
            tryVerify(() => {
                const current = findItem(sheet.contentItem, "projectRow_Garage")
                return current && current.checked && !findItem(current, "otherGoalNote").visible
            })
            compare(TestStore.goalOfProject(garage), y)
        }

        function test_statusMenuAndDelete() {
            const goal = TestStore.createGoal("Garden")
            const screen = openScreen()
            tryCompare(screen.controller.goals, "count", 1)
            waitForRendering(screen)
            const row = findItem(find(screen, "goalList"), "goalMenuButton").parent.parent
            const menu = find(row, "goalMenu")
            const paused = find(menu, "statusPaused")
            compare(find(menu, "statusActive").checked, true)
            compare(paused.checked, false)

            mouseClick(find(row, "goalMenuButton"))
            tryCompare(menu, "opened", true)
            mouseClick(paused)
            tryCompare(row, "status", "paused")
            compare(paused.checked, true)
            compare(find(row, "statusIcon").icon, Icons.pauseCircle)

            mouseClick(find(row, "goalMenuButton"))
            tryCompare(menu, "opened", true)
            mouseClick(find(menu, "deleteGoalItem"))
            tryCompare(screen.controller.goals, "count", 0)
            compare(TestStore.goalNames(), [])
        }

        function test_escapeAsksToClose() {
            const screen = openScreen()
            const spy = createTemporaryObject(signalSpyComponent, root, { target: screen })
            screen.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            compare(spy.count, 1)
        }
    }

    Component {
        id: signalSpyComponent
        SignalSpy {
            signalName: "closeRequested"
        }
    }
}
