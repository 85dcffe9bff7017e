import QtQuick
import QtQuick.Layouts
import Tavrel.Theme

// The bottom navigation bar of a narrow window: two destinations with a pill indicator behind the
// selected icon.
Rectangle {
    id: bar

    property int currentIndex: 0
    signal selected(int index)

    implicitHeight: Theme.navBarHeight
    color: Theme.surface

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: Theme.dividerThickness
        color: Theme.divider
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        NavigationDestinations {
            currentIndex: bar.currentIndex
            onSelected: index => bar.selected(index)
        }
    }
}
