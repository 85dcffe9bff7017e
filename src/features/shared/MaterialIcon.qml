import QtQuick
import Tavrel.Theme

// One glyph of the Material icon font, given by its code point (ligatures stop working as soon as a
// letter spacing is set, code points always work). Decorative: the control around it carries the name.
Text {
    property string icon
    property real size: Theme.iconSize

    text: icon
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    color: Theme.onSurface
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
