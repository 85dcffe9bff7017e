import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

// A round icon button with a state layer. `name` is what screen readers announce and, when
// `showToolTip` is set, the tooltip on hover, followed by `chord` (the key that does the same) when
// there is one. While `busy`, the icon turns and the button takes no
// presses.
T.AbstractButton {
    id: button

    property string iconCode
    property real iconSize: 20
    property color iconColor: Theme.onSurfaceVariant
    property string name
    property bool showToolTip: false
    // In Qt's portable form, e.g. "Ctrl+,".
    property string chord
    property bool busy: false

    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.StrongFocus
    enabled: !busy
    Accessible.role: Accessible.Button
    Accessible.name: name
    ToolTip.visible: showToolTip && hovered && name !== ""
    ToolTip.text: KeyChords.withChord(name, chord)
    ToolTip.delay: 500

    contentItem: MaterialIcon {
        icon: button.iconCode
        size: button.iconSize
        color: button.iconColor
        opacity: button.enabled || button.busy ? 1 : Theme.disabledContentOpacity
    }

    RotationAnimator {
        target: button.contentItem
        running: button.busy
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        onStopped: button.contentItem.rotation = 0
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.iconColor
            opacity: !button.enabled ? 0 : (button.pressed ? Theme.pressedStateOpacity
                                                            : (button.hovered ? Theme.hoverStateOpacity : 0))
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            visible: button.visualFocus
            border.width: 2
            border.color: Theme.primary
        }
    }
}
