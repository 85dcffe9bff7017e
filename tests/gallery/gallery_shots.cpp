/*
 * Builds the ordered list of gallery pictures, each a QML snippet with the conditions and
 * statements the rendering window evaluates around it. wideShell wraps the whole home frame in a
 * host item for the desktop-sized pictures, and widePage builds on it to open one named page
 * first. Every picture uses the same sample store. The two pictures that add or rename a task
 * therefore undo it in `restore`, and the next picture waits on `restoredWhen` before it starts.
 * Pictures that need a row or a loaded controller wait through `prepareWhen` before they act.
 */
#include "gallery_shot.h"

using namespace Qt::StringLiterals;

namespace {

// The planner's frame in a desktop window; `host.find` reaches the items inside it by name.
GalleryShot wideShell(const QString &name, const QString &readyWhen, const QString &prepare = {},
    const QString &prepareWhen = u"true"_s)
{
    // Positional aggregate initialisation fills name, imports, body, readyWhen, prepare and
    // prepareWhen in that order, and the restore pair keeps its "true" defaults. The host's find
    // walks each item's children list depth first. It returns the first item whose objectName
    // matches and null when none does. Because null is falsy, readyWhen expressions can write
    // `host.find(...) && host.find(...).count > 0` to cover a list that does not exist yet. Only
    // the children list is followed, so an item must sit in that tree to be found by name.
    GalleryShot shot { name, u"import Tavrel.App\nimport Tavrel.TaskDetail"_s, uR"(Item {
            id: host
            anchors.fill: parent
            function find(item, name) {
                if (item.objectName === name)
                    return item
                for (let i = 0; i < item.children.length; ++i) {
                    const found = find(item.children[i], name)
                    if (found)
                        return found
                }
                return null
            }
            HomeShell { id: shell; anchors.fill: parent }
        })"_s,
        readyWhen, prepare, prepareWhen };
    // Replaces the 480 by 860 phone default, so these pictures get the wide layout.
    shot.size = { 1280, 900 };
    return shot;
}

// A page opened over the wide frame, once it finished sliding in.
GalleryShot widePage(const QString &name, const QString &page)
{
    // The picture is ready once the page stack named taskPages holds exactly one page and is not
    // busy, which means the slide-in has finished. The page is opened through `shell.openPage`
    // with the given name, for example 'settings' becomes `shell.openPage('settings')`. The window
    // runs that only once Gate.todayTaskCount is no longer negative, the same check the home
    // picture uses for readiness.
    return wideShell(name,
        u"host.find(shell, 'taskPages').depth === 1 && !host.find(shell, 'taskPages').busy"_s,
        u"shell.openPage('%1')"_s.arg(page), u"Gate.todayTaskCount >= 0"_s);
}

} // namespace

// Entries written in braces fill GalleryShot fields by position: name, imports, body, readyWhen,
// prepare, prepareWhen, restore, restoredWhen. An entry with three values is ready at once, for
// example "login", while "account" adds only a readyWhen and waits for
// `screen.controller.signedIn`. The pictures that act on a list row wait in prepareWhen until
// `itemAtIndex(1) !== null`, because the row's delegate may not exist before the model has loaded.
// This applies to wide_detail, today_row_menu and backlog_row_menu, and all three use the second
// row (index 1). login_busy is ready while the controller is still busy, and login_error only once
// the snack bar is open and busy has cleared.
QList<GalleryShot> galleryShots()
{
    // quick_capture_saved records the id from the controller's saved signal in shot.savedId. A
    // TaskDetailController then loads that task, so readiness also waits for the task to reach
    // Ready. Its restore deletes the task, clears the shared snack bar queue and waits for the
    // state Missing. focus_long_title keeps the current title in shot.saved and writes the
    // repeated text. It is ready only when the stored title has exactly
    // ControlRules.maxTitleLength characters. Its restore writes the old title back and waits
    // until the screen shows it again. settings_end scrolls to the bottom on each content height
    // change and waits for contentY to leave 0.
    return {
        wideShell(u"wide_home"_s,
            u"Gate.todayTaskCount >= 0 && host.find(shell, 'backlogList') && host.find(shell, 'backlogList').count > 0"_s),
        wideShell(u"wide_detail"_s,
            u"shell.paneItem && shell.paneItem.controller.state === TaskDetailController.Ready"_s,
            u"shell.openTask(host.find(shell, 'backlogList').itemAtIndex(1).taskId, 1)"_s,
            u"host.find(shell, 'backlogList') && host.find(shell, 'backlogList').itemAtIndex(1) !== null"_s),
        widePage(u"wide_settings"_s, u"settings"_s),
        widePage(u"wide_goals"_s, u"goals"_s),
        widePage(u"wide_done"_s, u"done"_s),
        { u"login"_s, u"import Tavrel.Auth"_s, u"LoginScreen { id: screen; anchors.fill: parent }"_s },
        // The gallery's server never answers a sign-up, and refuses every password.
        { u"login_busy"_s, u"import Tavrel.Auth"_s, u"LoginScreen { id: screen; anchors.fill: parent }"_s,
            u"screen.controller.busy"_s, uR"(
                screen.controller.switchMode()
                screen.emailField.text = "ada@example.org"
                screen.passwordField.text = "correct horse"
                screen.controller.submit(screen.emailField.text, screen.passwordField.text))"_s },
        { u"login_error"_s, u"import Tavrel.Auth"_s, uR"(Item {
                anchors.fill: parent
                LoginScreen { id: screen; anchors.fill: parent }
                SnackBarHost { id: snackBar }
            })"_s,
            u"snackBar.opened && !screen.controller.busy"_s, uR"(
                screen.emailField.text = "ada@example.org"
                screen.passwordField.text = "not the password"
                screen.controller.submit(screen.emailField.text, screen.passwordField.text))"_s },
        { u"account"_s, u"import Tavrel.Settings"_s, u"AccountScreen { id: screen; anchors.fill: parent }"_s,
            u"screen.controller.signedIn"_s },
        { u"account_sign_out_others"_s, u"import Tavrel.Settings"_s,
            u"AccountScreen { id: screen; anchors.fill: parent }"_s, u"screen.otherDevicesDialog.opened"_s,
            u"screen.otherDevicesDialog.open()"_s, u"screen.controller.signedIn"_s },
        { u"account_delete"_s, u"import Tavrel.Settings"_s,
            u"DeleteAccountDialog { id: dialog; Component.onCompleted: open() }"_s, u"dialog.opened"_s },
        { u"account_delete_failed"_s, u"import Tavrel.Settings\nimport Tavrel.Auth"_s,
            u"DeleteAccountDialog { id: dialog; Component.onCompleted: open() }"_s,
            u"dialog.opened && dialog.state === AccountDeletionController.Failed"_s,
            u"dialog.controller.start()"_s, u"dialog.opened"_s },
        { u"home"_s, u"import Tavrel.App"_s, u"HomeShell { id: shell; anchors.fill: parent }"_s,
            u"Gate.todayTaskCount >= 0"_s },
        // F1 on the Today tab: every key of the screen.
        { u"shortcut_sheet"_s, u"import Tavrel.App"_s,
            u"ShortcutSheet { id: sheet; Component.onCompleted: open() }"_s, u"sheet.opened"_s },
        { u"today"_s, u"import Tavrel.Today"_s, u"TodayScreen { id: screen; anchors.fill: parent }"_s,
            u"screen.controller.loaded && screen.controller.hintKind !== TodayHint.None"_s },
        // A row's context menu, opened by a right click on the row.
        { u"today_row_menu"_s, u"import Tavrel.Today"_s,
            u"TodayScreen { id: screen; anchors.fill: parent }"_s, u"screen.list.rowMenu.opened"_s,
            u"screen.list.openMenu(screen.list.itemAtIndex(1), Qt.point(120, 30))"_s,
            u"screen.controller.loaded && screen.list.itemAtIndex(1) !== null"_s },
        // The gallery's server never answers: the sync the user asked for fails and says why.
        { u"today_sync_failed"_s, u"import Tavrel.Today"_s, uR"(Item {
                anchors.fill: parent
                TodayScreen { id: screen; anchors.fill: parent }
                SnackBarHost { id: snackBar }
            })"_s,
            u"snackBar.opened && !screen.controller.syncing"_s, u"screen.controller.syncNow()"_s,
            u"screen.controller.loaded && screen.controller.syncVisible"_s },
        { u"today_capacity_sheet"_s, u"import Tavrel.Today"_s, uR"(TodayScreen {
                id: screen
                anchors.fill: parent
                Component.onCompleted: capacitySheet.open()
            })"_s,
            u"screen.capacitySheet.opened && screen.capacitySheet.controller.load !== ''"_s },
        { u"quick_capture"_s, u"import Tavrel.Capture"_s, uR"(QuickCaptureSheet {
                id: sheet
                Component.onCompleted: {
                    open()
                    controller.detailsExpanded = false
                }
                onOpened: {
                    controller.title = window.pick("Call the landlord about the keys", "Vermieter wegen der Schlüssel anrufen")
                    controller.important = true
                }
            })"_s,
            u"sheet.opened"_s },
        // A pasted title longer than the field takes: the field stops and says why.
        { u"quick_capture_full_title"_s, u"import Tavrel.Capture"_s, uR"(QuickCaptureSheet {
                id: sheet
                Component.onCompleted: {
                    open()
                    controller.detailsExpanded = false
                }
                onOpened: controller.title = window.pick("Pack the kitchen boxes, label every box with its room and what is inside, ",
                                                         "Küchenkisten packen, jede Kiste mit Raum und Inhalt beschriften, ").repeat(8)
            })"_s,
            u"sheet.opened"_s },
        { u"quick_capture_details"_s, u"import Tavrel.Capture"_s, uR"(QuickCaptureSheet {
                id: sheet
                Component.onCompleted: {
                    open()
                    controller.detailsExpanded = true
                }
                onOpened: {
                    controller.title = window.pick("Call the landlord about the keys", "Vermieter wegen der Schlüssel anrufen")
                    controller.urgent = true
                    controller.estimatedMinutes = 30
                    controller.note = window.pick("Ask about the second key for the cellar", "Nach dem zweiten Kellerschlüssel fragen")
                    controller.dueDate = new Date(2026, 2, 14)
                }
            })"_s,
            u"sheet.opened"_s },
        // Captured from Today: the snack bar says where the task went and offers to show it. The
        // task goes again after the picture.
        { u"quick_capture_saved"_s,
            u"import Tavrel.Data\nimport Tavrel.Today\nimport Tavrel.Capture\nimport Tavrel.TaskDetail"_s,
            uR"(Item {
                id: shot
                property string savedId
                anchors.fill: parent
                TodayScreen { id: screen; anchors.fill: parent }
                QuickCaptureSheet {
                    id: sheet
                    announceSaves: true
                    Component.onCompleted: controller.detailsExpanded = false
                    onOpened: {
                        controller.title = window.pick("Buy moving boxes", "Umzugskartons kaufen")
                        save()
                    }
                }
                Connections {
                    target: sheet.controller
                    function onSaved(taskId) { shot.savedId = taskId }
                }
                SnackBarHost { id: snackBar }
                TaskDetailController { id: detail; providers: Providers; taskId: shot.savedId }
            })"_s,
            u"sheet.opened && snackBar.opened && detail.state === TaskDetailController.Ready"_s,
            u"sheet.open()"_s, u"screen.controller.loaded"_s,
            u"detail.deleteTask(); SnackBar.queue.clear()"_s,
            u"detail.state === TaskDetailController.Missing"_s },
        { u"quick_capture_date_picker"_s, u"import Tavrel.Data\nimport Tavrel.Capture"_s, uR"(Item {
                anchors.fill: parent
                QuickCaptureController { id: capture; providers: Providers }
                CaptureDetails { id: details; controller: capture }
            })"_s,
            u"details.datePicker.opened"_s, u"details.datePicker.pick(new Date(2026, 2, 14))"_s },
        { u"backlog"_s, u"import Tavrel.Backlog"_s, u"BacklogScreen { id: screen; anchors.fill: parent }"_s,
            u"!screen.controller.loading && screen.controller.tasks.count > 0"_s },
        // A row's context menu, opened as the Menu key opens it.
        { u"backlog_row_menu"_s, u"import Tavrel.Backlog"_s,
            u"BacklogScreen { id: screen; anchors.fill: parent }"_s, u"screen.list.rowMenu.opened"_s,
            u"screen.list.openMenu(screen.list.itemAtIndex(1))"_s,
            u"!screen.controller.loading && screen.list.itemAtIndex(1) !== null"_s },
        { u"backlog_grouped"_s, u"import Tavrel.Backlog"_s,
            u"BacklogScreen { id: screen; anchors.fill: parent; Component.onCompleted: controller.grouped = true }"_s,
            u"!screen.controller.loading && screen.controller.tasks.count > 0"_s },
        { u"backlog_new_project"_s, u"import Tavrel.Backlog"_s,
            u"BacklogScreen { id: screen; anchors.fill: parent; Component.onCompleted: newProjectDialog.open() }"_s,
            u"screen.newProjectDialog.opened"_s },
        { u"task_detail"_s, u"import Tavrel.Data\nimport Tavrel.Backlog\nimport Tavrel.TaskDetail"_s,
            uR"(Item {
                anchors.fill: parent
                BacklogController { id: source; providers: Providers }
                TaskDetailPage {
                    id: page
                    anchors.fill: parent
                    // The first backlog task (role 257 is the task id).
                    taskId: source.tasks.count > 0 ? source.tasks.data(source.tasks.index(0, 0), 257) : ""
                }
            })"_s,
            u"page.controller.state === TaskDetailController.Ready"_s },
        { u"task_detail_date_picker"_s, u"import Tavrel.TaskDetail"_s, uR"(DueDateField {
                id: field
                firstDate: new Date(2026, 2, 10)
                lastDate: new Date(2036, 2, 10)
                Component.onCompleted: picker.pick(new Date(2026, 2, 20))
            })"_s,
            u"field.picker.opened"_s },
        { u"triage"_s, u"import Tavrel.Triage"_s, u"TriageScreen { id: screen; anchors.fill: parent }"_s,
            u"!screen.controller.loading && screen.controller.backlogCount > 0"_s },
        { u"triage_level_sheet"_s, u"import Tavrel.Triage"_s,
            u"TriageScreen { id: screen; anchors.fill: parent }"_s,
            u"screen.stack.currentItem.levelSheet.opened"_s, u"screen.stack.currentItem.levelSheet.open()"_s,
            u"!screen.controller.loading && screen.stack.currentItem"_s },
        { u"triage_runner"_s, u"import Tavrel.Triage"_s,
            u"TriageScreen { id: screen; anchors.fill: parent }"_s,
            u"screen.stack.depth === 2 && !screen.stack.busy"_s, u"screen.controller.startAssigning()"_s,
            u"!screen.controller.loading"_s },
        { u"duel"_s, u"import Tavrel.Duel"_s, u"DuelScreen { id: screen; anchors.fill: parent }"_s,
            u"screen.controller.view === DuelController.Duel"_s },
        { u"focus"_s, u"import Tavrel.Focus"_s, u"FocusScreen { id: screen; anchors.fill: parent }"_s,
            u"screen.controller.loaded && screen.controller.title !== ''"_s },
        // The current task renamed to a title at the length limit, and back after the picture.
        { u"focus_long_title"_s, u"import Tavrel.Data\nimport Tavrel.Focus\nimport Tavrel.TaskDetail"_s,
            uR"(Item {
                id: shot
                property string saved
                anchors.fill: parent
                FocusScreen { id: screen; anchors.fill: parent }
                TaskDetailController { id: detail; providers: Providers; taskId: screen.controller.currentTaskId }
            })"_s,
            u"screen.controller.title.length === ControlRules.maxTitleLength"_s,
            uR"(shot.saved = screen.controller.title
            detail.editTitle(window.pick("Pack the kitchen boxes, label every box with its room and what is inside, ",
                                         "Küchenkisten packen, jede Kiste mit Raum und Inhalt beschriften, ").repeat(8))
            detail.saveText())"_s,
            u"detail.state === TaskDetailController.Ready && screen.controller.title !== ''"_s,
            u"detail.editTitle(shot.saved); detail.saveText()"_s,
            u"screen.controller.title === shot.saved"_s },
        { u"done"_s, u"import Tavrel.Done"_s, u"DoneScreen { id: screen; anchors.fill: parent }"_s,
            u"screen.controller.loaded && screen.controller.taskCount > 0"_s },
        { u"trash"_s, u"import Tavrel.Trash"_s, u"TrashScreen { id: screen; anchors.fill: parent }"_s,
            u"screen.controller.loaded && screen.controller.rows.length > 0"_s },
        { u"progress_sheet"_s, u"import Tavrel.Done"_s,
            u"ProgressSheet { id: sheet; Component.onCompleted: open() }"_s,
            u"sheet.opened && sheet.controller.hasProgress"_s },
        { u"goals"_s, u"import Tavrel.Goals"_s, u"GoalsScreen { id: screen; anchors.fill: parent }"_s,
            u"!screen.controller.loading && screen.controller.goals.count > 0"_s },
        { u"goals_new_goal"_s, u"import Tavrel.Goals"_s,
            u"GoalsScreen { id: screen; anchors.fill: parent; Component.onCompleted: newGoalDialog.open() }"_s,
            u"screen.newGoalDialog.opened"_s },
        { u"goals_assign_projects"_s, u"import Tavrel.Goals"_s,
            u"GoalsScreen { id: screen; anchors.fill: parent }"_s,
            u"screen.assignmentSheet.opened && screen.controller.assignableProjects.length > 0"_s,
            // The last goal, the one with projects to show (role 257 is the goal id).
            uR"(const goals = screen.controller.goals
            screen.controller.assigningGoalId = goals.data(goals.index(goals.count - 1, 0), 257)
            screen.assignmentSheet.open())"_s,
            u"screen.controller.goals.count > 0"_s },
        { u"settings"_s, u"import Tavrel.Settings"_s,
            u"SettingsScreen { id: screen; anchors.fill: parent }"_s },
        { u"settings_holiday_picker"_s, u"import Tavrel.Settings"_s, uR"(GamificationSettings {
                id: section
                width: parent.width
                pickerFrom: new Date(2026, 2, 11)
                pickerTo: new Date(2026, 5, 10)
                Component.onCompleted: picker.pick(new Date(2026, 2, 17))
            })"_s,
            u"section.picker.opened"_s },
        { u"settings_end"_s, u"import Tavrel.Settings"_s, uR"(SettingsScreen {
                id: screen
                anchors.fill: parent
                Connections {
                    target: screen.scroller
                    function onContentHeightChanged() {
                        screen.scroller.contentY = Math.max(0, screen.scroller.contentHeight - screen.scroller.height)
                    }
                }
            })"_s,
            u"screen.scroller.contentY > 0"_s },
    };
}
