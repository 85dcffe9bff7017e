import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls

// The due date as an outlined button that opens the date picker, and a clear button while set.
RowLayout {
    id: field

    property bool hasDueDate: false
    property string dueDateText
    property date pickerDate: new Date()
    property date firstDate
    property date lastDate
    readonly property alias picker: picker

    signal dateChosen(date day)
    signal cleared()

    spacing: 4

    M3Button {
        objectName: "dueDateButton"
        variant: "outlined"
        iconCode: Icons.calendarToday
        text: field.hasDueDate ? field.dueDateText : qsTr("Due date")
        onClicked: {
            picker.from = field.firstDate
            picker.to = field.lastDate
            picker.pick(field.pickerDate)
        }
    }

    IconButton {
        objectName: "clearDueDateButton"
        visible: field.hasDueDate
        iconCode: Icons.clear
        name: qsTr("Remove due date")
        showToolTip: true
        onClicked: field.cleared()
    }

    DatePickerDialog {
        id: picker
        onDateChosen: day => field.dateChosen(day)
    }
}
