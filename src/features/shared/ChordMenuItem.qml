import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// A menu entry with its key chord right-aligned after the label, as desktop menus show them.
MenuItem {
    id: item

    // In Qt's portable form ("Del", "Ctrl+Shift+Up"); empty for an entry without a key.
    property string chord

    contentItem: RowLayout {
        spacing: 24
        opacity: item.enabled ? 1 : Theme.disabledContentOpacity

        AppText {
            Layout.fillWidth: true
            text: item.text
            font: item.font
            elide: Text.ElideRight
        }

        AppText {
            objectName: "menuChord"
            visible: item.chord !== ""
            text: KeyChords.nativeText(item.chord)
            font: item.font
            color: Theme.onSurfaceVariant
        }
    }
}
