import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// Back, the title "Goals" and the button for a new goal.
ToolBar {
    id: bar

    signal backRequested()
    signal newGoalRequested()

    implicitHeight: Theme.topBarHeight
    background: Rectangle { color: Theme.surface }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 4

        IconButton {
            objectName: "backButton"
            iconCode: Icons.arrowBack
            iconColor: Theme.onSurface
            name: qsTr("Back")
            onClicked: bar.backRequested()
        }
        TopBarTitle {
            text: qsTr("Goals")
            Layout.fillWidth: true
        }
        IconButton {
            objectName: "newGoalButton"
            iconCode: Icons.add
            iconColor: Theme.onSurface
            name: qsTr("New goal")
            showToolTip: true
            onClicked: bar.newGoalRequested()
        }
    }
}
