/*
 * Builds JSON rows for the app's twelve tables, each with a fresh UUID and fixed sample values. It
 * also gives the list of those tables and, for each one, a text column that an update can change.
 * rowFor, allTables and mutableColumn use the same table names, so a test can loop over allTables
 * and ask the other two about each entry.
 */
#include "test_rows.h"

#include <QHash>
#include <QUuid>

using namespace Qt::StringLiterals;

QString newId()
{
    // Gives the UUID as lowercase hex with hyphens and no braces.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QJsonObject rowFor(const QString &table, const QString &userId, QString taskId)
{
    // The id is drawn for every table, including settings, whose row has no id field.
    const QString id = newId();
    if (taskId.isEmpty())
        taskId = newId();
    // One timestamp serves as both created_at and updated_at for tasks and goals.
    const QString at = u"2026-05-01T08:30:00.000Z"_s;
    if (table == "tasks"_L1)
        return { { u"id"_s, id }, { u"user_id"_s, userId }, { u"title"_s, u"Write report"_s },
            { u"status"_s, u"backlog"_s }, { u"important"_s, true }, { u"urgent"_s, false },
            { u"created_at"_s, at }, { u"updated_at"_s, at } };
    if (table == "goals"_L1)
        return { { u"id"_s, id }, { u"user_id"_s, userId }, { u"name"_s, u"Health"_s },
            { u"created_at"_s, at }, { u"updated_at"_s, at } };
    if (table == "projects"_L1)
        return { { u"id"_s, id }, { u"user_id"_s, userId }, { u"name"_s, u"House"_s },
            { u"archived"_s, false } };
    // The settings row is keyed by user_id alone: it has no id field, and the id drawn above goes
    // unused.
    if (table == "settings"_L1)
        return { { u"user_id"_s, userId }, { u"daily_limit"_s, 5 }, { u"carry_over_mode"_s, u"manual"_s },
            { u"locale"_s, u"de"_s } };
    if (table == "subtasks"_L1)
        return { { u"id"_s, id }, { u"task_id"_s, taskId }, { u"title"_s, u"Outline"_s },
            { u"done"_s, false } };
    if (table == "task_events"_L1)
        return { { u"id"_s, id }, { u"user_id"_s, userId }, { u"task_id"_s, taskId },
            { u"type"_s, u"created"_s }, { u"body"_s, u"{}"_s } };
    if (table == "compass_elements"_L1)
        return { { u"id"_s, id }, { u"user_id"_s, userId }, { u"type"_s, u"value"_s },
            { u"label"_s, u"Honesty"_s } };
    // from_id and to_id are new ids of their own, not taskId.
    if (table == "compass_relations"_L1)
        return { { u"id"_s, id }, { u"user_id"_s, userId }, { u"from_id"_s, newId() },
            { u"to_id"_s, newId() }, { u"type"_s, u"supports"_s } };
    if (table == "compass_events"_L1)
        return { { u"id"_s, id }, { u"user_id"_s, userId }, { u"type"_s, u"added"_s },
            { u"body"_s, u"{}"_s } };
    if (table == "compass_snapshots"_L1)
        return { { u"id"_s, id }, { u"user_id"_s, userId }, { u"payload"_s, u"[]"_s } };
    if (table == "ai_sessions"_L1)
        return { { u"id"_s, id }, { u"user_id"_s, userId }, { u"task_id"_s, taskId },
            { u"skill_id"_s, u"plan"_s }, { u"assistance_mode"_s, u"guided"_s } };
    // Any name not matched above, ai_events among them, gets this event-shaped row. An unknown
    // table name gets it too.
    return { { u"id"_s, id }, { u"user_id"_s, userId }, { u"type"_s, u"opened"_s }, { u"body"_s, u"x"_s } };
}

QString mutableColumn(const QString &table)
{
    static const QHash<QString, QString> columns { { u"tasks"_s, u"title"_s }, { u"goals"_s, u"name"_s },
        { u"projects"_s, u"name"_s }, { u"settings"_s, u"locale"_s }, { u"subtasks"_s, u"title"_s },
        { u"task_events"_s, u"body"_s }, { u"compass_elements"_s, u"label"_s },
        { u"compass_relations"_s, u"type"_s }, { u"compass_events"_s, u"body"_s },
        { u"compass_snapshots"_s, u"payload"_s }, { u"ai_sessions"_s, u"skill_id"_s },
        { u"ai_events"_s, u"body"_s } };
    // An unknown table name gives an empty string.
    return columns.value(table);
}

const QStringList &allTables()
{
    // Listed in the same order as rowFor's branches, with ai_events last because it is the
    // fallback row.
    static const QStringList tables { u"tasks"_s, u"goals"_s, u"projects"_s, u"settings"_s, u"subtasks"_s,
        u"task_events"_s, u"compass_elements"_s, u"compass_relations"_s, u"compass_events"_s,
        u"compass_snapshots"_s, u"ai_sessions"_s, u"ai_events"_s };

    return tables;
}
