#pragma once

#include "data/local/sql_connection.h"
#include "data/local/tables.h"

#include <QList>
#include <QString>

// Databases as older builds left them, built from the table of what each upgrade step added.
namespace OldSchema {

using namespace Qt::Literals::StringLiterals;

// What each upgrade step added: a column, or (empty column) a whole table.
struct Addition
{
    int step;
    QString table;
    QString column;
};

inline const QList<Addition> &additions()
{
    static const QList<Addition> list {
        { 2, u"settings"_s, u"theme_seed"_s },
        { 3, u"settings"_s, u"planning_mode"_s },
        { 3, u"settings"_s, u"daily_budget_minutes"_s },
        { 4, u"tasks"_s, u"actual_minutes"_s },
        { 5, u"settings"_s, u"backlog_sort"_s },
        { 6, u"task_events"_s, {} },
        { 7, u"settings"_s, u"gamification_enabled"_s },
        { 7, u"settings"_s, u"paused_until"_s },
        { 8, u"task_events"_s, u"day_date"_s },
        { 9, u"tasks"_s, u"recurrence"_s },
        { 9, u"tasks"_s, u"recurrence_interval"_s },
        { 10, u"settings"_s, u"available_weekly"_s },
        { 10, u"settings"_s, u"available_override_day"_s },
        { 10, u"settings"_s, u"available_override_minutes"_s },
        { 11, u"tasks"_s, u"recurrence_parent"_s },
        { 13, u"settings"_s, u"buffer_minutes"_s },
        { 14, u"goals"_s, {} },
        { 14, u"projects"_s, u"goal_id"_s },
        { 14, u"tasks"_s, u"goal_id"_s },
        { 15, u"compass_elements"_s, {} },
        { 15, u"compass_relations"_s, {} },
        { 16, u"settings"_s, u"appearance"_s },
        { 17, u"compass_events"_s, {} },
        { 17, u"compass_snapshots"_s, {} },
        { 18, u"ai_sessions"_s, {} },
        { 18, u"ai_events"_s, {} },
        { 19, u"compass_elements"_s, u"position_x"_s },
        { 19, u"compass_elements"_s, u"position_y"_s },
        { 20, u"settings"_s, u"compass_review_interval"_s },
        { 20, u"settings"_s, u"compass_review_days"_s },
        { 20, u"settings"_s, u"compass_last_review"_s },
        { 20, u"settings"_s, u"compass_setup_at"_s },
        { 21, u"goals"_s, u"compass_element_id"_s },
        { 22, u"settings"_s, u"compass_offered_at"_s },
        { 23, u"tasks"_s, u"draft"_s },
        { 24, u"settings"_s, u"ai_withheld_context"_s },
    };
    return list;
}

inline bool addedAfter(int version, const QString &table, const QString &column)
{
    for (const Addition &a : additions()) {
        if (a.step > version && a.table == table && (a.column.isEmpty() || a.column == column))
            return true;
    }
    return false;
}

// The CREATE statement of `table` as a build at `version` wrote it. Before step 12 rebuilt it,
// task_events had a looser definition (a nullable body).
inline QString oldCreateSql(const TableSpec &table, int version)
{
    QStringList definitions;
    for (const ColumnSpec &column : table.columns) {
        if (addedAfter(version, table.name, column.name))
            continue;
        QString definition = column.definitionSql();
        if (table.name == u"task_events" && version < 12 && column.name == u"body")
            definition = u"\"body\" TEXT"_s;
        definitions.append(definition);
    }
    return u"CREATE TABLE \""_s + table.name + u"\" ("_s + definitions.join(u", "_s) + u')';
}

// Creates every table that existed at `version`, with the columns it had then, and sets the version.
inline void create(SqlConnection &c, int version)
{
    for (const TableSpec *table : Tables::all()) {
        if (!addedAfter(version, table->name, {}))
            c.executeScript(oldCreateSql(*table, version));
    }
    c.executeScript(u"PRAGMA user_version = %1"_s.arg(version));
}

} // namespace OldSchema
