import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// A month calendar in a dialog. Arrow keys move the chosen day, Page Up/Down the month; Enter or OK
// reports the day, Escape or Cancel nothing. Days outside [from, to] cannot be chosen.
Dialog {
    id: dialog

    property date selected: new Date()
    property date from: new Date(2000, 0, 1)
    property date to: new Date(2100, 0, 1)
    property int month: selected.getMonth()
    property int year: selected.getFullYear()

    signal dateChosen(date day)

    function pick(day) {
        selected = day
        open()
    }

    function inRange(day) {
        return day >= new Date(from.getFullYear(), from.getMonth(), from.getDate())
            && day <= new Date(to.getFullYear(), to.getMonth(), to.getDate())
    }

    function moveBy(days) {
        const next = new Date(selected.getFullYear(), selected.getMonth(), selected.getDate() + days)
        if (inRange(next))
            selected = next
    }

    function moveMonths(months) {
        const next = new Date(selected.getFullYear(), selected.getMonth() + months, 1)
        const last = new Date(next.getFullYear(), next.getMonth() + 1, 0).getDate()
        const day = new Date(next.getFullYear(), next.getMonth(), Math.min(selected.getDate(), last))
        if (inRange(day))
            selected = day
    }

    objectName: "datePickerDialog"
    modal: true
    parent: Overlay.overlay
    anchors.centerIn: parent
    padding: 16
    standardButtons: Dialog.Ok | Dialog.Cancel
    onSelectedChanged: {
        month = selected.getMonth()
        year = selected.getFullYear()
    }
    onOpened: grid.forceActiveFocus()
    onAccepted: dateChosen(selected)

    background: Rectangle {
        radius: Theme.dialogRadius
        color: Theme.surfaceContainerHigh
    }

    ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            IconButton {
                iconCode: Icons.chevronLeft
                name: qsTr("Previous month")
                onClicked: dialog.moveMonths(-1)
            }
            AppText {
                objectName: "monthTitle"
                text: grid.title
                horizontalAlignment: Text.AlignHCenter
                font.weight: Theme.fontWeightBold
                Layout.fillWidth: true
            }
            IconButton {
                iconCode: Icons.chevronRight
                name: qsTr("Next month")
                onClicked: dialog.moveMonths(1)
            }
        }

        DayOfWeekRow {
            locale: grid.locale
            Layout.fillWidth: true
            delegate: AppText {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                color: Theme.onSurfaceVariant
            }
        }

        MonthGrid {
            id: grid
            objectName: "monthGrid"
            month: dialog.month
            year: dialog.year
            locale: Qt.locale(Qt.uiLanguage)
            focus: true
            Layout.fillWidth: true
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
            onClicked: day => {
                if (dialog.inRange(day))
                    dialog.selected = day
            }
            delegate: Rectangle {
                required property var model
                readonly property bool chosen: model.day === dialog.selected.getDate()
                                               && model.month === dialog.selected.getMonth()
                                               && model.year === dialog.selected.getFullYear()
                implicitWidth: 40
                implicitHeight: 40
                radius: 20
                color: chosen ? Theme.primary : "transparent"
                opacity: model.month === grid.month && dialog.inRange(model.date) ? 1 : 0.35
                border.width: model.today && !chosen ? 1 : 0
                border.color: Theme.primary

                AppText {
                    anchors.centerIn: parent
                    text: parent.model.day
                    color: parent.chosen ? Theme.onPrimary : Theme.onSurface
                }
            }
        }
    }
}
