import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// A month calendar between `minimumDate` and `maximumDate`. OK reports the selected day; Cancel,
// Escape or a press outside leave the due date as it was.
Dialog {
    id: dialog

    property date minimumDate
    property date maximumDate
    property date selected: new Date()
    property int shownYear: selected.getFullYear()
    property int shownMonth: selected.getMonth()

    signal picked(date date)

    function openAt(date) {
        const today = new Date()
        selected = date ? date : new Date(today.getFullYear(), today.getMonth(), today.getDate())
        shownYear = selected.getFullYear()
        shownMonth = selected.getMonth()
        open()
    }

    function stepMonth(delta) {
        const next = new Date(shownYear, shownMonth + delta, 1)
        shownYear = next.getFullYear()
        shownMonth = next.getMonth()
    }

    // Arrows move the day, Page Up/Down the month, Enter confirms.
    function moveSelection(days) {
        const next = new Date(selected.getFullYear(), selected.getMonth(), selected.getDate() + days)
        if (!selectable(next))
            return
        selected = next
        shownYear = next.getFullYear()
        shownMonth = next.getMonth()
    }

    function selectable(date) {
        const day = new Date(date.getFullYear(), date.getMonth(), date.getDate())
        return day >= minimumDate && day <= maximumDate
    }

    objectName: "dueDatePicker"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    standardButtons: Dialog.Ok | Dialog.Cancel
    onAccepted: picked(selected)

    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.surfaceContainerHigh
    }

    contentItem: ColumnLayout {
        spacing: 8
        focus: true
        Keys.onPressed: event => {
            const steps = { [Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -7, [Qt.Key_Down]: 7 }
            if (event.key in steps)
                dialog.moveSelection(steps[event.key])
            else if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown)
                dialog.stepMonth(event.key === Qt.Key_PageUp ? -1 : 1)
            else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                dialog.accept()
            else
                return
            event.accepted = true
        }

        RowLayout {
            Layout.fillWidth: true

            IconButton {
                objectName: "previousMonth"
                iconCode: Icons.chevronLeft
                name: qsTr("Previous month")
                enabled: new Date(dialog.shownYear, dialog.shownMonth, 1) > dialog.minimumDate
                onClicked: dialog.stepMonth(-1)
            }

            AppText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: grid.locale.standaloneMonthName(dialog.shownMonth) + " " + dialog.shownYear
                font.weight: Theme.fontWeightSemiBold
            }

            IconButton {
                objectName: "nextMonth"
                iconCode: Icons.chevronRight
                name: qsTr("Next month")
                enabled: new Date(dialog.shownYear, dialog.shownMonth + 1, 1) <= dialog.maximumDate
                onClicked: dialog.stepMonth(1)
            }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            locale: grid.locale
            delegate: AppText {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                color: Theme.onSurfaceVariant
                font.pixelSize: Theme.bodySmallSize
            }
        }

        MonthGrid {
            id: grid
            Layout.fillWidth: true
            month: dialog.shownMonth
            year: dialog.shownYear
            locale: Qt.locale(Qt.uiLanguage)

            delegate: DueDateCell {
                selectedDate: dialog.selected
                shownMonth: grid.month
                selectable: dialog.selectable(date)
                onChosen: dialog.selected = date
            }
        }
    }
}
