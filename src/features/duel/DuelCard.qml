import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

// One side of a comparison: the task's priority dot and title, centred; a tap chooses it.
T.AbstractButton {
    id: card

    // {taskId, title, important, urgent}
    property var task: ({})

    focusPolicy: Qt.NoFocus
    padding: 24
    Accessible.role: Accessible.Button
    Accessible.name: task.title ?? ""

    background: Rectangle {
        radius: Theme.cardRadius
        color: Theme.surfaceContainerLow
        border.width: 1
        border.color: Theme.outlineVariant

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onSurface
            opacity: card.pressed ? Theme.pressedStateOpacity : (card.hovered ? Theme.hoverStateOpacity : 0)
        }
    }

    contentItem: Item {
        ColumnLayout {
            anchors.centerIn: parent
            width: parent.width
            spacing: 12

            PriorityDot {
                diameter: 14
                important: card.task.important ?? false
                urgent: card.task.urgent ?? false
                Layout.alignment: Qt.AlignHCenter
            }
            AppText {
                objectName: "cardTitle"
                text: card.task.title ?? ""
                font.pixelSize: Theme.titleLargeSize
                font.weight: Theme.fontWeightSemiBold
                horizontalAlignment: Text.AlignHCenter
                // A word wider than the card breaks rather than running past its edge.
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
    }
}
