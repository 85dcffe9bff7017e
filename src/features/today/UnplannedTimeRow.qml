import QtQuick
import QtQuick.Controls
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Today

// Whether something unplanned came up today, and roughly how much task time it cost.
Column {
    id: unplanned

    required property TodayCapacityController controller
    readonly property bool loadWithCost: controller.load === "some" || controller.load === "much"

    spacing: 10

    AppText {
        width: parent.width
        text: qsTr("Did anything come up today?")
        wrapMode: Text.Wrap
        font.weight: Theme.fontWeightSemiBold
    }

    ChoiceChips {
        objectName: "loadChips"
        width: parent.width
        current: unplanned.controller.load === "" ? null : unplanned.controller.load
        choices: [
            { label: qsTr("No"), value: "none" },
            { label: qsTr("Some"), value: "some" },
            { label: qsTr("A lot"), value: "much" }
        ]
        onChosen: value => unplanned.controller.chooseLoad(value)
    }

    AppText {
        width: parent.width
        visible: unplanned.loadWithCost
        text: qsTr("Roughly how much task time did that cost? (optional)")
        wrapMode: Text.Wrap
        font.pixelSize: Theme.bodySmallSize
        color: Theme.onSurfaceVariant
    }

    DurationChipsRow {
        objectName: "unplannedMinutes"
        width: parent.width
        visible: unplanned.loadWithCost
        minutes: unplanned.controller.unplannedMinutes
        onMinutesChosen: value => unplanned.controller.unplannedMinutes = value
    }

    M3Button {
        objectName: "noteIt"
        variant: "text"
        text: qsTr("Note it")
        enabled: unplanned.controller.load !== ""
        onClicked: unplanned.controller.noteUnplanned()
    }
}
