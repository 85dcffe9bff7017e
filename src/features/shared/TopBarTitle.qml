import QtQuick
import Tavrel.Theme

// The title of a top bar, the same on every screen.
AppText {
    font.pixelSize: Theme.topBarTitleSize
    font.weight: Theme.topBarTitleWeight
    font.letterSpacing: Theme.topBarTitleLetterSpacing
    elide: Text.ElideRight
}
