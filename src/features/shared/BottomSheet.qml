import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls

// A modal sheet from the bottom edge: drag handle, content that scrolls once it would be taller than
// `maxHeightShare` of the window, closed by Escape, by a press outside or by dragging it down. Content
// goes into a column as wide as the sheet.
Drawer {
    id: sheet

    default property alias content: body.data
    property real maxHeightShare: 0.9
    property real maxWidth: 640
    // The sheet's own width; the drawer spans the window so that its scrim does too.
    readonly property real sheetWidth: Math.min(width, maxWidth)
    // A virtual keyboard covers the bottom of the window; desktop keyboards report 0. Qt 6.4's lint
    // takes Qt.inputMethod for a plain QObject.
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0 // qmllint disable type

    edge: Qt.BottomEdge
    modal: true
    dragMargin: 0
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? parent.width : maxWidth
    height: Math.min(Theme.dragHandleHeight + 24 + body.implicitHeight + bottomPadding,
                     (parent ? parent.height : 800) * maxHeightShare)
    topPadding: 0
    leftPadding: (width - sheetWidth) / 2
    rightPadding: leftPadding
    bottomPadding: 16 + keyboardHeight

    Binding {
        target: SnackBar
        property: "bottomInset"
        value: sheet.height * sheet.position
        when: sheet.visible
    }

    Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.32)
    }

    background: Item {
        Rectangle {
            width: sheet.sheetWidth
            height: parent.height
            anchors.horizontalCenter: parent.horizontalCenter
            color: Theme.surfaceContainerLow
            radius: Theme.sheetRadius

            // Square bottom corners: the sheet stands on the window's edge.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.radius
                color: parent.color
            }
        }
    }

    // A child rather than the content item: the items inside have ids, which a content item would
    // have to build at once instead of deferred.
    Item {
        anchors.fill: parent

        Rectangle {
            objectName: "dragHandle"
            width: Theme.dragHandleWidth
            height: Theme.dragHandleHeight
            radius: height / 2
            color: Theme.onSurfaceVariant
            opacity: 0.4
            y: 16
            anchors.horizontalCenter: parent.horizontalCenter
        }

        Flickable {
            id: scroller
            objectName: "sheetScroller"
            anchors.fill: parent
            anchors.topMargin: 16 + Theme.dragHandleHeight + 8
            contentWidth: width
            contentHeight: body.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: body
                x: 24
                width: scroller.width - 48
                spacing: 12
            }
        }
    }
}
