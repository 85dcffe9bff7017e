import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Today

// Date, status line and capacity line on the left; streak, duel, focus, done, sync and settings
// on the right.
Rectangle {
    id: bar

    required property TodayController controller

    signal capacityClicked()
    signal progressRequested()
    signal duelRequested()
    signal focusRequested()
    signal doneRequested()
    signal settingsRequested()

    implicitHeight: Math.max(Theme.topBarHeight, titles.implicitHeight + 16)
    color: Theme.surface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 4
        spacing: 0

        ColumnLayout {
            id: titles
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 1

            AppText {
                id: dateLine
                objectName: "todayDate"
                Layout.fillWidth: true
                // The long date while it fits beside the buttons, else the short names.
                text: longDate.advanceWidth <= width ? bar.controller.dateText : bar.controller.compactDateText
                elide: Text.ElideRight
                font.pixelSize: 18
                font.weight: Theme.topBarTitleWeight
                font.letterSpacing: Theme.topBarTitleLetterSpacing

                TextMetrics {
                    id: longDate
                    font: dateLine.font
                    text: bar.controller.dateText
                }
            }

            AppText {
                objectName: "todayStatus"
                Layout.fillWidth: true
                visible: bar.controller.loaded
                text: bar.controller.statusText
                elide: Text.ElideRight
                font.pixelSize: Theme.bodySmallSize
                color: Theme.onSurfaceVariant
            }

            AppText {
                objectName: "todayCapacity"
                Layout.fillWidth: true
                visible: bar.controller.loaded && bar.controller.capacityVisible
                text: bar.controller.capacityText
                elide: Text.ElideRight
                font.pixelSize: Theme.bodySmallSize
                font.underline: capacityMouse.containsMouse
                color: bar.controller.capacityOver ? Theme.error : Theme.onSurfaceVariant
                Accessible.role: Accessible.Button
                Accessible.name: text

                MouseArea {
                    id: capacityMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: bar.capacityClicked()
                }
            }
        }

        StreakChip {
            gamificationEnabled: bar.controller.gamificationEnabled
            streak: bar.controller.streak
            totalPoints: bar.controller.totalPoints
            holiday: bar.controller.holiday
            onClicked: bar.progressRequested()
        }

        IconButton {
            objectName: "duelButton"
            visible: bar.controller.duelVisible
            iconCode: Icons.compareArrows
            name: qsTr("Where to start?")
            showToolTip: true
            onClicked: bar.duelRequested()
        }

        IconButton {
            objectName: "focusButton"
            iconCode: Icons.playArrow
            name: qsTr("Focus")
            showToolTip: true
            onClicked: bar.focusRequested()
        }

        IconButton {
            objectName: "doneButton"
            iconCode: Icons.checklist
            name: qsTr("Done")
            showToolTip: true
            onClicked: bar.doneRequested()
        }

        IconButton {
            objectName: "syncButton"
            visible: bar.controller.syncVisible
            busy: bar.controller.syncing
            iconCode: Icons.sync
            name: qsTr("Sync now")
            showToolTip: true
            onClicked: bar.controller.syncNow()
        }

        IconButton {
            objectName: "settingsButton"
            iconCode: Icons.settings
            name: qsTr("Settings")
            showToolTip: true
            chord: "Ctrl+,"
            onClicked: bar.settingsRequested()
        }
    }
}
