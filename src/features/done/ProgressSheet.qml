import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Data
import Tavrel.Controls
import Tavrel.Done

// Streak, level and points, and what earns points. Opened from the streak chip.
BottomSheet {
    id: sheet

    readonly property alias controller: controller

    ProgressController {
        id: controller
        providers: Providers
    }

    component Heading: AppText {
        width: parent ? parent.width : 0
        wrapMode: Text.WordWrap
        font.pixelSize: Theme.titleMediumSize
        font.weight: Theme.fontWeightBold
    }

    component SmallLine: AppText {
        width: parent ? parent.width : 0
        wrapMode: Text.WordWrap
        font.pixelSize: Theme.bodySmallSize
        color: Theme.onSurfaceVariant
    }

    component Rule: Row {
        id: rule
        property string text
        width: parent ? parent.width : 0
        spacing: 10

        Rectangle {
            width: 6
            height: 6
            radius: 3
            color: Theme.outline
            y: ruleText.font.pixelSize * 0.6
        }
        AppText {
            id: ruleText
            width: rule.width - 16
            text: rule.text
            wrapMode: Text.WordWrap
        }
    }

    Heading {
        text: qsTr("Your progress")
        font.pixelSize: Theme.titleLargeSize
    }

    Column {
        objectName: "progressDetails"
        width: parent.width
        spacing: 10
        visible: controller.hasProgress

        AppText {
            objectName: "streakText"
            width: parent.width
            text: controller.streakText
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.headlineSmallSize
            font.weight: Theme.fontWeightBold
        }
        SmallLine {
            objectName: "keepGoingText"
            visible: controller.todayOpen
            text: qsTr("Finish today to keep the streak going.")
        }
        RowLayout {
            width: parent.width
            AppText {
                objectName: "levelText"
                Layout.fillWidth: true
                text: controller.levelText
                font.weight: Theme.fontWeightSemiBold
            }
            AppText {
                objectName: "pointsText"
                text: controller.pointsText
                font.weight: Theme.fontWeightSemiBold
            }
        }
        Rectangle {
            objectName: "levelTrack"
            width: parent.width
            height: 8
            radius: 4
            color: Theme.surfaceContainerHighest

            Rectangle {
                objectName: "levelFill"
                width: parent.width * controller.levelProgress
                height: parent.height
                radius: 4
                color: Theme.primary
            }
        }
        SmallLine {
            objectName: "toGoText"
            text: controller.toGoText
        }
        AppText {
            objectName: "dayGoalsText"
            width: parent.width
            text: controller.dayGoalsText
            wrapMode: Text.WordWrap
        }
    }

    AppText {
        objectName: "firstDayText"
        width: parent.width
        visible: !controller.hasProgress
        text: qsTr("Once you finish your first day, your progress shows up here.")
        wrapMode: Text.WordWrap
        color: Theme.onSurfaceVariant
    }

    Heading {
        topPadding: 8
        text: qsTr("What earns points")
    }
    Rule { text: qsTr("Finish the start task first: +10") }
    Rule { text: qsTr("Complete the day you set yourself: +20") }
    Rule { text: qsTr("Important tasks count more than small ones") }
    Rule { text: qsTr("Nothing is ever deducted.") }
}
