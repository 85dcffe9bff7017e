import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Data
import Tavrel.Goals

// The user's goals with what feeds them. Goals give context only: they change no priority and pull
// nothing into the day. Opened from the backlog; Back or Escape ask to close it.
Page {
    id: screen

    readonly property alias controller: controller
    readonly property alias newGoalDialog: goalDialog
    readonly property alias assignmentSheet: sheet

    // Asks whoever shows the screen to close it.
    signal closeRequested()

    objectName: "goalsScreen"
    focus: true
    background: Rectangle { color: Theme.surface }
    Keys.onEscapePressed: closeRequested()

    GoalsController {
        id: controller
        providers: Providers
        onFailed: message => SnackBar.showFailure(message)
    }

    header: GoalsTopBar {
        onBackRequested: screen.closeRequested()
        onNewGoalRequested: goalDialog.open()
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: controller.loading
        running: visible
    }

    AppText {
        objectName: "loadError"
        anchors.fill: parent
        anchors.margins: 24
        visible: !controller.loading && controller.errorText !== ""
        text: controller.errorText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    EmptyState {
        objectName: "emptyState"
        anchors.fill: parent
        visible: !controller.loading && controller.errorText === "" && controller.goals.count === 0
        title: qsTr("No goals yet")
        message: qsTr("A goal says what the work is for. Entirely optional — tavrel works without one.")
    }

    ListView {
        id: list
        objectName: "goalList"
        anchors.fill: parent
        visible: !controller.loading && controller.goals.count > 0
        clip: true
        model: controller.goals
        ScrollBar.vertical: ScrollBar {}

        header: AppText {
            objectName: "goalsNote"
            // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
            // unqualified (6.5 brings ComponentBehavior).
            width: list.width // qmllint disable unqualified
            padding: 16
            bottomPadding: 8
            text: qsTr("Goals give context. They change no priority and pull nothing into your day — that stays your decision.")
            color: Theme.onSurfaceVariant
            font.pixelSize: Theme.bodySmallSize
            wrapMode: Text.Wrap
        }

        delegate: GoalRow {
            width: ListView.view.width
            onAssignProjectsRequested: goalId => {
                controller.assigningGoalId = goalId
                sheet.open()
            }
            onStatusChosen: (goalId, status) => controller.setStatus(goalId, status)
            onDeleteRequested: goalId => controller.deleteGoal(goalId)
        }
    }

    NewGoalDialog {
        id: goalDialog
        onNameChosen: name => controller.createGoal(name)
    }

    ProjectAssignmentSheet {
        id: sheet
        goalName: controller.assigningGoalName
        projects: controller.assignableProjects
        onAssignmentToggled: (projectId, assigned) =>
            controller.setProjectAssigned(projectId, controller.assigningGoalId, assigned)
        onClosed: {
            controller.assigningGoalId = ""
            screen.forceActiveFocus()
        }
    }
}
