import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// Back and the screen's title ("Settings" unless given another).
ToolBar {
    id: bar

    property string title: qsTr("Settings")

    signal backRequested()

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
            text: bar.title
            Layout.fillWidth: true
        }
    }
}
