#include "gallery_shot.h"

using namespace Qt::StringLiterals;

QList<GalleryShot> galleryShots()
{
    return {
        { u"today"_s, u"import Tavrel.Today"_s,
            u"TodayScreen { id: screen; anchors.fill: parent }"_s,
            u"screen.controller.loaded && screen.controller.hintKind !== ''"_s },
        { u"today_capacity_sheet"_s, u"import Tavrel.Today"_s,
            uR"(TodayScreen {
                id: screen
                anchors.fill: parent
                Component.onCompleted: capacitySheet.open()
            })"_s,
            u"screen.capacitySheet.opened && screen.capacitySheet.controller.load !== ''"_s },
        { u"quick_capture"_s, u"import Tavrel.Capture"_s,
            uR"(QuickCaptureSheet {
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
        { u"quick_capture_details"_s, u"import Tavrel.Capture"_s,
            uR"(QuickCaptureSheet {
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
        { u"backlog"_s, u"import Tavrel.Backlog"_s,
            u"BacklogScreen { id: screen; anchors.fill: parent }"_s,
            u"!screen.controller.loading && screen.controller.tasks.count > 0"_s },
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
            u"page.controller.state === 'ready'"_s },
    };
}
