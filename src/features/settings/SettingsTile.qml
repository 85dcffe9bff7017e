import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

// A settings row: an optional icon, title, optional subtitle and whatever trails it (a switch, a
// button, an icon; a chevron when it opens a page or dialog). Clickable only when `clickable` is set.
T.ItemDelegate {
    id: tile

    property string title
    property string subtitle
    property color titleColor: Theme.onSurface
    property string leadingIcon
    property bool opensPage: false
    property bool clickable: false
    default property alias trailing: trailingBox.data

    implicitWidth: 360
    implicitHeight: Math.max(56, row.implicitHeight + 16)
    leftPadding: 16
    rightPadding: 12
    hoverEnabled: clickable
    focusPolicy: clickable ? Qt.StrongFocus : Qt.NoFocus
    Accessible.name: title

    // Laid out where the content item would be, but as a child: the items inside have ids, which a
    // content item would have to build at once instead of deferred.
    RowLayout {
        id: row
        x: tile.leftPadding
        y: tile.topPadding
        width: tile.availableWidth
        height: tile.availableHeight
        spacing: 12

        MaterialIcon {
            visible: tile.leadingIcon !== ""
            icon: tile.leadingIcon
            size: 24
            color: tile.titleColor === Theme.onSurface ? Theme.onSurfaceVariant : tile.titleColor
            Layout.alignment: Qt.AlignVCenter
        }

        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true

            AppText {
                text: tile.title
                color: tile.titleColor
                font.pixelSize: Theme.bodyLargeSize
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
            AppText {
                objectName: "subtitle"
                visible: tile.subtitle !== ""
                text: tile.subtitle
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        Row {
            id: trailingBox
            spacing: 4
            Layout.alignment: Qt.AlignVCenter
        }

        MaterialIcon {
            visible: tile.opensPage
            icon: Icons.chevronRight
            size: 24
            color: Theme.onSurfaceVariant
            Layout.alignment: Qt.AlignVCenter
        }
    }

    background: Rectangle {
        color: tile.clickable && (tile.pressed || tile.hovered) ? Theme.onSurface : "transparent"
        opacity: tile.pressed ? Theme.pressedStateOpacity : Theme.hoverStateOpacity
        border.width: tile.visualFocus ? 2 : 0
        border.color: Theme.primary
    }
}
