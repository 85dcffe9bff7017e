import QtQuick
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

// How many backlog tasks are due today or overdue; pressing it shows only those, or all again.
T.AbstractButton {
    id: bar

    property int count: 0
    property bool dueOnly: false
    readonly property string message: qsTr("%n task(s) due today or overdue", "", count)

    implicitHeight: 44
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: message
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        color: Theme.errorContainer
        border.width: bar.visualFocus ? 2 : 0
        border.color: Theme.primary

        Rectangle {
            anchors.fill: parent
            color: Theme.onErrorContainer
            opacity: bar.pressed ? Theme.pressedStateOpacity : (bar.hovered ? Theme.hoverStateOpacity : 0)
        }
    }

    // A child rather than the content item (the bar has no padding): the texts lay out against each
    // other by id, which a content item would have to build at once instead of deferred.
    Item {
        anchors.fill: parent

        MaterialIcon {
            id: icon
            icon: Icons.event
            size: 20
            color: Theme.onErrorContainer
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            objectName: "dueBarText"
            text: bar.message
            color: Theme.onErrorContainer
            elide: Text.ElideRight
            anchors.left: icon.right
            anchors.right: action.left
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            id: action
            objectName: "dueBarAction"
            text: bar.dueOnly ? qsTr("Show all") : qsTr("Show")
            color: Theme.onErrorContainer
            font.weight: Theme.fontWeightBold
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
