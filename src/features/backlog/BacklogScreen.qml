import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.Data
import Tavrel.Backlog

// The backlog tab: every open task not planned for a day, searchable, filterable by project, in
// three orders or grouped by quadrant; from here a task goes into today or opens on its own page.
Page {
    id: screen

    readonly property alias controller: controller
    readonly property alias newProjectDialog: projectDialog
    readonly property alias list: taskList

    signal openTaskRequested(string taskId)
    signal triageRequested()
    signal goalsRequested()

    // Scrolls to the task's row and makes it the current one, lifting a search or filter that hides
    // it; a task the backlog does not hold yet is shown once it arrives.
    function revealTask(taskId) {
        controller.reveal(taskId)
    }

    function focusSearch() {
        searchField.focusInput()
    }

    objectName: "backlogScreen"
    background: Rectangle { color: Theme.surface }
    // Escape from the list lifts a search before it goes back any further.
    Keys.onEscapePressed: event => {
        event.accepted = controller.query !== ""
        controller.query = ""
    }

    BacklogController {
        id: controller
        providers: Providers
        onPullConfirmationNeeded: (taskId, question) => pullDialog.ask(taskId, question)
        onFailed: message => SnackBar.showFailure(message)
        onRevealed: row => {
            taskList.currentIndex = row
            taskList.positionViewAtIndex(row, ListView.Contain)
            taskList.forceActiveFocus()
        }
    }

    header: BacklogTopBar {
        sort: controller.sort
        onSortChosen: sort => controller.chooseSort(sort)
        onTriageRequested: screen.triageRequested()
        onLegendRequested: legendDialog.show()
        onGoalsRequested: screen.goalsRequested()
        onNewProjectRequested: projectDialog.open()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        BacklogSearchField {
            id: searchField
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            onEdited: text => controller.query = text

            // The controller may lift the search itself (revealTask).
            Connections {
                target: controller
                function onFilterChanged() {
                    if (searchField.text !== controller.query)
                        searchField.text = controller.query
                }
            }
        }

        BacklogFilterBar {
            Layout.fillWidth: true
            projects: controller.projects
            projectFilter: controller.projectFilter
            grouped: controller.grouped
            onProjectChosen: id => controller.projectFilter = id
            onGroupToggled: grouped => controller.grouped = grouped
            onPriorityOrderRequested: controller.applyPriorityOrder()
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Theme.dividerThickness
            color: Theme.outlineVariant
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            DueBar {
                objectName: "dueBar"
                visible: controller.dueCount > 0
                Layout.fillWidth: true
                count: controller.dueCount
                dueOnly: controller.dueOnly
                onClicked: controller.dueOnly = !controller.dueOnly
            }

            BusyIndicator {
                visible: controller.loading
                running: visible
                Layout.alignment: Qt.AlignCenter
                Layout.fillHeight: true
            }

            AppText {
                objectName: "loadError"
                visible: !controller.loading && controller.errorText !== ""
                text: controller.errorText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
                Layout.fillHeight: true
                verticalAlignment: Text.AlignVCenter
            }

            EmptyState {
                objectName: "emptyState"
                visible: !controller.loading && controller.errorText === "" && controller.tasks.count === 0
                title: controller.filterOpen ? qsTr("A clear head") : qsTr("Nothing found")
                message: controller.filterOpen ? qsTr("Your backlog is empty — capture what's on your mind.")
                                               : qsTr("No tasks match your search.")
                Layout.fillWidth: true
                Layout.fillHeight: true
            }

            BacklogList {
                id: taskList
                objectName: "backlogList"
                visible: !controller.loading && controller.tasks.count > 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                model: controller.tasks
                canReorder: controller.canReorder
                grouped: controller.grouped
                now: controller.judgedAt
                onOpenRequested: taskId => screen.openTaskRequested(taskId)
                onCompleteRequested: taskId => controller.complete(taskId)
                onDeleteRequested: taskId => controller.deleteTask(taskId)
                onTodayRequested: taskId => controller.pullToToday(taskId)
                onMoveRequested: (from, to) => controller.moveRow(from, to)
                onImportantToggled: (taskId, value) => controller.setImportant(taskId, value)
                onUrgentToggled: (taskId, value) => controller.setUrgent(taskId, value)
                onLevelChosen: (taskId, level) => controller.setPriorityLevel(taskId, level)
            }
        }
    }

    PullConfirmationDialog {
        id: pullDialog
        onConfirmed: taskId => controller.confirmPullToToday(taskId)
    }

    NewProjectDialog {
        id: projectDialog
        onNameChosen: name => controller.createProject(name)
    }

    PriorityLegendDialog {
        id: legendDialog
    }
}
