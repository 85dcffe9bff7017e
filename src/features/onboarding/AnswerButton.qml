import QtQuick
import QtQuick.Templates as T
import Tavrel.Theme

// A square answer button; the suggested answer is filled with the primary colour.
T.AbstractButton {
    id: button

    property int value
    property bool suggested: false

    implicitWidth: 72
    implicitHeight: 72
    focusPolicy: Qt.StrongFocus
    Accessible.name: String(value)
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: Theme.buttonRadius
        color: button.suggested ? Theme.primary : Theme.secondaryContainer
        border.width: button.visualFocus ? 3 : 0
        border.color: button.suggested ? Theme.onSurface : Theme.primary

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: button.suggested ? Theme.onPrimary : Theme.onSecondaryContainer
            opacity: button.pressed ? Theme.pressedStateOpacity : button.hovered ? Theme.hoverStateOpacity : 0
        }
    }

    contentItem: Text {
        text: button.value
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.fontFamily
        font.pixelSize: Theme.headlineSmallSize
        font.weight: Theme.fontWeightBold
        color: button.suggested ? Theme.onPrimary : Theme.onSecondaryContainer
    }
}
