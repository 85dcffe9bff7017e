import QtQuick
import QtQuick.Controls
import QtTest
import Tavrel.Controls
import Tavrel.Settings
import Tavrel.TestSupport

// The settings screen on a real store: each control writes through at once and the screen shows
// what the store holds; the steppers keep their bounds, the holiday row follows the streak switch.
Item {
    id: root
    width: 480
    height: 1700

    Component {
        id: screenComponent
        SettingsScreen {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "SettingsScreen"
        when: windowShown

        function init() {
            TestStore.clear()
        }

        function openScreen() {
            const screen = createTemporaryObject(screenComponent, root)
            verify(screen)
            return screen
        }

        // Rows move while the first values arrive; clicks wait until the screen has settled.
        function settle(screen) {
            waitForRendering(screen)
        }

        function find(parentItem, name) {
            const item = findChild(parentItem, name)
            verify(item, name)
            return item
        }

        function test_dailyLimitMinusStopsAtOne() {
            TestStore.setDailyLimit(1)
            const screen = openScreen()
            const value = find(screen, "dailyLimitValue")
            const minus = find(screen, "dailyLimitMinus")
            tryCompare(value, "text", "1")
            compare(minus.enabled, false)

            TestStore.setDailyLimit(2)
            tryCompare(minus, "enabled", true)
            settle(screen)
            mouseClick(minus)
            tryCompare(value, "text", "1")
            compare(TestStore.setting().dailyLimit, 1)
            compare(minus.enabled, false)
        }

        function test_planningByTimeShowsTheBudget() {
            const screen = openScreen()
            const limitRow = find(screen, "dailyLimitRow")
            const budgetRow = find(screen, "dailyBudgetRow")
            tryCompare(limitRow, "visible", true)
            compare(budgetRow.visible, false)

            settle(screen)
            mouseClick(find(screen, "timeSegment"))
            tryCompare(budgetRow, "visible", true)
            compare(limitRow.visible, false)
            const box = find(screen, "budgetBox")
            compare(box.count, 8)
            compare(box.currentText, "2 h")
            box.activated(4) // 3 h
            tryCompare(box, "currentText", "3 h")
        }

        function test_weekdayStepperBounds() {
            TestStore.setAvailableWeekly([950, 0, 0, 0, 0, 0, 0])
            const screen = openScreen()
            const monday = find(screen, "weekdayStepper0")
            const tuesday = find(screen, "weekdayStepper1")
            compare(monday.label, "M")
            compare(tuesday.label, "T")
            tryCompare(find(monday, "valueText"), "text", "15 h 50")
            compare(find(tuesday, "valueText").text, "not set")
            compare(find(tuesday, "minus").enabled, false)

            settle(screen)
            mouseClick(find(monday, "plus"))
            tryCompare(find(monday, "valueText"), "text", "16 h")
            compare(TestStore.setting().availableWeekly, "960,0,0,0,0,0,0")
            compare(find(monday, "plus").enabled, false)

            mouseClick(find(tuesday, "plus"))
            tryCompare(find(tuesday, "valueText"), "text", "30 min")
            compare(TestStore.setting().availableWeekly, "960,30,0,0,0,0,0")
        }

        function test_bufferStopsAtEightHours() {
            TestStore.setBufferMinutes(480)
            const screen = openScreen()
            const buffer = find(screen, "bufferStepper")
            tryCompare(find(buffer, "valueText"), "text", "8 h")
            compare(find(buffer, "plus").enabled, false)
            settle(screen)
            mouseClick(find(buffer, "minus"))
            tryCompare(find(buffer, "valueText"), "text", "7 h 30")
            compare(TestStore.setting().bufferMinutes, 450)
        }

        function test_streakOffHidesHolidayRowAndKeepsThePause() {
            TestStore.setPausedInDays(5)
            const screen = openScreen()
            const holiday = find(screen, "holidayRow")
            tryCompare(find(holiday, "subtitle"), "text", "Streak protected until Mar 15, 2026")
            compare(holiday.visible, true)
            verify(find(holiday, "endHolidayButton").visible)

            settle(screen)
            mouseClick(find(screen, "gamificationSwitch"))
            tryCompare(holiday, "visible", false)
            compare(TestStore.setting().gamificationEnabled, false)
            compare(TestStore.setting().paused, true)
        }

        function test_holidayModeFromTheDatePicker() {
            const screen = openScreen()
            const holiday = find(screen, "holidayRow")
            tryCompare(find(holiday, "subtitle"), "text", "Off – streak runs as usual")
            settle(screen)
            mouseClick(holiday)
            const picker = find(holiday.parent, "holidayDatePicker")
            tryCompare(picker, "opened", true)
            // A week from today (10 March 2026), one day further with the arrow key.
            compare(picker.selected.getDate(), 17)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Return)
            tryCompare(picker, "visible", false)
            tryCompare(find(holiday, "subtitle"), "text", "Streak protected until Mar 18, 2026")
            compare(TestStore.setting().pausedUntil, "2026-03-18T00:00:00")

            mouseClick(find(holiday, "endHolidayButton"))
            tryCompare(find(holiday, "subtitle"), "text", "Off – streak runs as usual")
            compare(TestStore.setting().paused, false)
        }

        function test_systemDefaultStoresNoLocale() {
            TestStore.setLocale("en")
            const screen = openScreen()
            const box = find(screen, "languageBox")
            tryCompare(box, "currentText", "English")
            box.activated(0)
            tryCompare(box, "currentText", "System default")
            compare(TestStore.setting().locale, null)
        }

        function test_appearanceCardMarksTheChosenOne() {
            const screen = openScreen()
            const fresh = find(screen, "appearanceCard_frisch")
            const refined = find(screen, "appearanceCard_edel")
            tryCompare(fresh, "selected", true)
            compare(fresh.width, 116)
            compare(find(fresh, "preview").height, 78)
            settle(screen)
            mouseClick(refined)
            tryCompare(refined, "selected", true)
            compare(fresh.selected, false)
        }

        function test_updateTileChecksOnRequest() {
            const screen = openScreen()
            const tile = find(screen, "updateTile")
            compare(find(tile, "updateSubtitle").text, "Check for updates")
            settle(screen)
            mouseClick(find(tile, "refreshButton"))
            // The test build's manifest address is a closed port: a failed check reads as up to date.
            tryCompare(find(tile, "updateSubtitle"), "text", "tavrel is up to date", 10000)
            compare(find(screen, "buildLine").text, "tavrel 1.0.5 · 2026-09-24 11:40")
        }
    }
}
