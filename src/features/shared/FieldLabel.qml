import QtQuick
import Tavrel.Theme

// The small heading above a choice on the task detail screen.
AppText {
    font.pixelSize: Theme.labelLargeSize
    font.weight: Theme.fontWeightSemiBold
    color: Theme.onSurfaceVariant
}
