import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// The small heading above a group of settings.
AppText {
    leftPadding: 16
    rightPadding: 16
    topPadding: 16
    bottomPadding: 4
    color: Theme.primary
    font.pixelSize: Theme.labelLargeSize
    font.weight: Theme.fontWeightSemiBold
    wrapMode: Text.Wrap
}
