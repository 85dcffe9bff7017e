/*
 * Describes, per synced record type, how the sync engine handles its rows: the backend table and
 * change-feed channel prefix, the key that pairs local and remote rows, the snapshot the conflict
 * rule compares, and the JSON conversions both ways. Most specializations inherit key and snapshot
 * from EditableTable, where rows are versioned by updatedAt and deleted by deletedAt. Others
 * inherit from AppendOnlyTable, where rows are versioned by createdAt and never deleted. Each then
 * overrides only what differs. The compass and AI readers pass `now` on to their converters, while
 * the task-side readers ignore it.
 */
#pragma once

#include "data/local/record_mapping.h"
#include "data/sync/conflict_rule.h"
#include "data/sync/row_formats.h"
#include "domain/records.h"

#include <QDateTime>
#include <QJsonObject>
#include <QStringView>
#include <optional>

// What the sync needs to know of each synced record type: its backend table, the key rows are
// matched by, what the conflict rule sees of a row, and its backend form. Every reader may skip a
// row (the strict ones throw instead); `now` fills the times a lenient reader finds missing.
template <typename R> struct SyncedTable;

// Whether rows of R name their user; subtasks do not (their task does).
template <typename R> bool carriesUserId()
{
    // The table schema decides this: a user_id column means rows can be filtered by user directly,
    // otherwise ownership must come through another table.
    return tableOf<R>().column(u"user_id") != nullptr;
}

// The parts most tables share: matched by id, changed when updated, deleted when deletedAt is set.
template <typename R> struct EditableTable
{
    static QString key(const R &row) { return row.id; }
    // The third snapshot flag stays false here; Task and Subtask override snapshot to fill it from
    // their done state.
    static SyncSnapshot snapshot(const R &row) { return { row.updatedAt, row.deletedAt.has_value(), false }; }
};

// Tables whose rows are written once: matched by id, changed when created, never deleted.
template <typename R> struct AppendOnlyTable
{
    static QString key(const R &row) { return row.id; }
    // createdAt stands for the version since rows never change after creation, and the deleted
    // flag is fixed at false.
    static SyncSnapshot snapshot(const R &row) { return { row.createdAt, false, false }; }
};

template <> struct SyncedTable<Task> : EditableTable<Task>
{
    static constexpr QStringView remote = u"tasks";
    static constexpr QStringView channel = u"tasks-sync-";
    // Same as EditableTable's snapshot plus completion: a Done task with no deletedAt gives
    // {updatedAt, false, true}.
    static SyncSnapshot snapshot(const Task &row)
    {
        return { row.updatedAt, row.deletedAt.has_value(), row.status == TaskStatus::Done };
    }
    // The moment is ignored: task rows get no fallback time for missing fields.
    static std::optional<Task> fromJson(const QJsonObject &json, const QDateTime &)
    {
        return taskFromJson(json);
    }
    static QJsonObject toJson(const Task &row) { return taskToJson(row); }
};

template <> struct SyncedTable<Goal> : EditableTable<Goal>
{
    static constexpr QStringView remote = u"goals";
    static constexpr QStringView channel = u"goals-sync-";
    static std::optional<Goal> fromJson(const QJsonObject &json, const QDateTime &)
    {
        return goalFromJson(json);
    }
    static QJsonObject toJson(const Goal &row) { return goalToJson(row); }
};

template <> struct SyncedTable<Project> : EditableTable<Project>
{
    static constexpr QStringView remote = u"projects";
    static constexpr QStringView channel = u"projects-sync-";
    static std::optional<Project> fromJson(const QJsonObject &json, const QDateTime &)
    {
        return projectFromJson(json);
    }
    static QJsonObject toJson(const Project &row) { return projectToJson(row); }
};

// One row per user, matched by the user id; never deleted.
template <> struct SyncedTable<Setting>
{
    static constexpr QStringView remote = u"settings";
    static constexpr QStringView channel = u"settings-sync-";
    // The key is the user id, so each user's single settings row pairs with the backend's row for
    // the same user.
    static QString key(const Setting &row) { return row.userId; }
    // The deleted flag is always false, so a settings row only ever wins by its updatedAt.
    static SyncSnapshot snapshot(const Setting &row) { return { row.updatedAt, false, false }; }
    static std::optional<Setting> fromJson(const QJsonObject &json, const QDateTime &)
    {
        return settingFromJson(json);
    }
    static QJsonObject toJson(const Setting &row) { return settingToJson(row); }
};

// Subtasks carry no user id: the backend gives the ones of the user's tasks, unfiltered.
template <> struct SyncedTable<Subtask> : EditableTable<Subtask>
{
    static constexpr QStringView remote = u"subtasks";
    static constexpr QStringView channel = u"subtasks-sync-";
    // As with Task, the third flag carries completion, here taken from the subtask's done field.
    static SyncSnapshot snapshot(const Subtask &row)
    {
        return { row.updatedAt, row.deletedAt.has_value(), row.done };
    }
    static std::optional<Subtask> fromJson(const QJsonObject &json, const QDateTime &)
    {
        return subtaskFromJson(json);
    }
    static QJsonObject toJson(const Subtask &row) { return subtaskToJson(row); }
};

// Append-only: versioned by createdAt and never reported as deleted.
template <> struct SyncedTable<TaskEvent> : AppendOnlyTable<TaskEvent>
{
    static constexpr QStringView remote = u"task_events";
    static constexpr QStringView channel = u"task-events-sync-";
    static std::optional<TaskEvent> fromJson(const QJsonObject &json, const QDateTime &)
    {
        return taskEventFromJson(json);
    }
    static QJsonObject toJson(const TaskEvent &row) { return taskEventToJson(row); }
};

template <> struct SyncedTable<CompassEntry> : EditableTable<CompassEntry>
{
    static constexpr QStringView remote = u"compass_elements";
    static constexpr QStringView channel = u"compass-elements-sync-";
    // Unlike the task-side readers, this one passes `now` to its converter, which uses it for
    // times the JSON leaves out.
    static std::optional<CompassEntry> fromJson(const QJsonObject &json, const QDateTime &now)
    {
        return compassElementFromJson(json, now);
    }
    static QJsonObject toJson(const CompassEntry &row) { return compassElementToJson(row); }
};

template <> struct SyncedTable<CompassLink> : EditableTable<CompassLink>
{
    static constexpr QStringView remote = u"compass_relations";
    static constexpr QStringView channel = u"compass-relations-sync-";
    static std::optional<CompassLink> fromJson(const QJsonObject &json, const QDateTime &now)
    {
        return compassRelationFromJson(json, now);
    }
    static QJsonObject toJson(const CompassLink &row) { return compassRelationToJson(row); }
};

// Append-only like task events, but its reader receives `now` for missing times.
template <> struct SyncedTable<CompassEvent> : AppendOnlyTable<CompassEvent>
{
    static constexpr QStringView remote = u"compass_events";
    static constexpr QStringView channel = u"compass-events-sync-";
    static std::optional<CompassEvent> fromJson(const QJsonObject &json, const QDateTime &now)
    {
        return compassEventFromJson(json, now);
    }
    static QJsonObject toJson(const CompassEvent &row) { return compassEventToJson(row); }
};

// Snapshots are append-only: written once, matched by id, versioned by createdAt.
template <> struct SyncedTable<CompassSnapshot> : AppendOnlyTable<CompassSnapshot>
{
    static constexpr QStringView remote = u"compass_snapshots";
    static constexpr QStringView channel = u"compass-snapshots-sync-";
    static std::optional<CompassSnapshot> fromJson(const QJsonObject &json, const QDateTime &now)
    {
        return compassSnapshotFromJson(json, now);
    }
    static QJsonObject toJson(const CompassSnapshot &row) { return compassSnapshotToJson(row); }
};

// Sessions are updated but never deleted.
template <> struct SyncedTable<AiSession>
{
    static constexpr QStringView remote = u"ai_sessions";
    static constexpr QStringView channel = u"ai-sessions-sync-";
    // Key and snapshot are spelled out rather than inherited from EditableTable, so updatedAt
    // still orders versions while the deleted flag is fixed at false.
    static QString key(const AiSession &row) { return row.id; }
    static SyncSnapshot snapshot(const AiSession &row) { return { row.updatedAt, false, false }; }
    static std::optional<AiSession> fromJson(const QJsonObject &json, const QDateTime &now)
    {
        return aiSessionFromJson(json, now);
    }
    static QJsonObject toJson(const AiSession &row) { return aiSessionToJson(row); }
};

// Append-only, with `now` passed to the reader for missing times.
template <> struct SyncedTable<AiEvent> : AppendOnlyTable<AiEvent>
{
    static constexpr QStringView remote = u"ai_events";
    static constexpr QStringView channel = u"ai-events-sync-";
    static std::optional<AiEvent> fromJson(const QJsonObject &json, const QDateTime &now)
    {
        return aiEventFromJson(json, now);
    }
    static QJsonObject toJson(const AiEvent &row) { return aiEventToJson(row); }
};
