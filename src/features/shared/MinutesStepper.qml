import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// Minus, the minutes, plus: steps of 30 kept between 0 and `upperBound` (960 for a day's available
// time, 480 for the buffer). Reports the new value; `value` follows whoever stores it.
RowLayout {
    id: stepper

    property int value: 0
    property int upperBound: 960
    property string label

    signal valueStepped(int minutes)

    function step(delta) {
        const next = ControlRules.steppedMinutes(value, delta, upperBound)
        if (next !== value)
            valueStepped(next)
    }

    spacing: 4

    AppText {
        visible: stepper.label !== ""
        text: stepper.label
        Layout.preferredWidth: 44
        elide: Text.ElideRight
    }

    IconButton {
        objectName: "minus"
        iconCode: Icons.remove
        name: qsTr("Less")
        enabled: stepper.value > 0
        onClicked: stepper.step(-30)
    }

    AppText {
        objectName: "valueText"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: stepper.value > 0 ? TaskFormat.duration(stepper.value) : qsTr("not set")
        font.italic: stepper.value <= 0
        font.weight: stepper.value > 0 ? Theme.fontWeightSemiBold : Theme.fontWeightMedium
        color: stepper.value > 0 ? Theme.onSurface : Theme.outline
    }

    IconButton {
        objectName: "plus"
        iconCode: Icons.add
        name: qsTr("More")
        enabled: stepper.value < stepper.upperBound
        onClicked: stepper.step(30)
    }
}
