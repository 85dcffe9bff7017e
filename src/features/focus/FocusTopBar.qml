import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// Back and the title "Focus".
ToolBar {
    id: bar

    signal closeRequested()

    implicitHeight: Theme.topBarHeight
    background: Rectangle { color: Theme.surface }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 4

        IconButton {
            objectName: "focusCloseButton"
            iconCode: Icons.arrowBack
            iconColor: Theme.onSurface
            name: qsTr("Back")
            focusPolicy: Qt.TabFocus
            onClicked: bar.closeRequested()
        }
        TopBarTitle {
            text: qsTr("Focus")
            Layout.fillWidth: true
        }
    }
}
