import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// Back, the title "Done" and the way to the trash.
ToolBar {
    id: bar

    signal closeRequested()
    signal trashRequested()

    implicitHeight: Theme.topBarHeight
    background: Rectangle { color: Theme.surface }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 4

        IconButton {
            objectName: "doneCloseButton"
            iconCode: Icons.arrowBack
            iconColor: Theme.onSurface
            name: qsTr("Back")
            onClicked: bar.closeRequested()
        }
        TopBarTitle {
            text: qsTr("Done")
            Layout.fillWidth: true
        }
        IconButton {
            objectName: "trashButton"
            iconCode: Icons.deleteIcon
            iconColor: Theme.onSurfaceVariant
            name: qsTr("Trash")
            showToolTip: true
            onClicked: bar.trashRequested()
        }
    }
}
