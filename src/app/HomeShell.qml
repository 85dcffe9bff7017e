import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrel.Theme
import Tavrel.Controls
import Tavrel.App
import Tavrel.Update
import Tavrel.Today
import Tavrel.Capture
import Tavrel.Backlog
import Tavrel.TaskDetail
import Tavrel.Done

// The planner's frame: the Today and Backlog lists (both kept alive), the add button and the
// navigation — a bottom bar with one list at a time in a narrow window; in a wide one a rail, both
// lists side by side and a task's detail in a pane beside them. A focus scope: when a list hides,
// the keyboard stays with the shell.
FocusScope {
    id: shell

    // Where the keyboard was before the first page opened, and before the pane opened.
    property Item focusBeforePages: null
    property Item focusBeforePane: null
    // The task detail beside the lists; null while none is open there.
    property TaskDetailPage paneItem: null
    readonly property bool pageOpen: taskPages.open
    readonly property bool rail: controller.rail
    readonly property bool paneFits: controller.paneFits
    readonly property string paneTaskId: paneItem ? paneItem.taskId : ""
    // Where the user is, for the window's title.
    readonly property string screenName: taskPages.currentName !== "" ? taskPages.currentName
                                       : controller.currentTab === 0 ? qsTr("Today") : qsTr("Backlog")

    focus: true

    // Shows a page over the frame.
    function openPage(page, properties, operation) {
        if (taskPages.depth === 0)
            focusBeforePages = Window.activeFocusItem
        taskPages.show(page, properties, operation)
    }

    function closePage() {
        taskPages.close()
    }

    // Every page closed at once, as choosing a list on the rail does.
    function closeAllPages() {
        taskPages.clear()
        focusBeforePages = null
    }

    // The keyboard goes back to where it was before the first page opened (a list, on the row it
    // had).
    function returnFocus(before) {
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
        shortcutSheet.screen = taskPages.depth > 0 || paneItem ? ShortcutListModel.Page
                             : controller.currentTab === 0 ? ShortcutListModel.Today
                             : ShortcutListModel.Backlog
        shortcutSheet.open()
    }

    // Beside the list it came from (`fromTab`, when it came from one) while the window is wide
    // enough and no page covers the lists; a page of its own otherwise.
    function openTask(taskId, fromTab) {
        if (fromTab !== undefined)
            controller.currentTab = fromTab
        if (paneFits && taskPages.depth === 0)
            showInPane(taskId)
        else
            openPage("taskDetail", { taskId: taskId })
    }

    function showInPane(taskId) {
        if (paneItem && paneItem.taskId === taskId) {
            paneItem.forceActiveFocus()
            return
        }
        if (paneItem)
            paneItem.destroy()
        else
            focusBeforePane = Window.activeFocusItem
        paneItem = paneDetail.createObject(detailPane, { taskId: taskId })
        paneItem.forceActiveFocus()
    }

    function closePane() {
        if (!paneItem)
            return
        paneItem.destroy()
        paneItem = null
        const before = focusBeforePane
        focusBeforePane = null
        returnFocus(before)
    }

    // The open task stays open when the window narrows or widens: the pane becomes a page and the
    // page a pane, with the typed text saved on the way.
    function followWidth() {
        if (!paneFits && paneItem) {
            const taskId = paneItem.taskId
            const before = focusBeforePane
            paneItem.controller.saveText()
            paneItem.destroy()
            paneItem = null
            focusBeforePane = null
            openPage("taskDetail", { taskId: taskId }, StackView.Immediate)
            focusBeforePages = before
        } else if (paneFits) {
            const before = focusBeforePages
            const taskId = taskPages.takeLoneTask()
            if (taskId === "")
                return
            focusBeforePages = null
            showInPane(taskId)
            focusBeforePane = before
        }
    }

    onPaneFitsChanged: followWidth()

    // The backlog tab, with the task's row in view and current.
    function showInBacklog(taskId) {
        capture.close()
        closeAllPages()
        controller.currentTab = 1
        backlogPage.revealTask(taskId)
    }

    Binding {
        target: todayPage.list
        property: "openTaskId"
        value: shell.paneTaskId
    }
    Binding {
        target: backlogPage.list
        property: "openTaskId"
        value: shell.paneTaskId
    }

    HomeShellController {
        id: controller
        todayTaskCount: Gate.todayTaskCount
        width: shell.width
        taskInPane: shell.paneItem !== null
    }

    // The window's title names where the user is and how far the day has come.
    Binding {
        target: shell.Window.window
        property: "title"
        when: shell.visible && shell.Window.window !== null
        value: controller.windowTitle(shell.screenName,
                                      todayPage.controller.tasks.count > 0 ? todayPage.controller.statusText : "")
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
        onActivated: shell.openPage("settings")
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
        else if (paneItem)
            closePane()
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

    UndoOffers {}

    RowLayout {
        anchors.fill: parent
        spacing: 0

        NavigationRail {
            objectName: "navigationRail"
            Layout.preferredWidth: controller.railWidth
            Layout.fillHeight: true
            visible: shell.rail
            currentIndex: controller.currentTab
            onAddRequested: capture.open()
            onSelected: index => {
                shell.closeAllPages()
                shell.showTab(index)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Item {
                id: panes
                Layout.fillWidth: true
                Layout.fillHeight: true

                readonly property real listsWidth: width - controller.detailWidth
                readonly property real listWidth: controller.listsSideBySide ? listsWidth / 2 : listsWidth

                TodayScreen {
                    id: todayPage
                    objectName: "todayPage"
                    width: panes.listWidth
                    height: panes.height
                    visible: controller.listsSideBySide || controller.currentTab === 0
                    onSwitchToBacklog: shell.showTab(1)
                    onOpenTaskRequested: taskId => shell.openTask(taskId, 0)
                    onProgressRequested: progressSheet.open()
                    onDuelRequested: shell.openPage("duel")
                    onFocusRequested: shell.openPage("focus")
                    onDoneRequested: shell.openPage("done")
                    onSettingsRequested: shell.openPage("settings")
                }

                BacklogScreen {
                    id: backlogPage
                    objectName: "backlogPage"
                    x: controller.listsSideBySide ? panes.listWidth : 0
                    width: panes.listWidth
                    height: panes.height
                    visible: controller.listsSideBySide || controller.currentTab === 1
                    onOpenTaskRequested: taskId => shell.openTask(taskId, 1)
                    onTriageRequested: shell.openPage("triage")
                    onGoalsRequested: shell.openPage("goals")
                }

                Rectangle {
                    x: panes.listWidth
                    width: Theme.dividerThickness
                    height: panes.height
                    visible: controller.listsSideBySide
                    color: Theme.divider
                }

                Item {
                    id: detailPane
                    objectName: "detailPane"
                    x: panes.listsWidth
                    width: controller.detailWidth
                    height: panes.height
                    visible: shell.paneItem !== null

                    Rectangle {
                        width: Theme.dividerThickness
                        height: parent.height
                        z: 1
                        color: Theme.divider
                    }
                }
            }

            UpdateBanner {
                Layout.fillWidth: true
            }

            NavigationBar {
                Layout.fillWidth: true
                visible: !shell.rail
                currentIndex: controller.currentTab
                onSelected: index => shell.showTab(index)
            }
        }
    }

    AddButton {
        objectName: "addButton"
        visible: !shell.rail
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: Theme.navBarHeight + 16
        onClicked: capture.open()
    }

    QuickCaptureSheet {
        id: capture
        // With the backlog out of sight, the new row shows where it went.
        announceSaves: !controller.listsSideBySide && controller.currentTab === 0
        onShowInBacklogRequested: taskId => shell.showInBacklog(taskId)
    }

    ProgressSheet {
        id: progressSheet
    }

    ShortcutSheet {
        id: shortcutSheet
    }

    CarryOverlay {
        anchors.fill: parent
        today: todayPage
        backlog: backlogPage
        allowed: controller.listsSideBySide && !shell.pageOpen
    }

    // With both lists in sight, the rail marks the one that has the keyboard.
    Connections {
        target: todayPage.list
        function onVisibleChanged() {
            shell.takeFocusBack()
        }
        function onActiveFocusChanged() {
            if (todayPage.list.activeFocus)
                controller.currentTab = 0
        }
    }
    Connections {
        target: backlogPage.list
        function onVisibleChanged() {
            shell.takeFocusBack()
        }
        function onActiveFocusChanged() {
            if (backlogPage.list.activeFocus)
                controller.currentTab = 1
        }
    }

    Component {
        id: paneDetail
        TaskDetailPage {
            // Deleted from the list beside it: nothing is left to show.
            readonly property bool gone: controller.state === TaskDetailController.Missing

            anchors.fill: parent
            inPane: true
            onGoneChanged: if (gone) shell.closePane() // qmllint disable unqualified
            onCloseRequested: shell.closePane() // qmllint disable unqualified
        }
    }

    // Pages cover the lists; in a wide window they keep a readable width over a quiet backdrop,
    // which also keeps the pointer from the lists beneath.
    Rectangle {
        id: pageBackdrop
        x: shell.rail ? controller.railWidth : 0
        width: shell.width - x
        height: shell.height
        visible: taskPages.visible
        color: Theme.surfaceContainerLow

        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.AllButtons
        }
    }

    PageStack {
        id: taskPages
        x: pageBackdrop.x + (pageBackdrop.width - width) / 2
        width: controller.pageWidth
        height: shell.height
        onEmptied: {
            const before = shell.focusBeforePages
            shell.focusBeforePages = null
            shell.returnFocus(before)
        }
    }
}
