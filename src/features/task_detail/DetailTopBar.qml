import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// The task page's bar: back (close, for the pane beside the lists), the title "Task" and, while the
// task exists, the delete action.
ToolBar {
    id: bar

    property bool showActions: false
    property bool inPane: false

    signal backRequested()
    signal deleteRequested()

    implicitHeight: Theme.topBarHeight
    background: Rectangle { color: Theme.surface }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 4

        IconButton {
            objectName: "backButton"
            iconCode: bar.inPane ? Icons.close : Icons.arrowBack
            iconColor: Theme.onSurface
            name: bar.inPane ? qsTr("Close") : qsTr("Back")
            onClicked: bar.backRequested()
        }
        TopBarTitle {
            text: qsTr("Task")
            Layout.fillWidth: true
        }
        IconButton {
            objectName: "deleteButton"
            visible: bar.showActions
            iconCode: Icons.deleteIcon
            name: qsTr("Delete")
            showToolTip: true
            onClicked: bar.deleteRequested()
        }
    }
}
