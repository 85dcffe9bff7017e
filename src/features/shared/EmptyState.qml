import QtQuick
import Tavrel.Theme

// The app's mark, a title and, when given, a message and a button; centred and scrollable.
Flickable {
    id: emptyState

    property string title
    property string message
    property string buttonText
    property string buttonIcon
    property string buttonVariant: "tonal"

    signal buttonClicked()

    contentWidth: width
    contentHeight: Math.max(height, column.implicitHeight + 48)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        width: Math.min(emptyState.width - 48, 420)
        anchors.centerIn: parent
        spacing: 12

        Image {
            objectName: "mark"
            source: "tavrel_mark_t.png"
            width: 92
            height: 92
            fillMode: Image.PreserveAspectFit
            opacity: 0.85
            smooth: true
            mipmap: true
            cache: false
            anchors.horizontalCenter: parent.horizontalCenter
        }

        AppText {
            width: parent.width
            text: emptyState.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.titleMediumSize
            font.weight: Theme.fontWeightBold
        }

        AppText {
            visible: emptyState.message !== ""
            width: parent.width
            text: emptyState.message
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            lineHeight: 1.4
            color: Theme.onSurfaceVariant
        }

        M3Button {
            visible: emptyState.buttonText !== ""
            objectName: "emptyStateButton"
            variant: emptyState.buttonVariant
            iconCode: emptyState.buttonIcon
            text: emptyState.buttonText
            anchors.horizontalCenter: parent.horizontalCenter
            onClicked: emptyState.buttonClicked()
        }
    }
}
