import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// Stands in, over the whole window, for a screen that is not built yet (duel, focus, done list,
// progress, settings). Escape or the back arrow closes it.
Popup {
    id: page

    property string title

    function show(pageTitle) {
        title = pageTitle
        open()
    }

    parent: Overlay.overlay
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        color: Theme.surface
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.topBarHeight
            Layout.leftMargin: 4

            IconButton {
                objectName: "placeholderBack"
                iconCode: "\ue5c4" // arrow_back
                name: qsTr("Back")
                onClicked: page.close()
            }

            AppText {
                Layout.fillWidth: true
                text: page.title
                elide: Text.ElideRight
                font.pixelSize: Theme.topBarTitleSize
                font.weight: Theme.topBarTitleWeight
            }
        }

        AppText {
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: qsTr("Coming soon")
            color: Theme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
