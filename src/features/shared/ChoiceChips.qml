import QtQuick
import Tavrel.Theme

// A wrapping row of choice chips. `choices` holds {label, value}; the chip whose value equals
// `current` is selected, and null or undefined stand for "none". Choosing a chip reports its value;
// the row does not change `current` itself.
Flow {
    id: row

    property var choices: []
    property var current: null

    signal chosen(var value)

    function same(a, b) {
        const aNone = a === null || a === undefined
        const bNone = b === null || b === undefined
        return aNone || bNone ? aNone === bNone : a === b
    }

    spacing: 8

    Repeater {
        model: row.choices

        Chip {
            id: choice
            required property var modelData
            text: choice.modelData.label
            // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
            // unqualified (6.5 brings ComponentBehavior).
            selected: row.same(choice.modelData.value, row.current) // qmllint disable unqualified
            onClicked: row.chosen(choice.modelData.value === undefined ? null : choice.modelData.value) // qmllint disable unqualified
        }
    }
}
