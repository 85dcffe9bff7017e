import QtQuick
import QtQuick.Templates as T
import Tavrel.Theme

// A Material 3 switch in the theme's colours (the 6.4 Material switch keeps fixed colours and
// draws its handle with a shadow the software renderer leaves out).
T.Switch {
    id: control

    implicitWidth: 52
    implicitHeight: 40
    padding: 0
    focusPolicy: Qt.StrongFocus

    indicator: Rectangle {
        width: 52
        height: 32
        radius: 16
        anchors.verticalCenter: parent.verticalCenter
        color: control.checked ? Theme.primary : Theme.surfaceContainerHighest
        border.width: control.checked ? 0 : 2
        border.color: control.visualFocus ? Theme.primary : Theme.outline
        opacity: control.enabled ? 1 : Theme.disabledContentOpacity

        Rectangle {
            readonly property real size: control.checked || control.pressed ? 24 : 16
            width: size
            height: size
            radius: size / 2
            anchors.verticalCenter: parent.verticalCenter
            x: control.checked ? parent.width - width - 4 : 8 - (size - 16) / 2
            color: control.checked ? Theme.onPrimary : Theme.outline
            Behavior on x {
                NumberAnimation { duration: Theme.animationDuration > 0 ? 120 : 0 }
            }
        }
    }

    contentItem: Item {}
}
