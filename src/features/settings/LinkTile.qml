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
        icon: "\ue89e" // open_in_new
        size: 18
        color: Theme.onSurfaceVariant
        width: 40
        height: 40
    }
}
