import QtQuick
import QtTest
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Testing

Item {
    width: 500
    height: 500

    Component {
        id: chipsRow
        DurationChipsRow { width: 480 }
    }

    Component {
        id: durationPicker
        DurationPicker { width: 480 }
    }

    Component {
        id: levelPicker
        PriorityLevelPicker { width: 480 }
    }

    Component {
        id: recurrenceField
        RecurrenceField { width: 480 }
    }

    SignalSpy { id: spy }

    TestCase {
        name: "Choices"
        when: windowShown

        // The chips of a row or picker, in order, by their label.
        function chips(item) {
            const found = []
            const visit = node => {
                for (let i = 0; i < node.children.length; ++i) {
                    const c = node.children[i]
                    if (c.selected !== undefined && c.text !== undefined && c.clicked !== undefined)
                        found.push(c)
                    visit(c)
                }
            }
            visit(item)
            return found
        }

        function chip(item, label) {
            const all = chips(item)
            for (let i = 0; i < all.length; ++i) {
                if (all[i].text === label)
                    return all[i]
            }
            fail("no chip " + label + " among " + all.map(c => c.text).join(", "))
        }

        function selectedLabels(item) {
            return chips(item).filter(c => c.selected).map(c => c.text)
        }

        function watch(target, signalName) {
            spy.target = null
            spy.signalName = signalName
            spy.target = target
            spy.clear()
        }

        function test_durationChipsSelectAndClear() {
            const row = createTemporaryObject(chipsRow, parent, { minutes: 60 })
            compare(chips(row).map(c => c.text), ["15 min", "30 min", "1 h", "2 h", "4 h"])
            compare(selectedLabels(row), ["1 h"])
            watch(row, "minutesChosen")

            mouseClick(chip(row, "2 h"))
            compare(spy.signalArguments[0][0], 120)
            mouseClick(chip(row, "1 h"))
            compare(spy.signalArguments[1][0], null)

            row.minutes = null
            compare(selectedLabels(row), [])
        }

        function test_durationPickerReportsNoneOrPreset() {
            const picker = createTemporaryObject(durationPicker, parent)
            compare(selectedLabels(picker), ["None"])
            watch(picker, "minutesChosen")
            mouseClick(chip(picker, "30 min"))
            compare(spy.signalArguments[0][0], 30)
            picker.minutes = 30
            compare(selectedLabels(picker), ["30 min"])
            mouseClick(chip(picker, "None"))
            compare(spy.signalArguments[1][0], null)
        }

        function test_levelPicker() {
            const picker = createTemporaryObject(levelPicker, parent, { level: 2 })
            compare(chips(picker).map(c => c.text), ["None", "A", "B", "C", "D"])
            compare(selectedLabels(picker), ["B"])
            watch(picker, "levelChosen")
            mouseClick(chip(picker, "D"))
            mouseClick(chip(picker, "None"))
            compare(spy.signalArguments[0][0], 4)
            compare(spy.signalArguments[1][0], null)
        }

        function test_recurrenceReports_data() {
            return [
                { tag: "custom without interval proposes 14", rule: null, interval: null, chip: "Every N days",
                  expectedRule: "custom", expectedInterval: 14 },
                { tag: "custom keeps a stored 3", rule: "weekly", interval: 3, chip: "Every N days",
                  expectedRule: "custom", expectedInterval: 3 },
                { tag: "a fixed rule drops the interval", rule: "custom", interval: 5, chip: "Daily",
                  expectedRule: "daily", expectedInterval: null },
                { tag: "one-off drops both", rule: "monthly", interval: null, chip: "One-off",
                  expectedRule: null, expectedInterval: null }
            ]
        }

        function test_recurrenceReports(data) {
            const field = createTemporaryObject(recurrenceField, parent,
                                                { rule: data.rule, interval: data.interval })
            watch(field, "ruleChosen")
            mouseClick(chip(field, data.chip))
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], data.expectedRule)
            compare(spy.signalArguments[0][1], data.expectedInterval)
        }

        function test_recurrenceShowsStepperAndNote() {
            const field = createTemporaryObject(recurrenceField, parent)
            const stepper = findChild(field, "intervalText")
            compare(selectedLabels(field), ["One-off"])
            verify(!stepper.visible)
            compare(field.children[field.children.length - 1].visible, false)

            field.rule = "custom"
            field.interval = 3
            verify(stepper.visible)
            compare(stepper.text, "Every 3 days")
            compare(selectedLabels(field), ["Every N days"])
            verify(field.children[field.children.length - 1].visible)

            watch(field, "ruleChosen")
            mouseClick(findChild(field, "plus"))
            compare(spy.signalArguments[0][0], "custom")
            compare(spy.signalArguments[0][1], 4)

            field.rule = "yearly"
            verify(!stepper.visible)
        }

        function test_recurrenceLabelsFollowTheLanguage() {
            const field = createTemporaryObject(recurrenceField, parent)
            compare(chips(field).map(c => c.text), ["One-off", "Daily", "Weekly", "Monthly", "Yearly",
                                                    "Every N days"])
            TestLanguage.apply("de")
            compare(chips(field)[0].text, "Einmalig")
            compare(chips(field)[5].text, "Alle N Tage")
            TestLanguage.apply("en")
            compare(chips(field)[0].text, "One-off")
        }

        function test_chipsAreKeyboardReachable() {
            const row = createTemporaryObject(chipsRow, parent, { minutes: null })
            watch(row, "minutesChosen")
            const first = chips(row)[0]
            first.forceActiveFocus()
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            compare(spy.signalArguments[0][0], 30)
        }
    }
}
