import QtQuick
import Tavrel.Controls
import QtQuick.Layouts

// The planner's two destinations, Today and Backlog, for the bottom bar and the rail alike: placed
// into the layout that holds them, a row in the bar, a column in the rail.
Repeater {
    id: destinations

    property int currentIndex: 0
    // In the rail each destination has its own height; in the bar it fills the bar's.
    property bool vertical: false
    signal selected(int index)

    Component {
        id: inboxOutline
        InboxOutlineIcon {}
    }

    model: [
        { label: qsTr("Today"), icon: Icons.calendarToday, selectedIcon: Icons.today, outline: null },
        { label: qsTr("Backlog"), icon: "", selectedIcon: Icons.inbox, outline: inboxOutline }
    ]

    delegate: NavigationDestination {
        required property var modelData
        required property int index

        Layout.fillWidth: true
        Layout.fillHeight: !destinations.vertical // qmllint disable unqualified
        Layout.preferredHeight: destinations.vertical ? 72 : -1 // qmllint disable unqualified
        objectName: (destinations.vertical ? "railDestination" : "destination") + index // qmllint disable unqualified
        label: modelData.label
        chord: "Ctrl+" + (index + 1)
        // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
        // unqualified (6.5 brings ComponentBehavior).
        glyph: destinations.currentIndex === index ? modelData.selectedIcon : modelData.icon // qmllint disable unqualified
        outlineIcon: destinations.currentIndex === index ? null : modelData.outline // qmllint disable unqualified
        selected: destinations.currentIndex === index // qmllint disable unqualified
        onClicked: destinations.selected(index) // qmllint disable unqualified
    }
}
