import QtQuick
import Tavrel.Controls

// The four quadrants in ranking order, each a 14-point dot in its colour and its label.
Column {
    spacing: 12

    Repeater {
        model: TaskFormat.quadrants

        Row {
            required property var modelData
            spacing: 12

            PriorityDot {
                important: modelData.important
                urgent: modelData.urgent
                diameter: 14
                anchors.verticalCenter: parent.verticalCenter
            }

            AppText {
                text: modelData.label
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
