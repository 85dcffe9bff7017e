import QtQuick
import Tavrel.Controls

// The four quadrants in ranking order, each a 14-point dot in its colour and its label.
Column {
    spacing: 12

    Repeater {
        model: TaskFormat.quadrants

        Row {
            id: legendRow
            required property var modelData
            spacing: 12

            PriorityDot {
                important: legendRow.modelData.important
                urgent: legendRow.modelData.urgent
                diameter: 14
                anchors.verticalCenter: parent.verticalCenter
            }

            AppText {
                text: legendRow.modelData.label
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
