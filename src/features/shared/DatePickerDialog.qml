import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// A month calendar in a dialog. Arrow keys move the chosen day, Page Up/Down the month; Enter or OK
// reports the day, Escape, Cancel or a press outside nothing. Days outside [from, to] cannot be
// chosen.
Dialog {
    id: dialog

    property date selected: new Date()
    property date from: new Date(2000, 0, 1)
    property date to: new Date(2100, 0, 1)
    property int month: selected.getMonth()
    property int year: selected.getFullYear()
    // Off: the month arrows and Page Up/Down carry the chosen day a month on, and the calendar shows
    // the chosen day's month. On: they only turn the page (the arrows stop at the range's ends) and
    // a click on a neighbouring month's day leaves the page where it is.
    property bool pagesMonths: false
    // The quick capture's lighter calendar: today in bold rather than ringed, the neighbouring
    // months' days in the outline colour, a semi-bold month and small weekday names.
    property bool plainDays: false

    signal dateChosen(date day)

    // Opens on `day`, or on today when there is none.
    function pick(day) {
        const today = new Date()
        selected = day ? day : new Date(today.getFullYear(), today.getMonth(), today.getDate())
        showMonthOf(selected)
        open()
    }

    function showMonthOf(day) {
        month = day.getMonth()
        year = day.getFullYear()
    }

    function inRange(day) {
        const start = new Date(day.getFullYear(), day.getMonth(), day.getDate())
        return start >= new Date(from.getFullYear(), from.getMonth(), from.getDate())
            && start <= new Date(to.getFullYear(), to.getMonth(), to.getDate())
    }

    // Chooses `day` when it lies in the range, and shows its month.
    function choose(day) {
        if (!inRange(day))
            return
        selected = day
        showMonthOf(day)
    }

    function moveBy(days) {
        choose(new Date(selected.getFullYear(), selected.getMonth(), selected.getDate() + days))
    }

    function moveMonths(months) {
        if (pagesMonths) {
            showMonthOf(new Date(year, month + months, 1))
            return
        }
        // The same day of the month, or the month's last when it is shorter.
        const first = new Date(selected.getFullYear(), selected.getMonth() + months, 1)
        const last = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate()
        choose(new Date(first.getFullYear(), first.getMonth(), Math.min(selected.getDate(), last)))
    }

    objectName: "datePickerDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 16
    onSelectedChanged: {
        if (!pagesMonths)
            showMonthOf(selected)
    }
    onAccepted: dateChosen(new Date(selected.getFullYear(), selected.getMonth(), selected.getDate()))

    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.surfaceContainerHigh
    }

    footer: DialogButtons {
        standardButtons: Dialog.Ok | Dialog.Cancel
    }

    ColumnLayout {
        spacing: 8
        focus: true
        Keys.onPressed: event => {
            const steps = { [Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -7, [Qt.Key_Down]: 7 }
            if (event.key in steps)
                dialog.moveBy(steps[event.key])
            else if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown)
                dialog.moveMonths(event.key === Qt.Key_PageUp ? -1 : 1)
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
                enabled: !dialog.pagesMonths || new Date(dialog.year, dialog.month, 1) > dialog.from
                onClicked: dialog.moveMonths(-1)
            }

            AppText {
                objectName: "monthTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: grid.title
                font.weight: dialog.plainDays ? Theme.fontWeightSemiBold : Theme.fontWeightBold
            }

            IconButton {
                objectName: "nextMonth"
                iconCode: Icons.chevronRight
                name: qsTr("Next month")
                enabled: !dialog.pagesMonths || new Date(dialog.year, dialog.month + 1, 1) <= dialog.to
                onClicked: dialog.moveMonths(1)
            }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            // Qt 6.4's type descriptions lack QLocale, so qmllint cannot follow a locale property.
            locale: grid.locale // qmllint disable type
            // The delegates reach the dialog by id, which Qt 6.4's qmllint takes for unqualified
            // access (it learns of ids outside a component only with 6.5's ComponentBehavior).
            // qmllint disable unqualified
            delegate: AppText {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                color: Theme.onSurfaceVariant
                font.pixelSize: dialog.plainDays ? Theme.bodySmallSize : Theme.bodyMediumSize
            }
            // qmllint enable unqualified
        }

        MonthGrid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
            month: dialog.month
            year: dialog.year
            locale: Qt.locale(Qt.uiLanguage) // qmllint disable type
            onClicked: day => {
                if (dialog.inRange(day))
                    dialog.selected = day
            }

            // qmllint disable unqualified
            delegate: Rectangle {
                id: cell

                required property date date
                required property int day
                required property int month
                required property int year
                required property bool today
                readonly property bool chosen: day === dialog.selected.getDate()
                                               && month === dialog.selected.getMonth()
                                               && year === dialog.selected.getFullYear()
                readonly property bool shown: month === grid.month

                implicitWidth: 40
                implicitHeight: 40
                radius: dialog.plainDays ? width / 2 : 20
                color: chosen ? Theme.primary : "transparent"
                opacity: dialog.plainDays ? (dialog.inRange(date) ? 1 : Theme.disabledContentOpacity)
                                          : (shown && dialog.inRange(date) ? 1 : 0.35)
                border.width: today && !chosen && !dialog.plainDays ? 1 : 0
                border.color: Theme.primary

                AppText {
                    anchors.centerIn: parent
                    text: cell.day
                    color: cell.chosen ? Theme.onPrimary
                                       : (cell.shown || !dialog.plainDays ? Theme.onSurface : Theme.outline)
                    font.weight: dialog.plainDays && cell.today ? Theme.fontWeightBold : Theme.fontWeightMedium
                }
            }
            // qmllint enable unqualified
        }
    }
}
