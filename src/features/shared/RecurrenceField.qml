import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// The repeat rule: One-off or one rule per chip; for "custom" the interval stepper; while a rule is
// set, a note on what ticking off does. `rule` is the stored name ("daily" … "custom") or null.
// Reports (rule, interval): one-off gives (null, null), a fixed rule (rule, null), custom (custom, N).
Column {
    id: field

    property var rule: null
    property var interval: null
    readonly property bool hasRule: rule !== null && rule !== undefined && rule !== ""

    signal ruleChosen(var rule, var interval)

    spacing: 8

    FieldLabel {
        text: qsTr("Repeats")
    }

    ChoiceChips {
        objectName: "ruleChips"
        width: parent.width
        current: field.hasRule ? field.rule : null
        // Qt 6.4's qmllint does not know that a C++ list arrives as a JavaScript array.
        choices: [{ label: TaskFormat.oneOffLabel, value: null }].concat(
                     TaskFormat.recurrenceChoices.map(c => ({ label: c.label, value: c.rule }))) // qmllint disable type
        onChosen: value => {
            if (value === null)
                field.ruleChosen(null, null)
            else if (value === "custom")
                field.ruleChosen("custom", ControlRules.customInterval(field.interval))
            else
                field.ruleChosen(value, null)
        }
    }

    IntervalStepper {
        visible: field.rule === "custom"
        interval: ControlRules.customInterval(field.interval)
        onIntervalStepped: days => field.ruleChosen("custom", days)
    }

    AppText {
        visible: field.hasRule
        width: parent.width
        wrapMode: Text.WordWrap
        text: qsTr("Ticking it off starts the next round as a new task. This one stays, with its history and its measured time.")
        font.pixelSize: Theme.bodySmallSize
        color: Theme.onSurfaceVariant
    }
}
