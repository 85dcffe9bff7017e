import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// The custom rule's interval in days, from 1 to 365, one day per step. Reports the new interval.
RowLayout {
    id: stepper

    property int interval: 14

    signal intervalStepped(int interval)

    function step(delta) {
        const next = ControlRules.steppedInterval(interval, delta)
        if (next !== interval)
            intervalStepped(next)
    }

    spacing: 4

    IconButton {
        objectName: "minus"
        iconCode: Icons.remove
        name: qsTr("Fewer days")
        enabled: stepper.interval > 1
        onClicked: stepper.step(-1)
    }

    AppText {
        objectName: "intervalText"
        Layout.minimumWidth: 110
        horizontalAlignment: Text.AlignHCenter
        text: stepper.interval === 1 ? qsTr("Every day") : qsTr("Every %1 days").arg(stepper.interval)
        font.weight: Theme.fontWeightSemiBold
    }

    IconButton {
        objectName: "plus"
        iconCode: Icons.add
        name: qsTr("More days")
        enabled: stepper.interval < 365
        onClicked: stepper.step(1)
    }
}
