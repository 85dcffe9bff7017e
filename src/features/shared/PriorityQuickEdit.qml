import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

// A compact button with the priority dot and, when set, the level's letter. It opens a menu that
// flips the two flags or sets the level; choosing the level already set removes it. The signals carry
// the new values; the task itself changes through the repository.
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

    // The marks follow the task again after a choice; a checkable item would otherwise keep its own.
    component FlagItem: MenuItem {
        id: flagItem
        required property bool flag
        checkable: true
        checked: flagItem.flag
        onTriggered: flagItem.checked = Qt.binding(() => flagItem.flag)
    }

    component LevelItem: MenuItem {
        id: levelItem
        required property int value
        text: TaskFormat.levelLabel(levelItem.value)
        checkable: true
        // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
        // unqualified (6.5 brings ComponentBehavior).
        checked: control.level === levelItem.value // qmllint disable unqualified
        onTriggered: {
            control.levelChosen(ControlRules.toggled(control.level, levelItem.value)) // qmllint disable unqualified
            levelItem.checked = Qt.binding(() => control.level === levelItem.value)
        }
    }

    AppMenu {
        id: menu
        objectName: "priorityMenu"

        background: Rectangle {
            implicitWidth: 200
            radius: 4
            color: Theme.surfaceContainer
            border.color: Theme.outlineVariant
        }

        FlagItem {
            text: qsTr("Important")
            flag: control.important
            onTriggered: control.importantToggled(!control.important)
        }
        FlagItem {
            text: qsTr("Urgent")
            flag: control.urgent
            onTriggered: control.urgentToggled(!control.urgent)
        }
        MenuSeparator {}
        LevelItem { value: 1 }
        LevelItem { value: 2 }
        LevelItem { value: 3 }
        LevelItem { value: 4 }
    }
}
