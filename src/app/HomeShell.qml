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
// bottom navigation bar. A focus scope: when a list hides, the keyboard stays with the shell.
FocusScope {
    id: shell

    // Where the keyboard was before the first page opened.
    property Item focusBeforePages: null
    // A page covers the tabs. clear() does not announce its new depth (Qt 6.4), but the end of its
    // transition ends `busy`; read first, busy stays a dependency.
    readonly property bool pageOpen: taskPages.busy || taskPages.depth > 0

    focus: true

    // Shows a page over the shell; each page asks to be closed. A fresh page per visit, so a focus
    // visit always starts its stopwatch at zero.
    function openPage(page, properties) {
        if (taskPages.depth === 0)
            focusBeforePages = Window.activeFocusItem
        taskPages.push(page, properties || {})
        taskPages.forceActiveFocus()
    }

    // StackView.pop() never removes the last page, so the last one is cleared away; the keyboard
    // goes back to where it was before the first page opened (a list, on the row it had).
    function closePage() {
        if (taskPages.depth > 1) {
            taskPages.pop()
            return
        }
        taskPages.clear(StackView.PopTransition)
        const before = focusBeforePages
        focusBeforePages = null
        if (before && before.visible)
            before.forceActiveFocus()
        else
            focusCurrentTab()
    }

    // The keyboard to the current tab's list, or to the shell while the list is empty, so that the
    // keys (typing a task, ?) keep working.
    function focusCurrentTab() {
        const onToday = controller.currentTab === 0
        if (onToday && todayPage.list.visible)
            todayPage.list.forceActiveFocus()
        else if (!onToday && backlogPage.list.visible)
            backlogPage.list.forceActiveFocus()
        else
            shell.forceActiveFocus()
    }

    // A list that shows up (loaded, filled, its tab chosen) takes the keyboard the shell holds.
    function takeFocusBack() {
        if (Window.activeFocusItem === shell && taskPages.depth === 0)
            focusCurrentTab()
    }

    // 0: Today, 1: Backlog.
    function showTab(tab) {
        controller.currentTab = tab
        focusCurrentTab()
    }

    function showShortcuts() {
        shortcutSheet.screen = taskPages.depth > 0 ? ShortcutListModel.Page
                             : controller.currentTab === 0 ? ShortcutListModel.Today
                             : ShortcutListModel.Backlog
        shortcutSheet.open()
    }

    function openTask(taskId) {
        openPage(taskDetailPage, { taskId: taskId })
    }

    // The backlog tab, with the task's row in view and current.
    function showInBacklog(taskId) {
        capture.close()
        taskPages.clear()
        focusBeforePages = null
        controller.currentTab = 1
        backlogPage.revealTask(taskId)
    }

    HomeShellController {
        id: controller
        todayTaskCount: Gate.todayTaskCount
    }

    // The window's keys. A modal sheet or dialog holds them back while it is open; those that act on
    // the tabs wait while a page covers them. Qt 6.4's lint does not know QKeySequence's standard keys.
    Shortcut {
        sequence: StandardKey.New // qmllint disable unqualified
        onActivated: capture.open()
    }
    Shortcut {
        sequence: StandardKey.Find // qmllint disable unqualified
        enabled: !shell.pageOpen
        onActivated: {
            shell.showTab(1)
            backlogPage.focusSearch()
        }
    }
    Shortcut {
        sequence: "Ctrl+1"
        enabled: !shell.pageOpen
        onActivated: shell.showTab(0)
    }
    Shortcut {
        sequence: "Ctrl+2"
        enabled: !shell.pageOpen
        onActivated: shell.showTab(1)
    }
    Shortcut {
        sequence: "Ctrl+,"
        enabled: !shell.pageOpen
        onActivated: shell.openPage(settingsPage)
    }
    Shortcut {
        sequence: StandardKey.Quit // qmllint disable unqualified
        onActivated: Qt.quit()
    }
    Shortcut {
        sequence: "F1"
        onActivated: shell.showShortcuts()
    }

    // Keys no one in the shell took: Escape closes the top page, and typing on the tabs starts a new
    // task with what was typed (? lists the keys instead). Text fields, sheets and dialogs keep
    // their keys, and the lists take Space, Enter and Delete before they get here.
    Keys.onEscapePressed: event => {
        if (taskPages.depth > 0)
            closePage()
        else
            event.accepted = false
    }
    Keys.onPressed: event => {
        if (taskPages.depth > 0 || !KeyChords.startsCapture(event.text, event.modifiers))
            return
        if (event.text === "?")
            showShortcuts()
        else
            capture.openWith(event.text)
        event.accepted = true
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
                id: todayPage
                objectName: "todayPage"
                onSwitchToBacklog: shell.showTab(1)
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
            onSelected: index => shell.showTab(index)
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

    ShortcutSheet {
        id: shortcutSheet
    }

    Connections {
        target: todayPage.list
        function onVisibleChanged() {
            shell.takeFocusBack()
        }
    }
    Connections {
        target: backlogPage.list
        function onVisibleChanged() {
            shell.takeFocusBack()
        }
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
