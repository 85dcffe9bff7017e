import QtQuick
import QtTest
import Tavrel.Theme
import Tavrel.Controls

Item {
    width: 400
    height: 300

    Component {
        id: minutesStepper
        MinutesStepper { width: 300 }
    }

    Component {
        id: intervalStepper
        IntervalStepper {}
    }

    SignalSpy { id: spy }

    TestCase {
        name: "Steppers"
        when: windowShown

        function child(item, name) {
            const found = findChild(item, name)
            verify(found, name)
            return found
        }

        function init() {
            spy.clear()
            spy.target = null
        }

        function test_minutesPlusStopsAtTheBound() {
            const stepper = createTemporaryObject(minutesStepper, parent, { value: 950, upperBound: 960 })
            spy.signalName = "valueStepped"
            spy.target = stepper
            const plus = child(stepper, "plus")
            verify(plus.enabled)
            mouseClick(plus)
            compare(spy.count, 1)
            compare(spy.signalArguments[0][0], 960)

            stepper.value = 960
            verify(!plus.enabled)
            mouseClick(plus)
            compare(spy.count, 1)
            compare(child(stepper, "valueText").text, "16 h")
        }

        function test_minutesMinusStopsAtZeroAndReadsNotSet() {
            const stepper = createTemporaryObject(minutesStepper, parent, { value: 20, upperBound: 480 })
            spy.signalName = "valueStepped"
            spy.target = stepper
            mouseClick(child(stepper, "minus"))
            compare(spy.signalArguments[0][0], 0)

            stepper.value = 0
            const text = child(stepper, "valueText")
            compare(text.text, "not set")
            verify(text.font.italic)
            compare(text.color, Theme.outline)
            verify(!child(stepper, "minus").enabled)
        }

        function test_minutesStepsByThirty() {
            const stepper = createTemporaryObject(minutesStepper, parent, { value: 90, label: "Mo" })
            spy.signalName = "valueStepped"
            spy.target = stepper
            compare(child(stepper, "valueText").text, "1 h 30")
            mouseClick(child(stepper, "plus"))
            mouseClick(child(stepper, "minus"))
            compare(spy.signalArguments[0][0], 120)
            compare(spy.signalArguments[1][0], 60)
        }

        function test_intervalBounds_data() {
            return [
                { tag: "at 365", interval: 365, minus: true, plus: false, text: "Every 365 days" },
                { tag: "at 1", interval: 1, minus: false, plus: true, text: "Every day" },
                { tag: "at 2", interval: 2, minus: true, plus: true, text: "Every 2 days" }
            ]
        }

        function test_intervalBounds(data) {
            const stepper = createTemporaryObject(intervalStepper, parent, { interval: data.interval })
            compare(child(stepper, "minus").enabled, data.minus)
            compare(child(stepper, "plus").enabled, data.plus)
            compare(child(stepper, "intervalText").text, data.text)
        }

        function test_intervalReportsOneDayMore() {
            const stepper = createTemporaryObject(intervalStepper, parent, { interval: 14 })
            spy.signalName = "intervalStepped"
            spy.target = stepper
            mouseClick(child(stepper, "plus"))
            mouseClick(child(stepper, "minus"))
            compare(spy.signalArguments[0][0], 15)
            compare(spy.signalArguments[1][0], 13)
        }
    }
}
