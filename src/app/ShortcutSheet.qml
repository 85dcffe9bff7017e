import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// Every key of the screen beneath, as a plain list: the chord and what it does. Opened by F1 or ?.
BottomSheet {
    id: sheet

    // The screen whose keys are listed.
    property alias screen: shortcuts.screen
    readonly property alias model: shortcuts

    objectName: "shortcutSheet"

    AppText {
        width: parent.width
        text: qsTr("Keyboard shortcuts")
        wrapMode: Text.WordWrap
        font.pixelSize: Theme.titleLargeSize
        font.weight: Theme.fontWeightBold
    }

    Repeater {
        model: ShortcutListModel {
            id: shortcuts
        }

        delegate: Column {
            id: entry

            required property string keys
            required property string action
            required property string section
            required property bool firstInSection

            width: parent ? parent.width : 0
            spacing: 4

            AppText {
                visible: entry.firstInSection
                topPadding: 8
                bottomPadding: 4
                text: entry.section
                color: Theme.primary
                font.pixelSize: Theme.titleSmallSize
                font.weight: Theme.fontWeightBold
            }

            RowLayout {
                objectName: "shortcutRow"
                width: parent.width
                spacing: 16

                AppText {
                    objectName: "shortcutKeys"
                    Layout.preferredWidth: Math.round(entry.width * 0.42)
                    text: entry.keys
                    wrapMode: Text.WordWrap
                    font.weight: Theme.fontWeightBold
                    color: Theme.onSurfaceVariant
                }

                AppText {
                    objectName: "shortcutAction"
                    Layout.fillWidth: true
                    text: entry.action
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
