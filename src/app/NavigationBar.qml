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

    Component {
        id: inboxOutline
        InboxOutlineIcon {}
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: [
                { label: qsTr("Today"), icon: Icons.calendarToday, selectedIcon: Icons.today, outline: null },
                { label: qsTr("Backlog"), icon: "", selectedIcon: Icons.inbox, outline: inboxOutline }
            ]

            delegate: NavigationDestination {
                required property var modelData
                required property int index

                Layout.fillWidth: true
                Layout.fillHeight: true
                objectName: "destination" + index
                label: modelData.label
                chord: "Ctrl+" + (index + 1)
                // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
                // unqualified (6.5 brings ComponentBehavior).
                glyph: bar.currentIndex === index ? modelData.selectedIcon : modelData.icon // qmllint disable unqualified
                outlineIcon: bar.currentIndex === index ? null : modelData.outline // qmllint disable unqualified
                selected: bar.currentIndex === index // qmllint disable unqualified
                onClicked: bar.selected(index) // qmllint disable unqualified
            }
        }
    }
}
