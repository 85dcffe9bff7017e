import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls

// The priority choices of a task: the two flags, a divider, the levels A to D. Choosing a flag flips
// it; choosing the level already set removes it. The signals carry the new values; the task itself
// changes through the repository. Opened under the quick edit, and as the "Priority" submenu of a
// row's context menu.
AppMenu {
    id: menu

    property bool important: false
    property bool urgent: false
    property var level: null

    signal importantToggled(bool important)
    signal urgentToggled(bool urgent)
    signal levelChosen(var level)

    title: qsTr("Priority")

    background: Rectangle {
        implicitWidth: 200
        radius: 4
        color: Theme.surfaceContainer
        border.color: Theme.outlineVariant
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
        property var current: null
        signal chosen(var level)
        objectName: "level" + text
        text: TaskFormat.levelLabel(levelItem.value)
        checkable: true
        checked: levelItem.current === levelItem.value
        onTriggered: {
            levelItem.chosen(ControlRules.toggled(levelItem.current, levelItem.value))
            levelItem.checked = Qt.binding(() => levelItem.current === levelItem.value)
        }
    }

    FlagItem {
        objectName: "importantItem"
        text: qsTr("Important")
        flag: menu.important
        onTriggered: menu.importantToggled(!menu.important)
    }
    FlagItem {
        objectName: "urgentItem"
        text: qsTr("Urgent")
        flag: menu.urgent
        onTriggered: menu.urgentToggled(!menu.urgent)
    }
    MenuSeparator {}
    LevelItem { value: 1; current: menu.level; onChosen: level => menu.levelChosen(level) }
    LevelItem { value: 2; current: menu.level; onChosen: level => menu.levelChosen(level) }
    LevelItem { value: 3; current: menu.level; onChosen: level => menu.levelChosen(level) }
    LevelItem { value: 4; current: menu.level; onChosen: level => menu.levelChosen(level) }
}
