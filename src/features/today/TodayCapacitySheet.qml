import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Today

// Today's available time (an override of the weekly pattern for today only) and whether anything
// unplanned came up.
BottomSheet {
    id: sheet

    property alias providers: capacity.providers
    readonly property alias controller: capacity

    objectName: "capacitySheet"
    onAboutToShow: capacity.start()
    onClosed: capacity.stop()

    TodayCapacityController {
        id: capacity
        onFinished: sheet.close()
    }

    AppText {
        width: parent.width
        text: qsTr("Available for tasks today")
        wrapMode: Text.Wrap
        font.pixelSize: Theme.titleMediumSize
        font.weight: Theme.fontWeightBold
    }

    AppText {
        width: parent.width
        text: qsTr("Applies to today only. The weekly pattern stays as it is.")
        wrapMode: Text.Wrap
        font.pixelSize: Theme.bodySmallSize
        color: Theme.onSurfaceVariant
    }

    MinutesStepper {
        objectName: "availableStepper"
        width: parent.width
        value: capacity.minutes
        upperBound: capacity.maximumMinutes
        onValueStepped: minutes => capacity.minutes = minutes
    }

    AppText {
        objectName: "sumLine"
        width: parent.width
        visible: capacity.sumLine !== ""
        text: capacity.sumLine
        wrapMode: Text.Wrap
        font.pixelSize: Theme.bodySmallSize
        color: Theme.onSurfaceVariant
    }

    M3Button {
        objectName: "useForToday"
        width: parent.width
        text: qsTr("Use for today")
        onClicked: capacity.useForToday()
    }

    M3Button {
        objectName: "backToWeekly"
        variant: "text"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Back to the weekly pattern")
        onClicked: capacity.backToWeeklyPattern()
    }

    Rectangle {
        width: parent.width
        height: Theme.dividerThickness
        color: Theme.divider
    }

    UnplannedTimeRow {
        width: parent.width
        controller: capacity
    }
}
