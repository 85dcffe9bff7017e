import QtQuick
import QtQuick.Templates as T
import Tavrel.Theme
import Tavrel.Controls

// The streak (or, without one, the level) with a flame, a leaf, or a beach umbrella during the
// holiday pause. Hidden while the layer is off and while there is neither streak nor points.
// Clicking is the screen's cue to open the progress sheet.
T.AbstractButton {
    id: chip

    property bool gamificationEnabled: true
    property int streak: 0
    property int totalPoints: 0
    property bool holiday: false
    readonly property var shown: ControlRules.streakChip(gamificationEnabled, streak, totalPoints, holiday)
    readonly property var icons: ({ holiday: Icons.beachAccess, flame: Icons.localFireDepartment, leaf: Icons.eco })

    visible: shown.visible
    implicitHeight: 36
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: 12
    rightPadding: 14
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Your progress")

    contentItem: Row {
        spacing: 4

        MaterialIcon {
            objectName: "streakIcon"
            icon: chip.icons[chip.shown.icon]
            size: 18
            color: Theme.primary
            anchors.verticalCenter: parent.verticalCenter
        }

        AppText {
            objectName: "streakValue"
            text: chip.shown.value
            font.weight: Theme.fontWeightBold
            color: Theme.primary
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    background: Rectangle {
        radius: height / 2
        color: Theme.primaryContainer
        opacity: chip.pressed ? 0.8 : 1
        border.width: chip.visualFocus ? 2 : 0
        border.color: Theme.primary

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.primary
            opacity: chip.hovered ? Theme.hoverStateOpacity : 0
        }
    }
}
