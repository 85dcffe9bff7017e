import QtQuick
import QtQuick.Controls
import QtTest
import Tavrel.Controls
import Tavrel.Done
import Tavrel.TestSupport

// The progress sheet: the first-day text before any progress, the details after a full day.
Item {
    id: root
    width: 480
    height: 800

    Component {
        id: sheetComponent
        ProgressSheet {}
    }

    TestCase {
        name: "ProgressSheet"
        when: windowShown

        function init() {
            TestStore.clear()
        }

        function openSheet() {
            const sheet = createTemporaryObject(sheetComponent, root)
            verify(sheet)
            sheet.open()
            tryCompare(sheet, "opened", true)
            return sheet
        }

        function find(sheet, name) {
            const item = findChild(sheet.contentItem, name)
            verify(item, name)
            return item
        }

        function test_firstDayTextOnly() {
            const sheet = openSheet()
            compare(find(sheet, "firstDayText").visible, true)
            compare(find(sheet, "progressDetails").visible, false)
        }

        function test_detailsAfterAFullDay() {
            TestStore.todayTask("Only task", true) // today complete: 2 + 10 + 20 points
            const sheet = openSheet()
            tryCompare(find(sheet, "progressDetails"), "visible", true)
            compare(find(sheet, "firstDayText").visible, false)
            compare(find(sheet, "streakText").text, "1 day in a row")
            compare(find(sheet, "keepGoingText").visible, false)
            compare(find(sheet, "levelText").text, "Level 1")
            compare(find(sheet, "pointsText").text, "32 points")
            compare(find(sheet, "toGoText").text, "68 to go until level 2")
            compare(find(sheet, "dayGoalsText").text, "1 day goal reached")

            TestStore.todayTask("Added later")
            tryCompare(find(sheet, "keepGoingText"), "visible", true)
        }
    }
}
