import QtQuick
import QtQuick.Templates as T
import Tavrel.Theme

// A pill-shaped chip. `selected` switches to the secondary-container look; there is no check mark.
// The chip does not select itself: whoever shows it decides from `clicked`.
T.AbstractButton {
    id: chip

    property bool selected: false

    implicitHeight: Theme.chipHeight
    implicitWidth: Math.max(Theme.chipHeight, implicitContentWidth + leftPadding + rightPadding)
    leftPadding: 14
    rightPadding: 14
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.name: text

    contentItem: AppText {
        text: chip.text
        font.pixelSize: Theme.chipLabelSize
        font.weight: Theme.chipLabelWeight
        color: chip.selected ? Theme.onSecondaryContainer : Theme.onSurface
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: height / 2
        color: chip.selected ? Theme.secondaryContainer : Theme.surfaceContainerLow
        border.width: chip.visualFocus ? 2 : Theme.chipBorderWidth
        border.color: chip.visualFocus ? Theme.primary : Theme.outlineVariant

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onSurface
            opacity: chip.pressed ? Theme.pressedStateOpacity : (chip.hovered ? Theme.hoverStateOpacity : 0)
        }
    }
}
