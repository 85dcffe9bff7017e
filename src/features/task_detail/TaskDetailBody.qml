import QtQuick
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.TaskDetail

// Every field of the task, top to bottom. Places of the AI controls (estimate, assist, dictation)
// stay empty here; they arrive with the AI features.
ColumnLayout {
    id: body

    required property TaskDetailController controller
    readonly property alias textFields: textFields

    spacing: 20

    DetailTextFields {
        id: textFields
        Layout.fillWidth: true
        onTitleEdited: text => body.controller.editTitle(text)
        onNoteEdited: text => body.controller.editNote(text)
        onEditingEnded: body.controller.saveText()
    }

    DraftCard {
        objectName: "draftCard"
        visible: body.controller.draft.trim() !== ""
        draft: body.controller.draft
        Layout.fillWidth: true
        onDiscardRequested: body.controller.discardDraft()
        onIntoNoteRequested: body.controller.moveDraftIntoNote()
    }

    Row {
        spacing: 8
        Chip {
            objectName: "importantChip"
            text: qsTr("Important")
            selected: body.controller.important
            onClicked: body.controller.setImportant(!body.controller.important)
        }
        Chip {
            objectName: "urgentChip"
            text: qsTr("Urgent")
            selected: body.controller.urgent
            onClicked: body.controller.setUrgent(!body.controller.urgent)
        }
    }

    PriorityLevelPicker {
        Layout.fillWidth: true
        level: body.controller.priorityLevel
        onLevelChosen: level => body.controller.setPriorityLevel(level)
    }

    DurationPicker {
        Layout.fillWidth: true
        minutes: body.controller.estimatedMinutes
        onMinutesChosen: minutes => body.controller.setEstimatedMinutes(minutes)
    }

    ChoiceField {
        objectName: "projectField"
        Layout.fillWidth: true
        label: qsTr("Project")
        choices: body.controller.projectChoices
        currentId: body.controller.projectId
        onChosen: id => body.controller.setProjectId(id)
    }

    ChoiceField {
        objectName: "goalField"
        visible: body.controller.goalFieldVisible
        Layout.fillWidth: true
        label: qsTr("Goal")
        choices: body.controller.goalChoices
        currentId: body.controller.goalId
        onChosen: id => body.controller.setGoalId(id)
    }

    DueDateField {
        hasDueDate: body.controller.hasDueDate
        dueDateText: body.controller.dueDateText
        pickerDate: body.controller.pickerDate
        firstDate: body.controller.firstPickableDate
        lastDate: body.controller.lastPickableDate
        onDateChosen: day => body.controller.setDueDate(day)
        onCleared: body.controller.clearDueDate()
    }

    RecurrenceField {
        Layout.fillWidth: true
        rule: body.controller.recurrence
        interval: body.controller.recurrenceInterval
        onRuleChosen: (rule, interval) => body.controller.setRecurrence(rule, interval)
    }

    SubtaskSection {
        Layout.fillWidth: true
        steps: body.controller.steps
        onAddRequested: title => body.controller.addStep(title)
        onToggleRequested: (id, done) => body.controller.setStepDone(id, done)
        onRenameRequested: (id, title) => body.controller.renameStep(id, title)
        onDeleteRequested: id => body.controller.deleteStep(id)
        onMoveRequested: (id, above, below) => body.controller.moveStep(id, above, below)
    }

    TaskHistory {
        Layout.fillWidth: true
        taskId: body.controller.taskId
    }
}
