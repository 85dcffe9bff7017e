import QtQuick
import QtQuick.Controls
import Tavrel.Theme

// Stands in for a screen that is not built yet.
Item {
    property string title

    Label {
        anchors.centerIn: parent
        text: parent.title
        color: Theme.onSurfaceVariant
        font.pixelSize: Theme.titleLargeSize
        font.weight: Theme.fontWeightSemiBold
    }
}
