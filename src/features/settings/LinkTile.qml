import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// A row that opens a page of the maker's web site in the system browser.
SettingsTile {
    id: tile

    property url url

    clickable: true
    onClicked: Qt.openUrlExternally(url)

    MaterialIcon {
        icon: Icons.openInNew
        size: 18
        color: Theme.onSurfaceVariant
        width: 40
        height: 40
    }
}
