import QtQuick
import QtQuick.Controls
import Tavrel.Controls
import QtQuick.Templates as T
import Tavrel.Theme

// The floating add button.
T.AbstractButton {
    id: button

    // The Material elevation level of the moment.
    readonly property int elevation: pressed ? Theme.fabPressedElevation
                                   : hovered ? Theme.fabHoverElevation
                                   : visualFocus ? Theme.fabFocusElevation
                                   : Theme.fabElevation

    implicitWidth: Theme.fabSize
    implicitHeight: Theme.fabSize
    focusPolicy: Qt.StrongFocus
    Accessible.name: qsTr("Add task")
    ToolTip.visible: hovered
    ToolTip.text: KeyChords.withChord(qsTr("Add task"), "Ctrl+N")
    ToolTip.delay: 500

    background: Item {
        // The software renderer draws no blurred shadows, so two offset layers of the scheme's
        // shadow colour stand in for Material's ambient and key shadows, spreading with the level.
        Rectangle {
            objectName: "ambientShadow"
            x: -button.elevation
            y: 0
            width: parent.width + 2 * button.elevation
            height: parent.height + 2 * button.elevation
            radius: Theme.fabRadius + button.elevation
            color: Theme.shadow
            opacity: 0.15
        }

        Rectangle {
            objectName: "keyShadow"
            y: 1
            width: parent.width
            height: parent.height
            radius: Theme.fabRadius
            color: Theme.shadow
            opacity: 0.3
        }

        Rectangle {
            anchors.fill: parent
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
