import QtQuick
import Tavrel.Theme

// Text in the app's font; Manrope is loaded at 500, 600 and 700 only, so 500 is the plain weight.
Text {
    font.family: Theme.fontFamily
    font.pixelSize: Theme.bodyMediumSize
    font.weight: Theme.fontWeightMedium
    color: Theme.onSurface
}
