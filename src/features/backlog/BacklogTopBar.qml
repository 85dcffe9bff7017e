import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// The backlog's title and its actions: sorting, rapid sort, priority colours, goals, new project.
ToolBar {
    id: bar

    property string sort: "manual"

    signal sortChosen(string sort)
    signal triageRequested()
    signal legendRequested()
    signal goalsRequested()
    signal newProjectRequested()

    implicitHeight: Theme.topBarHeight
    background: Rectangle { color: Theme.surface }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 4
        spacing: 0

        TopBarTitle {
            text: qsTr("Backlog")
            Layout.fillWidth: true
        }
        IconButton {
            id: sortButton
            objectName: "sortButton"
            iconCode: Icons.sort
            name: qsTr("Sorting")
            showToolTip: true
            onClicked: sortMenu.popup(sortButton, 0, sortButton.height)
        }
        IconButton {
            objectName: "triageButton"
            iconCode: Icons.bolt
            name: qsTr("Rapid sort")
            showToolTip: true
            onClicked: bar.triageRequested()
        }
        IconButton {
            objectName: "legendButton"
            iconCode: Icons.palette
            name: qsTr("Priority colors")
            showToolTip: true
            onClicked: bar.legendRequested()
        }
        IconButton {
            objectName: "goalsButton"
            iconCode: Icons.flag
            name: qsTr("Goals")
            showToolTip: true
            onClicked: bar.goalsRequested()
        }
        IconButton {
            objectName: "newProjectButton"
            iconCode: Icons.createNewFolder
            name: qsTr("New project")
            showToolTip: true
            onClicked: bar.newProjectRequested()
        }
    }

    component SortItem: MenuItem {
        required property string value
        checkable: true
        // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
        // unqualified (6.5 brings ComponentBehavior).
        checked: bar.sort === value // qmllint disable unqualified
        onTriggered: {
            bar.sortChosen(value) // qmllint disable unqualified
            checked = Qt.binding(() => bar.sort === value)
        }
    }

    AppMenu {
        id: sortMenu
        objectName: "sortMenu"

        SortItem { value: "manual"; text: qsTr("My order") }
        SortItem { value: "priority"; text: qsTr("Priority (A/B/C/D)") }
        SortItem { value: "newest"; text: qsTr("Newest first") }
    }
}
