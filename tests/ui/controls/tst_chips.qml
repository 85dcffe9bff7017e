import QtQuick
import QtTest
import Tavrel.Theme
import Tavrel.Controls

Item {
    width: 400
    height: 300

    Component {
        id: dueChip
        DueChip {}
    }

    Component {
        id: streakChip
        StreakChip {}
    }

    Component {
        id: quickEdit
        PriorityQuickEdit {}
    }

    SignalSpy { id: spy }

    TestCase {
        name: "Chips"
        when: windowShown

        // Wednesday 11 June 2025, 08:00 local time.
        readonly property date now: new Date(2025, 5, 11, 8, 0)

        function test_dueChip_data() {
            return [
                { tag: "yesterday", due: new Date(2025, 5, 10, 23, 0), visible: true, text: "Due yesterday", error: true },
                { tag: "five days ago", due: new Date(2025, 5, 6), visible: true, text: "Due 5 days ago", error: true },
                { tag: "today at 23:00", due: new Date(2025, 5, 11, 23, 0), visible: true, text: "Due today", error: false },
                { tag: "tomorrow", due: new Date(2025, 5, 12), visible: true, text: "Due tomorrow", error: false },
                { tag: "in 2 days", due: new Date(2025, 5, 13), visible: true, text: "Due in 2 days", error: false },
                { tag: "in 3 days", due: new Date(2025, 5, 14), visible: true, text: "Due in 3 days", error: false },
                { tag: "in 4 days", due: new Date(2025, 5, 15), visible: false, text: "", error: false },
                { tag: "in 5 days", due: new Date(2025, 5, 16), visible: false, text: "", error: false },
                { tag: "no due date", due: null, visible: false, text: "", error: false }
            ]
        }

        function test_dueChip(data) {
            const chip = createTemporaryObject(dueChip, parent, { dueDate: data.due, now: now })
            compare(chip.visible, data.visible)
            compare(chip.text, data.text)
            compare(chip.tint, data.error ? Theme.error : Theme.onSurfaceVariant)
        }

        function test_dueChipFollowsTheClock() {
            const chip = createTemporaryObject(dueChip, parent, { dueDate: new Date(2025, 5, 12), now: now })
            compare(chip.text, "Due tomorrow")
            chip.now = new Date(2025, 5, 13, 0, 5)
            compare(chip.text, "Due yesterday")
        }

        function test_streakChip_data() {
            return [
                { tag: "no streak, 40 points", streak: 0, points: 40, holiday: false, enabled: true,
                  visible: true, icon: Icons.eco, value: "1" },
                { tag: "streak 3", streak: 3, points: 120, holiday: false, enabled: true,
                  visible: true, icon: Icons.localFireDepartment, value: "3" },
                { tag: "holiday", streak: 3, points: 120, holiday: true, enabled: true,
                  visible: true, icon: Icons.beachAccess, value: "3" },
                { tag: "nothing yet", streak: 0, points: 0, holiday: false, enabled: true, visible: false },
                { tag: "layer off", streak: 3, points: 120, holiday: false, enabled: false, visible: false }
            ]
        }

        function test_streakChip(data) {
            const chip = createTemporaryObject(streakChip, parent, {
                streak: data.streak, totalPoints: data.points, holiday: data.holiday,
                gamificationEnabled: data.enabled
            })
            compare(chip.visible, data.visible)
            if (!data.visible)
                return
            compare(findChild(chip, "streakIcon").text, data.icon)
            compare(findChild(chip, "streakValue").text, data.value)
            compare(chip.Accessible.name, "Your progress")
        }

        function openMenu(control) {
            mouseClick(control)
            const menu = control.menu
            tryCompare(menu, "opened", true)
            return menu
        }

        // Entries: Important, Urgent, divider, A, B, C, D.
        function test_quickEditLevels_data() {
            return [
                { tag: "B on B removes the level", level: 2, entry: 4, expected: null },
                { tag: "C on B sets 3", level: 2, entry: 5, expected: 3 },
                { tag: "A without a level sets 1", level: null, entry: 3, expected: 1 }
            ]
        }

        function test_quickEditLevels(data) {
            const control = createTemporaryObject(quickEdit, parent, { level: data.level, dotSize: 12 })
            spy.target = null
            spy.signalName = "levelChosen"
            spy.target = control
            spy.clear()
            const menu = openMenu(control)
            mouseClick(menu.itemAt(data.entry))
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], data.expected)
            tryCompare(menu, "visible", false)
        }

        function test_quickEditFlags() {
            const control = createTemporaryObject(quickEdit, parent, { important: true, urgent: false })
            spy.target = null
            spy.signalName = "urgentToggled"
            spy.target = control
            spy.clear()
            let menu = openMenu(control)
            verify(menu.itemAt(0).checked)
            verify(!menu.itemAt(1).checked)
            mouseClick(menu.itemAt(1))
            compare(spy.signalArguments[0][0], true)
            tryCompare(menu, "visible", false)

            // The marks follow the task, not the click: the task did not change here.
            menu = openMenu(control)
            verify(!menu.itemAt(1).checked)
            control.urgent = true
            verify(menu.itemAt(1).checked)
        }

        function test_quickEditShowsTheLetter() {
            const control = createTemporaryObject(quickEdit, parent, { level: 3, dotSize: 14 })
            compare(control.levelText, "C")
            compare(control.Accessible.name, "Change priority")
            control.level = null
            compare(control.levelText, "")
        }
    }
}
