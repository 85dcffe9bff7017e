import QtQuick
import Tavrel.Controls
import QtQuick.Templates as T
import Tavrel.Theme

// The floating add button.
T.AbstractButton {
    id: button

    implicitWidth: Theme.fabSize
    implicitHeight: Theme.fabSize
    focusPolicy: Qt.StrongFocus
    Accessible.name: qsTr("Add task")

    background: Rectangle {
        radius: Theme.fabRadius
        color: Theme.primaryContainer
        border.width: button.visualFocus ? 2 : 0
        border.color: Theme.primary

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onPrimaryContainer
            opacity: button.pressed ? Theme.pressedStateOpacity : button.hovered ? Theme.hoverStateOpacity : 0
        }
    }

    contentItem: Text {
        text: Icons.add
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.family: Theme.iconFontFamily
        font.pixelSize: Theme.iconSize
        color: Theme.onPrimaryContainer
    }
}
