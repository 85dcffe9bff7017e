import QtQuick
import QtQuick.Controls
import Tavrel.TaskDetail
import Tavrel.Triage
import Tavrel.Duel
import Tavrel.Focus
import Tavrel.Done
import Tavrel.Trash
import Tavrel.Goals
import Tavrel.Settings

// The pages shown over the planner's frame, one on top of the other: a fresh page per visit (a focus
// visit always starts its stopwatch at zero), each asking to be closed.
StackView {
    id: pages

    // The last page closed; the frame takes the keyboard back.
    signal emptied()

    // clear() does not announce its new depth (Qt 6.4), but the end of its transition ends `busy`;
    // read first, busy stays a dependency.
    readonly property bool open: busy || depth > 0
    // What the top page is called, for the window's title; empty while none is open.
    readonly property string currentName: open && currentItem ? nameOf(currentItem.objectName) : ""
    // The pages by the names `show` takes.
    readonly property var components: ({
        taskDetail: taskDetailPage, triage: triagePage, duel: duelPage, focus: focusPage, done: donePage,
        trash: trashPage, goals: goalsPage, settings: settingsPage, account: accountPage
    })

    objectName: "taskPages"
    clip: true
    // An empty stack left visible would take the hover from the frame beneath: no tooltips, no
    // hover highlights.
    visible: open

    function nameOf(page) {
        switch (page) {
        case "taskDetailPage": return qsTr("Task")
        case "triagePage": return qsTr("Rapid sort")
        case "duelPage": return qsTr("Duel")
        case "focusPage": return qsTr("Focus")
        case "donePage": return qsTr("Done")
        case "trashPage": return qsTr("Trash")
        case "goalsPage": return qsTr("Goals")
        case "settingsPage": return qsTr("Settings")
        case "accountPage": return qsTr("Account")
        }
        return ""
    }

    // `page` is one of the names in `components`.
    function show(page, properties, operation) {
        push(components[page], properties || {}, operation === undefined ? StackView.PushTransition : operation)
        forceActiveFocus()
    }

    function openTask(taskId, operation) {
        show("taskDetail", { taskId: taskId }, operation)
    }

    // StackView.pop() never removes the last page, so the last one is cleared away.
    function close() {
        if (depth > 1) {
            pop()
            return
        }
        clear(StackView.PopTransition)
        emptied()
    }

    // The task whose detail is the only page, to be shown elsewhere; empty otherwise. Its typed
    // text is saved first.
    function takeLoneTask() {
        if (depth !== 1 || currentItem.objectName !== "taskDetailPage")
            return ""
        const taskId = currentItem.taskId
        currentItem.controller.saveText()
        clear(StackView.Immediate)
        return taskId
    }

    // Ids from outside a component work at run time; Qt 6.4's qmllint calls them unqualified (6.5
    // brings ComponentBehavior).
    Component {
        id: taskDetailPage
        TaskDetailPage {
            onCloseRequested: pages.close() // qmllint disable unqualified
        }
    }

    Component {
        id: triagePage
        TriageScreen {
            objectName: "triagePage"
            onCloseRequested: pages.close() // qmllint disable unqualified
        }
    }

    Component {
        id: duelPage
        DuelScreen {
            objectName: "duelPage"
            onCloseRequested: pages.close() // qmllint disable unqualified
            // The winner now leads the day; focus takes the duel's place.
            onFocusRequested: {
                pages.replace(focusPage) // qmllint disable unqualified
                pages.forceActiveFocus() // qmllint disable unqualified
            }
        }
    }

    Component {
        id: focusPage
        FocusScreen {
            objectName: "focusPage"
            onCloseRequested: pages.close() // qmllint disable unqualified
        }
    }

    Component {
        id: donePage
        DoneScreen {
            objectName: "donePage"
            onCloseRequested: pages.close() // qmllint disable unqualified
            onOpenTaskRequested: taskId => pages.openTask(taskId) // qmllint disable unqualified
            onTrashRequested: pages.show("trash") // qmllint disable unqualified
        }
    }

    Component {
        id: trashPage
        TrashScreen {
            objectName: "trashPage"
            onCloseRequested: pages.close() // qmllint disable unqualified
        }
    }

    Component {
        id: goalsPage
        GoalsScreen {
            objectName: "goalsPage"
            onCloseRequested: pages.close() // qmllint disable unqualified
        }
    }

    Component {
        id: settingsPage
        SettingsScreen {
            objectName: "settingsPage"
            onCloseRequested: pages.close() // qmllint disable unqualified
            onAccountRequested: pages.show("account") // qmllint disable unqualified
        }
    }

    Component {
        id: accountPage
        AccountScreen {
            objectName: "accountPage"
            onCloseRequested: pages.close() // qmllint disable unqualified
        }
    }
}
