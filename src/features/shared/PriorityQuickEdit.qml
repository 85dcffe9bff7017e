import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

// A compact button with the priority dot and, when set, the level's letter. It opens the priority
// menu and passes its choices on.
T.AbstractButton {
    id: control

    property bool important: false
    property bool urgent: false
    property var level: null
    property real dotSize: 10
    readonly property string levelText: TaskFormat.levelLabel(level)
    readonly property alias menu: menu

    signal importantToggled(bool important)
    signal urgentToggled(bool urgent)
    signal levelChosen(var level)

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(32, dotSize + 16)
    leftPadding: 8
    rightPadding: 8
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.ButtonMenu
    Accessible.name: qsTr("Change priority")
    ToolTip.visible: hovered
    ToolTip.text: qsTr("Change priority")
    ToolTip.delay: 500
    onClicked: menu.popup(control, 0, control.height)

    contentItem: Row {
        spacing: 4

        PriorityDot {
            important: control.important
            urgent: control.urgent
            diameter: control.dotSize
            anchors.verticalCenter: parent.verticalCenter
        }

        AppText {
            visible: control.levelText !== ""
            text: control.levelText
            font.pixelSize: control.dotSize
            font.weight: Theme.fontWeightBold
            color: Theme.onSurfaceVariant
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Rectangle {
        radius: height / 2
        color: Theme.onSurface
        opacity: control.pressed ? Theme.pressedStateOpacity
                                 : (control.hovered || control.visualFocus ? Theme.hoverStateOpacity : 0)
    }

    PriorityMenu {
        id: menu
        objectName: "priorityMenu"
        important: control.important
        urgent: control.urgent
        level: control.level
        onImportantToggled: value => control.importantToggled(value)
        onUrgentToggled: value => control.urgentToggled(value)
        onLevelChosen: value => control.levelChosen(value)
    }
}
