import QtQuick
import Tavrel.Controls

// The five preset chips in a row that scrolls sideways. Choosing a chip reports its minutes;
// choosing the selected one again reports null.
Flickable {
    id: row

    property var minutes: null

    signal minutesChosen(var minutes)

    implicitHeight: chips.implicitHeight
    contentWidth: chips.implicitWidth
    contentHeight: chips.implicitHeight
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Row {
        id: chips
        spacing: 8

        Repeater {
            model: TaskFormat.durationPresets

            Chip {
                id: preset
                required property int modelData
                text: TaskFormat.duration(preset.modelData)
                // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
                // unqualified (6.5 brings ComponentBehavior).
                selected: row.minutes === preset.modelData // qmllint disable unqualified
                onClicked: row.minutesChosen(ControlRules.toggled(row.minutes, preset.modelData)) // qmllint disable unqualified
                // Keep a chip reached by Tab in view.
                onActiveFocusChanged: {
                    if (activeFocus)
                        row.contentX = Math.max(0, Math.min(preset.x, row.contentWidth - row.width)) // qmllint disable unqualified
                }
            }
        }
    }
}
