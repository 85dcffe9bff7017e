import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Capture

// The collapsible details of a new task: flags, duration, note, project and due date.
Column {
    id: details

    required property QuickCaptureController controller
    readonly property alias datePicker: datePicker

    spacing: 12

    Row {
        spacing: 8

        Chip {
            objectName: "importantChip"
            text: qsTr("Important")
            selected: details.controller.important
            onClicked: details.controller.important = !details.controller.important
        }

        Chip {
            objectName: "urgentChip"
            text: qsTr("Urgent")
            selected: details.controller.urgent
            onClicked: details.controller.urgent = !details.controller.urgent
        }
    }

    // The duration estimate button of the AI stands at this row's end once it exists.
    DurationChipsRow {
        objectName: "captureDuration"
        width: parent.width
        minutes: details.controller.estimatedMinutes
        onMinutesChosen: value => details.controller.estimatedMinutes = value
    }

    CaptureNoteField {
        objectName: "captureNote"
        width: parent.width
        label: qsTr("Note")
        text: details.controller.note
        onEdited: value => details.controller.note = value
    }

    RowLayout {
        width: parent.width
        spacing: 8

        ComboBox {
            id: projectBox
            objectName: "projectBox"
            Layout.fillWidth: true
            Layout.minimumWidth: 120
            model: details.controller.projects
            textRole: "name"
            valueRole: "projectId"
            currentIndex: details.controller.projects.rowOf(details.controller.projectId)
            Accessible.name: qsTr("Project")
            onActivated: index => details.controller.projectId = valueAt(index)
        }

        M3Button {
            objectName: "dueButton"
            variant: "outlined"
            iconCode: Icons.calendarToday
            text: details.controller.dueDateText !== "" ? details.controller.dueDateText : qsTr("Due date")
            onClicked: datePicker.pick(details.controller.dueDate)
        }

        IconButton {
            objectName: "clearDue"
            visible: details.controller.dueDate !== null
            iconCode: Icons.clear
            name: qsTr("Due date")
            showToolTip: true
            onClicked: details.controller.dueDate = null
        }
    }

    DatePickerDialog {
        id: datePicker
        objectName: "dueDatePicker"
        padding: 24
        pagesMonths: true
        plainDays: true
        // Qt 6.4's qmllint does not know QDate, which QML reads as a date.
        from: details.controller.minimumDate // qmllint disable type
        to: details.controller.maximumDate // qmllint disable type
        onDateChosen: day => details.controller.dueDate = day
    }
}
