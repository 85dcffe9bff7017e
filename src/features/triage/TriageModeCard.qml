import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

// One mode of rapid sort: a round icon, a bold title, a subtitle and a chevron. An inactive card is
// drawn at half opacity and does nothing.
T.AbstractButton {
    id: card

    property string iconCode
    property string title
    property string subtitle
    property bool active: true

    enabled: active
    opacity: active ? 1 : 0.5
    focusPolicy: Qt.StrongFocus
    padding: 16
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    Accessible.role: Accessible.Button
    Accessible.name: title

    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()

    background: Rectangle {
        radius: Theme.cardRadius
        color: Theme.surfaceContainerLow
        border.width: card.visualFocus ? 2 : 1
        border.color: card.visualFocus ? Theme.primary : Theme.outlineVariant

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onSurface
            opacity: card.pressed ? Theme.pressedStateOpacity : (card.hovered ? Theme.hoverStateOpacity : 0)
        }
    }

    contentItem: RowLayout {
        spacing: 16

        Rectangle {
            implicitWidth: 44
            implicitHeight: 44
            radius: 22
            color: Theme.primaryContainer

            MaterialIcon {
                anchors.centerIn: parent
                icon: card.iconCode
                color: Theme.onPrimaryContainer
            }
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true

            AppText {
                text: card.title
                font.weight: Theme.fontWeightBold
                font.pixelSize: Theme.titleMediumSize
                Layout.fillWidth: true
            }
            AppText {
                text: card.subtitle
                color: Theme.onSurfaceVariant
                wrapMode: Text.WordWrap
                Layout.fillWidth: true
            }
        }
        MaterialIcon {
            icon: Icons.chevronRight
            color: Theme.onSurfaceVariant
        }
    }
}
