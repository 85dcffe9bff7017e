import QtQuick
import Tavrel.Theme
import Tavrel.Controls

// Nothing open is left on today's list.
Item {
    id: complete

    signal confirmed()

    Column {
        anchors.centerIn: parent
        width: Math.min(complete.width - 48, 420)
        spacing: 16

        MaterialIcon {
            icon: Icons.celebration
            size: 48
            color: Theme.primary
            anchors.horizontalCenter: parent.horizontalCenter
        }

        AppText {
            width: parent.width
            text: qsTr("Day complete!")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.headlineSmallSize
            font.weight: Theme.fontWeightBold
        }

        M3Button {
            objectName: "dayCompleteOk"
            variant: "filled"
            // The platform's own label, from Qt's translations.
            text: qsTranslate("QPlatformTheme", "OK")
            anchors.horizontalCenter: parent.horizontalCenter
            onClicked: complete.confirmed()
        }
    }
}
