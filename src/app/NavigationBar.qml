import QtQuick
import Tavrel.Controls
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme

// The bottom navigation bar: two destinations with a pill indicator behind the selected icon.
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

        Repeater {
            model: [
                { label: qsTr("Today"), icon: Icons.calendarToday, selectedIcon: Icons.today },
                { label: qsTr("Backlog"), icon: Icons.inbox, selectedIcon: Icons.inbox }
            ]

            delegate: NavigationDestination {
                required property var modelData
                required property int index

                Layout.fillWidth: true
                Layout.fillHeight: true
                objectName: "destination" + index
                label: modelData.label
                glyph: bar.currentIndex === index ? modelData.selectedIcon : modelData.icon
                selected: bar.currentIndex === index
                onClicked: bar.selected(index)
            }
        }
    }
}
