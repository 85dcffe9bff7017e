import QtQuick
import QtQuick.Layouts
import Tavrel.Theme

// The navigation rail of a wide window: the add button on top, then the two destinations; the
// selected one is the list that has the keyboard.
Rectangle {
    id: rail

    property int currentIndex: 0
    signal selected(int index)
    signal addRequested()

    color: Theme.surface

    Rectangle {
        anchors.right: parent.right
        height: parent.height
        width: Theme.dividerThickness
        color: Theme.divider
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 12
        spacing: 4

        AddButton {
            objectName: "railAddButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 28
            onClicked: rail.addRequested()
        }

        NavigationDestinations {
            vertical: true
            currentIndex: rail.currentIndex
            onSelected: index => rail.selected(index)
        }
    }
}
