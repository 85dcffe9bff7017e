import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Data
import Tavrel.Controls
import Tavrel.App
import Tavrel.Update
import Tavrel.Today
import Tavrel.Capture
import Tavrel.Backlog
import Tavrel.TaskDetail
import Tavrel.Triage
import Tavrel.Duel
import Tavrel.Focus
import Tavrel.Done
import Tavrel.Trash
import Tavrel.Goals
import Tavrel.Settings

// The planner's frame: the Today and Backlog pages (both kept alive), the add button and the
// bottom navigation bar.
Item {
    id: shell

    // Shows a page over the shell; each page asks to be closed. A fresh page per visit, so a focus
    // visit always starts its stopwatch at zero.
    function openPage(page, properties) {
        taskPages.push(page, properties || {})
        taskPages.forceActiveFocus()
    }

    // StackView.pop() never removes the last page, so the last one is cleared away.
    function closePage() {
        if (taskPages.depth > 1)
            taskPages.pop()
        else
            taskPages.clear(StackView.PopTransition)
    }

    function openTask(taskId) {
        openPage(taskDetailPage, { taskId: taskId })
    }

    // The backlog tab, with the task's row in view and current.
    function showInBacklog(taskId) {
        capture.close()
        taskPages.clear()
        controller.currentTab = 1
        backlogPage.revealTask(taskId)
    }

    HomeShellController {
        id: controller
        todayTaskCount: Gate.todayTaskCount
    }

    Shortcut {
        // Qt 6.4's lint does not know QKeySequence's standard keys.
        sequence: StandardKey.New // qmllint disable unqualified
        onActivated: capture.open()
    }

    // Every step the user can take back says so, with the button that does it; a text field with
    // the keyboard keeps Ctrl+Z for its own text.
    UndoController {
        id: undoController
        objectName: "undoController"
        providers: Providers
        onRecorded: label => shell.offerUndo(label)
        onRedone: label => shell.offerUndo(label)
        onUndone: label => SnackBar.showWithAction(qsTr("Undone: %1").arg(label), qsTr("Redo"),
                                                   () => undoController.redo(), 5000, "undo")
        onFailed: message => SnackBar.showFailure(message)
    }

    function offerUndo(label) {
        SnackBar.showWithAction(label, qsTr("Undo"), () => undoController.undo(), 5000, "undo")
    }

    Shortcut {
        sequences: [StandardKey.Undo] // qmllint disable unqualified
        enabled: undoController.canUndo
        onActivated: undoController.undo()
    }

    Shortcut {
        sequences: [StandardKey.Redo] // qmllint disable unqualified
        enabled: undoController.canRedo
        onActivated: undoController.redo()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: controller.currentTab

            TodayScreen {
                objectName: "todayPage"
                onSwitchToBacklog: controller.currentTab = 1
                onOpenTaskRequested: taskId => shell.openTask(taskId)
                onProgressRequested: progressSheet.open()
                onDuelRequested: shell.openPage(duelPage)
                onFocusRequested: shell.openPage(focusPage)
                onDoneRequested: shell.openPage(donePage)
                onSettingsRequested: shell.openPage(settingsPage)
            }
            BacklogScreen {
                id: backlogPage
                objectName: "backlogPage"
                onOpenTaskRequested: taskId => shell.openTask(taskId)
                onTriageRequested: shell.openPage(triagePage)
                onGoalsRequested: shell.openPage(goalsPage)
            }
        }

        UpdateBanner {
            Layout.fillWidth: true
        }

        NavigationBar {
            Layout.fillWidth: true
            currentIndex: controller.currentTab
            onSelected: index => controller.currentTab = index
        }
    }

    AddButton {
        objectName: "addButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: Theme.navBarHeight + 16
        onClicked: capture.open()
    }

    QuickCaptureSheet {
        id: capture
        // From Today the backlog is out of sight; there the new row shows where it went.
        announceSaves: controller.currentTab === 0
        onShowInBacklogRequested: taskId => shell.showInBacklog(taskId)
    }

    ProgressSheet {
        id: progressSheet
    }

    StackView {
        id: taskPages
        objectName: "taskPages"
        anchors.fill: parent
        // clear() does not announce its new depth (Qt 6.4), but the end of its transition ends
        // `busy`; read first, busy stays a dependency. An empty stack left visible would take the
        // hover from the shell beneath: no tooltips, no hover highlights.
        visible: busy || depth > 0
    }

    Component {
        id: taskDetailPage
        // Ids from outside the component work at run time; Qt 6.4's qmllint calls them
        // unqualified (6.5 brings ComponentBehavior).
        TaskDetailPage {
            onCloseRequested: shell.closePage() // qmllint disable unqualified
        }
    }

    Component {
        id: triagePage
        TriageScreen {
            objectName: "triagePage"
            onCloseRequested: shell.closePage() // qmllint disable unqualified
        }
    }

    Component {
        id: duelPage
        DuelScreen {
            objectName: "duelPage"
            onCloseRequested: shell.closePage() // qmllint disable unqualified
            // The winner now leads the day; focus takes the duel's place.
            onFocusRequested: {
                taskPages.replace(focusPage) // qmllint disable unqualified
                taskPages.forceActiveFocus()
            }
        }
    }

    Component {
        id: focusPage
        FocusScreen {
            objectName: "focusPage"
            onCloseRequested: shell.closePage() // qmllint disable unqualified
        }
    }

    Component {
        id: donePage
        DoneScreen {
            objectName: "donePage"
            onCloseRequested: shell.closePage() // qmllint disable unqualified
            onOpenTaskRequested: taskId => shell.openTask(taskId)
            onTrashRequested: shell.openPage(trashPage) // qmllint disable unqualified
        }
    }

    Component {
        id: trashPage
        TrashScreen {
            objectName: "trashPage"
            onCloseRequested: shell.closePage() // qmllint disable unqualified
        }
    }

    Component {
        id: goalsPage
        GoalsScreen {
            objectName: "goalsPage"
            onCloseRequested: shell.closePage() // qmllint disable unqualified
        }
    }

    Component {
        id: settingsPage
        SettingsScreen {
            objectName: "settingsPage"
            onCloseRequested: shell.closePage() // qmllint disable unqualified
            onAccountRequested: shell.openPage(accountPage) // qmllint disable unqualified
        }
    }

    Component {
        id: accountPage
        AccountScreen {
            objectName: "accountPage"
            onCloseRequested: shell.closePage() // qmllint disable unqualified
        }
    }
}
