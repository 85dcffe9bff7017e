/*
 * Declares the schema of every store table as TableSpec values, built from small helpers that each
 * fix a column's kind, nullability, default SQL or reference. Each table is a function-local
 * static, built on its first call and returned by reference, so all callers share one instance.
 * all() lists the tables in a fixed order and byName searches that list. TableWriter checks writes
 * against these specs; each Enum column takes its allowed values from enumNames<E>() of its enum
 * type.
 */
#include "tables.h"

#include "domain/enums.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The only kind-Id column. TableWriter::insert fills it with a UUID when a write leaves it empty,
// and checkValue accepts it as null.
ColumnSpec id()
{
    return { .name = u"id"_s, .kind = ColumnKind::Id, .primaryKey = true };
}

// Text, not nullable and without default SQL.
ColumnSpec text(const QString &name)
{
    return { .name = name, .kind = ColumnKind::Text };
}

ColumnSpec optText(const QString &name)
{
    return { .name = name, .kind = ColumnKind::Text, .nullable = true };
}

// `target` is the referenced table and column as SQL text, such as "goals (id)". The column itself
// stays Text.
ColumnSpec reference(const QString &name, const QString &target, bool nullable)
{
    return { .name = name, .kind = ColumnKind::Text, .nullable = nullable, .references = target };
}

// The default is kept as SQL text; for example, 5 becomes "5".
ColumnSpec integer(const QString &name, int defaultValue)
{
    return { .name = name, .kind = ColumnKind::Integer, .defaultSql = QString::number(defaultValue) };
}

// Like integer, but with no default SQL.
ColumnSpec requiredInteger(const QString &name)
{
    return { .name = name, .kind = ColumnKind::Integer };
}

ColumnSpec optInteger(const QString &name)
{
    return { .name = name, .kind = ColumnKind::Integer, .nullable = true };
}

ColumnSpec optReal(const QString &name)
{
    return { .name = name, .kind = ColumnKind::Real, .nullable = true };
}

// true becomes SQL 1 and false becomes 0.
ColumnSpec boolean(const QString &name, bool defaultValue)
{
    return { .name = name, .kind = ColumnKind::Boolean, .defaultSql = defaultValue ? u"1"_s : u"0"_s };
}

// Defaults to the SQL held in kNowSql.
ColumnSpec now(const QString &name)
{
    return { .name = name, .kind = ColumnKind::DateTime, .defaultSql = kNowSql };
}

ColumnSpec optDateTime(const QString &name)
{
    return { .name = name, .kind = ColumnKind::DateTime, .nullable = true };
}

ColumnSpec optDay(const QString &name)
{
    return { .name = name, .kind = ColumnKind::Day, .nullable = true };
}

// With a default, defaultSql is the value's enumName in single quotes, an SQL string literal.
// std::nullopt leaves defaultSql unset.
template <typename E> ColumnSpec enumeration(const QString &name, std::optional<E> defaultValue)
{
    ColumnSpec c { .name = name, .kind = ColumnKind::Enum, .enumNames = enumNames<E>() };
    if (defaultValue)
        c.defaultSql = u'\'' + enumName(*defaultValue) + u'\'';
    return c;
}

// Nullable Enum without a default; a non-null value must still be one of enumNames.
template <typename E> ColumnSpec optEnumeration(const QString &name)
{
    return { .name = name, .kind = ColumnKind::Enum, .nullable = true, .enumNames = enumNames<E>() };
}

// Keys a table by user_id, one row per owner. The name is not id, so TableWriter::insert generates
// no value for it.
ColumnSpec ownerKey()
{
    return { .name = u"user_id"_s, .kind = ColumnKind::Text, .primaryKey = true };
}

} // namespace

namespace Tables {

const TableSpec &profiles()
{
    // referral_code is written inline: nullable and unique, with no kind given.
    static const TableSpec spec { u"profiles"_s,
        { ownerKey(), optText(u"display_name"_s), optText(u"locale"_s),
            { .name = u"referral_code"_s, .nullable = true, .unique = true }, optText(u"referred_by"_s),
            now(u"created_at"_s), now(u"updated_at"_s) } };
    return spec;
}

const TableSpec &settings()
{
    // One row per owner; apart from the key, every column is nullable or carries default SQL.
    static const TableSpec spec { u"settings"_s,
        { ownerKey(), integer(u"daily_limit"_s, 5),
            enumeration(u"planning_mode"_s, std::optional(PlanningMode::Count)),
            integer(u"daily_budget_minutes"_s, 120),
            enumeration(u"backlog_sort"_s, std::optional(BacklogSort::Manual)),
            boolean(u"gamification_enabled"_s, true), optDateTime(u"paused_until"_s),
            enumeration(u"carry_over_mode"_s, std::optional(CarryOverMode::Manual)),
            optText(u"available_weekly"_s), optDateTime(u"available_override_day"_s),
            optInteger(u"available_override_minutes"_s), integer(u"buffer_minutes"_s, 0),
            optEnumeration<ReviewInterval>(u"compass_review_interval"_s),
            optInteger(u"compass_review_days"_s), optDateTime(u"compass_last_review"_s),
            optDateTime(u"compass_setup_at"_s), optText(u"ai_withheld_context"_s),
            optDateTime(u"compass_offered_at"_s), optText(u"locale"_s), optInteger(u"theme_seed"_s),
            optEnumeration<Appearance>(u"appearance"_s), now(u"created_at"_s), now(u"updated_at"_s) } };
    return spec;
}

const TableSpec &goals()
{
    // user_id is plain required text here, not a reference or a key.
    static const TableSpec spec { u"goals"_s,
        { id(), text(u"user_id"_s), text(u"name"_s), optText(u"description"_s), optText(u"time_horizon"_s),
            enumeration(u"status"_s, std::optional(GoalStatus::Active)), optText(u"compass_element_id"_s),
            now(u"created_at"_s), now(u"updated_at"_s), optDateTime(u"deleted_at"_s) } };
    return spec;
}

const TableSpec &projects()
{
    // goal_id is a nullable reference to goals.
    static const TableSpec spec { u"projects"_s,
        { id(), text(u"user_id"_s), text(u"name"_s), optText(u"color"_s), boolean(u"archived"_s, false),
            reference(u"goal_id"_s, u"goals (id)"_s, true), now(u"created_at"_s), now(u"updated_at"_s),
            optDateTime(u"deleted_at"_s) } };
    return spec;
}

const TableSpec &tasks()
{
    // project_id and goal_id are both nullable references.
    static const TableSpec spec { u"tasks"_s,
        { id(), text(u"user_id"_s), reference(u"project_id"_s, u"projects (id)"_s, true),
            reference(u"goal_id"_s, u"goals (id)"_s, true), text(u"title"_s), optText(u"note"_s),
            optText(u"draft"_s), boolean(u"important"_s, false), boolean(u"urgent"_s, false),
            optInteger(u"priority_level"_s), optDay(u"due_date"_s),
            enumeration(u"status"_s, std::optional(TaskStatus::Backlog)), optDateTime(u"done_at"_s),
            optDay(u"day_date"_s), optReal(u"day_position"_s), optReal(u"backlog_position"_s),
            optEnumeration<Recurrence>(u"recurrence"_s), optInteger(u"recurrence_interval"_s),
            optText(u"recurrence_parent"_s), optInteger(u"estimated_minutes"_s),
            optInteger(u"actual_minutes"_s), now(u"created_at"_s), now(u"updated_at"_s),
            optDateTime(u"deleted_at"_s) } };
    return spec;
}

const TableSpec &subtasks()
{
    // Every subtask needs a task: task_id is a non-nullable reference.
    static const TableSpec spec { u"subtasks"_s,
        { id(), reference(u"task_id"_s, u"tasks (id)"_s, false), text(u"title"_s), boolean(u"done"_s, false),
            optReal(u"position"_s), now(u"created_at"_s), now(u"updated_at"_s),
            optDateTime(u"deleted_at"_s) } };
    return spec;
}

const TableSpec &taskEvents()
{
    // type has no default SQL, and the event's task reference may be null.
    static const TableSpec spec { u"task_events"_s,
        { id(), reference(u"task_id"_s, u"tasks (id)"_s, true), text(u"user_id"_s),
            enumeration<TaskEventType>(u"type"_s, std::nullopt), text(u"body"_s), optDay(u"day_date"_s),
            now(u"created_at"_s) } };
    return spec;
}

const TableSpec &compassElements()
{
    static const TableSpec spec { u"compass_elements"_s,
        { id(), text(u"user_id"_s), enumeration<CompassType>(u"type"_s, std::nullopt), text(u"label"_s),
            optText(u"description"_s), enumeration(u"orientation"_s, std::optional(CompassOrientation::None)),
            optText(u"parent_id"_s),
            enumeration(u"importance"_s, std::optional(CompassImportance::Unspecified)),
            enumeration(u"status"_s, std::optional(CompassStatus::Active)), optReal(u"position_x"_s),
            optReal(u"position_y"_s), optDateTime(u"archived_at"_s), now(u"created_at"_s),
            now(u"updated_at"_s), optDateTime(u"deleted_at"_s) } };
    return spec;
}

const TableSpec &compassRelations()
{
    static const TableSpec spec { u"compass_relations"_s,
        { id(), text(u"user_id"_s), text(u"from_id"_s), text(u"to_id"_s),
            enumeration<CompassRelationType>(u"type"_s, std::nullopt), now(u"created_at"_s),
            now(u"updated_at"_s), optDateTime(u"deleted_at"_s) } };
    return spec;
}

const TableSpec &compassEvents()
{
    static const TableSpec spec { u"compass_events"_s,
        { id(), text(u"user_id"_s), optText(u"session_id"_s), optText(u"element_id"_s),
            enumeration<CompassEventType>(u"type"_s, std::nullopt), text(u"body"_s), now(u"created_at"_s) } };
    return spec;
}

const TableSpec &compassSnapshots()
{
    static const TableSpec spec { u"compass_snapshots"_s,
        { id(), text(u"user_id"_s), optText(u"session_id"_s), text(u"payload"_s), now(u"taken_at"_s),
            now(u"created_at"_s) } };
    return spec;
}

const TableSpec &aiSessions()
{
    // skill_version is an integer with neither null nor default SQL.
    static const TableSpec spec { u"ai_sessions"_s,
        { id(), text(u"user_id"_s), text(u"task_id"_s), text(u"skill_id"_s),
            requiredInteger(u"skill_version"_s),
            enumeration<AssistanceMode>(u"assistance_mode"_s, std::nullopt), now(u"started_at"_s),
            optDateTime(u"finished_at"_s), optInteger(u"estimated_duration_before"_s),
            optInteger(u"actual_duration"_s),
            enumeration(u"result_status"_s, std::optional(AiResultStatus::Open)),
            optEnumeration<AiFeedback>(u"feedback"_s), now(u"created_at"_s), now(u"updated_at"_s) } };
    return spec;
}

const TableSpec &aiEvents()
{
    static const TableSpec spec { u"ai_events"_s,
        { id(), text(u"user_id"_s), optText(u"session_id"_s), optText(u"task_id"_s),
            enumeration<AiEventType>(u"type"_s, std::nullopt), { .name = u"body"_s, .defaultSql = u"''"_s },
            now(u"created_at"_s) } };
    return spec;
}

const QList<const TableSpec *> &all()
{
    // The order is fixed here. The pointers point at the function-local statics above, which live
    // until the program ends.
    static const QList<const TableSpec *> tables { &profiles(), &settings(), &goals(), &projects(), &tasks(),
        &subtasks(), &taskEvents(), &compassElements(), &compassRelations(), &compassEvents(),
        &compassSnapshots(), &aiSessions(), &aiEvents() };
    return tables;
}

const TableSpec *byName(QStringView name)
{
    // A linear, exact, case-sensitive match on the table name; an unknown name yields nullptr.
    for (const TableSpec *spec : all()) {
        if (spec->name == name)
            return spec;
    }
    return nullptr;
}

} // namespace Tables
