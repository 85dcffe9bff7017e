import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// A done task: priority dot, struck-through title, and "Bring back". Clicking the row opens the task;
// a right click asks for its context menu.
Item {
    id: row

    property string title
    property bool important: false
    property bool urgent: false

    signal open()
    signal bringBack()
    // A right click at `at`, in the row's coordinates.
    signal menuRequested(point at)

    implicitHeight: Math.max(48, titleText.implicitHeight + 16)

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        radius: Theme.listRowRadius
        color: Theme.onSurface
        opacity: mouse.pressed ? Theme.pressedStateOpacity : (mouse.containsMouse ? Theme.hoverStateOpacity : 0)
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.open()
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => row.menuRequested(eventPoint.position)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 12

        PriorityDot {
            important: row.important
            urgent: row.urgent
            diameter: 10
        }
        AppText {
            id: titleText
            objectName: "doneTitle"
            Layout.fillWidth: true
            text: row.title
            font.strikeout: true
            color: Theme.onSurfaceVariant
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        M3Button {
            objectName: "bringBackButton"
            variant: "text"
            text: qsTr("Bring back")
            onClicked: row.bringBack()
        }
    }
}
