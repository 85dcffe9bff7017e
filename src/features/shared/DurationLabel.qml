import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// A clock and the minutes in the one duration format, small and muted.
Row {
    property int minutes: 0

    spacing: 3

    MaterialIcon {
        icon: Icons.schedule
        size: 13
        color: Theme.onSurfaceVariant
        anchors.verticalCenter: parent.verticalCenter
    }

    AppText {
        text: TaskFormat.duration(parent.minutes)
        font.pixelSize: 12
        color: Theme.onSurfaceVariant
        anchors.verticalCenter: parent.verticalCenter
    }
}
