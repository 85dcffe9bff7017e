import QtQuick
import Tavrel.Controls

// The level as choice chips: None, A, B, C, D. Reports null or 1 to 4.
Column {
    id: picker

    property var level: null

    signal levelChosen(var level)

    spacing: 8

    FieldLabel {
        text: qsTr("Priority (A/B/C/D)")
    }

    ChoiceChips {
        width: parent.width
        current: picker.level
        choices: [
            { label: qsTr("None"), value: null },
            { label: TaskFormat.levelLabel(1), value: 1 },
            { label: TaskFormat.levelLabel(2), value: 2 },
            { label: TaskFormat.levelLabel(3), value: 3 },
            { label: TaskFormat.levelLabel(4), value: 4 }
        ]
        onChosen: value => picker.levelChosen(value)
    }
}
