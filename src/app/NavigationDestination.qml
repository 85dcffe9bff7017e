import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

T.AbstractButton {
    id: destination

    property string label
    property string glyph
    // Drawn instead of the glyph when set; it gets the icon colour as `color`.
    property Component outlineIcon: null
    property bool selected: false
    // The key that selects it, in Qt's portable form; shown in the tooltip.
    property string chord
    readonly property color iconColor: selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant

    focusPolicy: Qt.StrongFocus
    Accessible.name: label
    ToolTip.visible: hovered && chord !== ""
    ToolTip.text: KeyChords.withChord(label, chord)
    ToolTip.delay: 500
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8
            width: Theme.navIndicatorWidth
            height: Theme.navIndicatorHeight
            radius: height / 2
            color: destination.selected ? Theme.secondaryContainer : "transparent"
            border.width: destination.visualFocus ? 2 : 0
            border.color: Theme.primary

            Text {
                objectName: "destinationGlyph"
                anchors.centerIn: parent
                visible: !destination.outlineIcon
                text: destination.glyph
                font.family: Theme.iconFontFamily
                font.pixelSize: Theme.iconSize
                color: destination.iconColor
            }

            Loader {
                objectName: "destinationOutline"
                anchors.centerIn: parent
                active: destination.outlineIcon !== null
                sourceComponent: destination.outlineIcon
                onLoaded: item.color = Qt.binding(() => destination.iconColor)
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8 + Theme.navIndicatorHeight + 4
            text: destination.label
            font.family: Theme.fontFamily
            font.pixelSize: Theme.navLabelSize
            font.weight: destination.selected ? Theme.navLabelSelectedWeight : Theme.navLabelWeight
            color: destination.selected ? Theme.onSurface : Theme.onSurfaceVariant
        }
    }
}
