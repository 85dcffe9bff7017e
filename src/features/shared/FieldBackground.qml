import QtQuick
import Tavrel.Theme

// The theme's text-field container: filled with surface-container-low and rounded, with an
// outline-variant border that turns primary and 2 wide while the field has focus.
Rectangle {
    property bool focused: false

    radius: Theme.textFieldRadius
    color: Theme.surfaceContainerLow
    border.width: focused ? Theme.textFieldFocusedBorderWidth : Theme.textFieldBorderWidth
    border.color: focused ? Theme.primary : Theme.outlineVariant
}
