import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls

// The chips under the search field, scrolling sideways: All, one per active project, Group and,
// while not grouped, Sort by priority. Chips that do not fit are reached by dragging, the mouse
// wheel, the scroll bar or the Tab key.
Flickable {
    id: bar

    property var projects: []
    property string projectFilter
    property bool grouped: false

    signal projectChosen(string projectId)
    signal groupToggled(bool grouped)
    signal priorityOrderRequested()

    implicitHeight: row.implicitHeight
    contentWidth: row.implicitWidth
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    function reveal(chip) {
        const left = chip.x
        const right = chip.x + chip.width + row.rightPadding
        if (left - row.leftPadding < contentX)
            contentX = Math.max(0, left - row.leftPadding)
        else if (right > contentX + width)
            contentX = Math.min(contentWidth - width, right - width)
    }

    // A chip that takes the keyboard focus scrolls into view.
    Connections {
        target: bar.Window.window
        function onActiveFocusItemChanged() {
            const item = bar.Window.activeFocusItem
            if (item && item.parent === row)
                bar.reveal(item)
        }
    }

    ScrollBar.horizontal: ScrollBar {
        objectName: "filterScrollBar"
        policy: ScrollBar.AsNeeded
    }

    // A mouse wheel turns vertically; here it moves the chips sideways.
    WheelHandler {
        target: null
        orientation: Qt.Vertical
        onWheel: event => {
            const room = Math.max(0, bar.contentWidth - bar.width)
            bar.contentX = Math.max(0, Math.min(room, bar.contentX - event.angleDelta.y / 2))
        }
    }

    component IconChip: Chip {
        id: iconChip
        property string iconCode
        contentItem: Row {
            spacing: 6
            MaterialIcon {
                icon: iconChip.iconCode
                size: 18
                color: iconChip.selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                anchors.verticalCenter: parent.verticalCenter
            }
            AppText {
                text: iconChip.text
                font.pixelSize: Theme.chipLabelSize
                font.weight: Theme.chipLabelWeight
                color: iconChip.selected ? Theme.onSecondaryContainer : Theme.onSurface
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    Row {
        id: row
        spacing: 8
        leftPadding: 16
        rightPadding: 16

        Chip {
            objectName: "allChip"
            text: qsTr("All")
            selected: bar.projectFilter === ""
            onClicked: bar.projectChosen("")
        }
        Repeater {
            model: bar.projects
            Chip {
                required property var modelData
                objectName: "projectChip-" + modelData.id
                text: modelData.name
                // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
                // unqualified (6.5 brings ComponentBehavior).
                selected: bar.projectFilter === modelData.id // qmllint disable unqualified
                onClicked: bar.projectChosen(modelData.id) // qmllint disable unqualified
            }
        }
        IconChip {
            objectName: "groupChip"
            text: qsTr("Group")
            iconCode: Icons.segment
            selected: bar.grouped
            onClicked: bar.groupToggled(!bar.grouped)
        }
        IconChip {
            objectName: "priorityOrderChip"
            visible: !bar.grouped
            text: qsTr("Sort by priority")
            iconCode: Icons.sort
            Accessible.role: Accessible.Button
            onClicked: bar.priorityOrderRequested()
        }
    }
}
