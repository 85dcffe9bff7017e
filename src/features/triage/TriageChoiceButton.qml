import QtQuick
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

// A tall tonal button of the runner: a large label and, where given, a small caption under it.
// It never takes the keyboard focus, which stays with the runner.
T.Button {
    id: button

    property string caption

    implicitHeight: 72
    implicitWidth: 64
    focusPolicy: Qt.NoFocus
    Accessible.name: caption !== "" ? text + " " + caption : text

    contentItem: Item {
        Column {
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            AppText {
                width: parent.width
                text: button.text
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 24
                font.weight: 800
                color: Theme.onSecondaryContainer
            }
            AppText {
                visible: button.caption !== ""
                width: parent.width
                text: button.caption
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 12
                color: Theme.onSecondaryContainer
            }
        }
    }

    background: Rectangle {
        radius: Theme.buttonRadius > 16 ? 16 : Theme.buttonRadius
        color: Theme.secondaryContainer

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onSecondaryContainer
            opacity: button.pressed ? Theme.pressedStateOpacity : (button.hovered ? Theme.hoverStateOpacity : 0)
        }
    }
}
