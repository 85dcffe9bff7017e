import QtQuick
import Tavrel.Controls

// The estimate as choice chips: None and the five presets. Reports null or the preset's minutes.
Column {
    id: picker

    property var minutes: null

    signal minutesChosen(var minutes)

    spacing: 8

    FieldLabel {
        text: qsTr("Duration (estimate)")
    }

    ChoiceChips {
        width: parent.width
        current: picker.minutes
        // Qt 6.4's qmllint does not know that a C++ list arrives as a JavaScript array.
        choices: [{ label: qsTr("None"), value: null }].concat(
                     TaskFormat.durationPresets.map(m => ({ label: TaskFormat.duration(m), value: m }))) // qmllint disable type
        onChosen: value => picker.minutesChosen(value)
    }
}
