/*
 * Converts rows of the planner's tables and of task events between the backend's JSON and the
 * domain records, with one reader and one writer per table. Each reader wraps the object in a
 * JsonRow tagged with the table's name. It pulls each key through a typed accessor: plain ones for
 * keys the record must have, optional ones for nullable keys, and a few with defaults chosen here.
 * Each writer sends every key its matching reader reads, turning empty optionals into null through
 * nullable, dayValue or timestampValue, and enums into names through nameValue. A key added to a
 * reader needs the same key in its writer, or a round trip loses it.
 */
#include "data/sync/json_values.h"
#include "data/sync/row_formats.h"

using namespace Qt::Literals::StringLiterals;

// Only id, user_id, title, the flags important and urgent, status and the creation and change
// times use accessors without optional in their name. Every other key may be null and leaves its
// field empty. Status goes through name, while recurrence goes through optionalKnownName and may
// come out empty.
Task taskFromJson(const QJsonObject &json)
{
    const JsonRow row(json, u"tasks"_s);
    Task task;
    task.id = row.text(u"id");
    task.userId = row.text(u"user_id");
    task.projectId = row.optionalText(u"project_id");
    task.goalId = row.optionalText(u"goal_id");
    task.title = row.text(u"title");
    task.note = row.optionalText(u"note");
    task.draft = row.optionalText(u"draft");
    task.important = row.boolean(u"important");
    task.urgent = row.boolean(u"urgent");
    task.priorityLevel = row.optionalInteger(u"priority_level");
    // due_date and day_date are calendar days, read with optionalDay and written back with
    // dayValue, while done_at and the other times are instants read with the timestamp accessors.
    task.dueDate = row.optionalDay(u"due_date");
    task.status = row.name<TaskStatus>(u"status");
    task.doneAt = row.optionalTimestamp(u"done_at");
    task.dayDate = row.optionalDay(u"day_date");
    task.dayPosition = row.optionalNumber(u"day_position");
    task.backlogPosition = row.optionalNumber(u"backlog_position");
    task.estimatedMinutes = row.optionalInteger(u"estimated_minutes");
    task.actualMinutes = row.optionalTruncated<int>(u"actual_minutes");
    task.recurrence = row.optionalKnownName<Recurrence>(u"recurrence");
    task.recurrenceInterval = row.optionalTruncated<int>(u"recurrence_interval");
    task.recurrenceParent = row.optionalText(u"recurrence_parent");
    task.createdAt = row.timestamp(u"created_at");
    task.updatedAt = row.timestamp(u"updated_at");
    task.deletedAt = row.optionalTimestamp(u"deleted_at");
    return task;
}

QJsonObject taskToJson(const Task &task)
{
    // Writes the same 24 keys that taskFromJson reads, so a task read and written again keeps each
    // column; an empty note, goal or position goes out as null, not as a missing key.
    return {
        { u"id"_s, task.id },
        { u"user_id"_s, task.userId },
        { u"project_id"_s, nullable(task.projectId) },
        { u"goal_id"_s, nullable(task.goalId) },
        { u"title"_s, task.title },
        { u"note"_s, nullable(task.note) },
        { u"draft"_s, nullable(task.draft) },
        { u"important"_s, task.important },
        { u"urgent"_s, task.urgent },
        { u"priority_level"_s, nullable(task.priorityLevel) },
        { u"due_date"_s, dayValue(task.dueDate) },
        { u"status"_s, nameValue(task.status) },
        { u"done_at"_s, timestampValue(task.doneAt) },
        { u"day_date"_s, dayValue(task.dayDate) },
        { u"day_position"_s, nullable(task.dayPosition) },
        { u"backlog_position"_s, nullable(task.backlogPosition) },
        { u"estimated_minutes"_s, nullable(task.estimatedMinutes) },
        { u"actual_minutes"_s, nullable(task.actualMinutes) },
        { u"recurrence"_s, nameValue(task.recurrence) },
        { u"recurrence_interval"_s, nullable(task.recurrenceInterval) },
        { u"recurrence_parent"_s, nullable(task.recurrenceParent) },
        { u"created_at"_s, timestampValue(task.createdAt) },
        { u"updated_at"_s, timestampValue(task.updatedAt) },
        { u"deleted_at"_s, timestampValue(task.deletedAt) },
    };
}

Goal goalFromJson(const QJsonObject &json)
{
    const JsonRow row(json, u"goals"_s);
    Goal goal;
    goal.id = row.text(u"id");
    goal.userId = row.text(u"user_id");
    goal.name = row.text(u"name");
    goal.description = row.optionalText(u"description");
    goal.timeHorizon = row.optionalText(u"time_horizon");
    // When optionalKnownName yields nothing, the goal reads as Active, so a goal record always
    // holds a status.
    goal.status = row.optionalKnownName<GoalStatus>(u"status").value_or(GoalStatus::Active);
    goal.compassElementId = row.optionalText(u"compass_element_id");
    goal.createdAt = row.timestamp(u"created_at");
    goal.updatedAt = row.timestamp(u"updated_at");
    goal.deletedAt = row.optionalTimestamp(u"deleted_at");
    return goal;
}

QJsonObject goalToJson(const Goal &goal)
{
    // description, time_horizon and compass_element_id go out as null when empty; the goal's
    // status is written through nameValue, like a task's.
    return {
        { u"id"_s, goal.id },
        { u"user_id"_s, goal.userId },
        { u"name"_s, goal.name },
        { u"description"_s, nullable(goal.description) },
        { u"time_horizon"_s, nullable(goal.timeHorizon) },
        { u"status"_s, nameValue(goal.status) },
        { u"compass_element_id"_s, nullable(goal.compassElementId) },
        { u"created_at"_s, timestampValue(goal.createdAt) },
        { u"updated_at"_s, timestampValue(goal.updatedAt) },
        { u"deleted_at"_s, timestampValue(goal.deletedAt) },
    };
}

Project projectFromJson(const QJsonObject &json)
{
    const JsonRow row(json, u"projects"_s);
    Project project;
    project.id = row.text(u"id");
    project.userId = row.text(u"user_id");
    project.name = row.text(u"name");
    project.color = row.optionalText(u"color");
    // archived is read as a required boolean, while color and goal_id may be null.
    project.archived = row.boolean(u"archived");
    project.goalId = row.optionalText(u"goal_id");
    project.createdAt = row.timestamp(u"created_at");
    project.updatedAt = row.timestamp(u"updated_at");
    project.deletedAt = row.optionalTimestamp(u"deleted_at");
    return project;
}

QJsonObject projectToJson(const Project &project)
{
    // archived is sent as a plain boolean, so a project is always written as archived or not.
    return {
        { u"id"_s, project.id },
        { u"user_id"_s, project.userId },
        { u"name"_s, project.name },
        { u"color"_s, nullable(project.color) },
        { u"archived"_s, project.archived },
        { u"goal_id"_s, nullable(project.goalId) },
        { u"created_at"_s, timestampValue(project.createdAt) },
        { u"updated_at"_s, timestampValue(project.updatedAt) },
        { u"deleted_at"_s, timestampValue(project.deletedAt) },
    };
}

// Settings rows have no id: user_id is their only identifying key. Most optional keys get a
// default here, so the record always holds a planning mode (Count), a daily budget (120 minutes),
// a backlog sort (Manual), a gamification flag (true) and a buffer (0). carry_over_mode goes
// through name, like a task's status.
Setting settingFromJson(const QJsonObject &json)
{
    const JsonRow row(json, u"settings"_s);
    Setting setting;
    setting.userId = row.text(u"user_id");
    setting.dailyLimit = row.integer(u"daily_limit");
    setting.planningMode = row.optionalName<PlanningMode>(u"planning_mode").value_or(PlanningMode::Count);
    // For example, a row whose daily_budget_minutes is null reads as 120, and settingToJson then
    // sends 120 rather than null.
    setting.dailyBudgetMinutes = row.optionalTruncated<int>(u"daily_budget_minutes").value_or(120);
    setting.backlogSort = row.optionalName<BacklogSort>(u"backlog_sort").value_or(BacklogSort::Manual);
    setting.gamificationEnabled = row.optionalBoolean(u"gamification_enabled").value_or(true);
    setting.pausedUntil = row.optionalTimestamp(u"paused_until");
    setting.carryOverMode = row.name<CarryOverMode>(u"carry_over_mode");
    setting.locale = row.optionalText(u"locale");
    setting.themeSeed = row.optionalTruncated<qint64>(u"theme_seed");
    setting.availableWeekly = row.optionalText(u"available_weekly");
    // available_override_day is read as an instant with optionalTimestamp, not as a calendar day.
    setting.availableOverrideDay = row.optionalTimestamp(u"available_override_day");
    setting.availableOverrideMinutes = row.optionalTruncated<int>(u"available_override_minutes");
    setting.bufferMinutes = row.optionalTruncated<int>(u"buffer_minutes").value_or(0);
    setting.appearance = row.optionalName<Appearance>(u"appearance");
    setting.compassReviewInterval = row.optionalName<ReviewInterval>(u"compass_review_interval");
    setting.compassReviewDays = row.optionalTruncated<int>(u"compass_review_days");
    setting.compassLastReview = row.optionalTimestamp(u"compass_last_review");
    setting.compassSetupAt = row.optionalTimestamp(u"compass_setup_at");
    setting.compassOfferedAt = row.optionalTimestamp(u"compass_offered_at");
    setting.aiWithheldContext = row.optionalText(u"ai_withheld_context");
    setting.createdAt = row.timestamp(u"created_at");
    setting.updatedAt = row.timestamp(u"updated_at");
    return setting;
}

QJsonObject settingToJson(const Setting &setting)
{
    // daily_limit, daily_budget_minutes and buffer_minutes are written as plain numbers because
    // the record holds them without optional; locale, theme_seed and the other empty fields go out
    // as null.
    return {
        { u"user_id"_s, setting.userId },
        { u"daily_limit"_s, setting.dailyLimit },
        { u"planning_mode"_s, nameValue(setting.planningMode) },
        { u"daily_budget_minutes"_s, setting.dailyBudgetMinutes },
        { u"backlog_sort"_s, nameValue(setting.backlogSort) },
        { u"gamification_enabled"_s, setting.gamificationEnabled },
        { u"paused_until"_s, timestampValue(setting.pausedUntil) },
        { u"carry_over_mode"_s, nameValue(setting.carryOverMode) },
        { u"locale"_s, nullable(setting.locale) },
        { u"theme_seed"_s, nullable(setting.themeSeed) },
        { u"available_weekly"_s, nullable(setting.availableWeekly) },
        { u"available_override_day"_s, timestampValue(setting.availableOverrideDay) },
        { u"available_override_minutes"_s, nullable(setting.availableOverrideMinutes) },
        { u"buffer_minutes"_s, setting.bufferMinutes },
        { u"appearance"_s, nameValue(setting.appearance) },
        { u"compass_review_interval"_s, nameValue(setting.compassReviewInterval) },
        { u"compass_review_days"_s, nullable(setting.compassReviewDays) },
        { u"compass_last_review"_s, timestampValue(setting.compassLastReview) },
        { u"compass_setup_at"_s, timestampValue(setting.compassSetupAt) },
        { u"compass_offered_at"_s, timestampValue(setting.compassOfferedAt) },
        { u"ai_withheld_context"_s, nullable(setting.aiWithheldContext) },
        { u"created_at"_s, timestampValue(setting.createdAt) },
        { u"updated_at"_s, timestampValue(setting.updatedAt) },
    };
}

Subtask subtaskFromJson(const QJsonObject &json)
{
    // Subtasks are keyed by id and tied to their task through task_id; they carry no user_id.
    const JsonRow row(json, u"subtasks"_s);
    Subtask subtask;
    subtask.id = row.text(u"id");
    subtask.taskId = row.text(u"task_id");
    subtask.title = row.text(u"title");
    subtask.done = row.boolean(u"done");
    // position may be null, and subtaskToJson then sends null for it.
    subtask.position = row.optionalNumber(u"position");
    subtask.createdAt = row.timestamp(u"created_at");
    subtask.updatedAt = row.timestamp(u"updated_at");
    subtask.deletedAt = row.optionalTimestamp(u"deleted_at");
    return subtask;
}

QJsonObject subtaskToJson(const Subtask &subtask)
{
    return {
        { u"id"_s, subtask.id },
        { u"task_id"_s, subtask.taskId },
        { u"title"_s, subtask.title },
        { u"done"_s, subtask.done },
        { u"position"_s, nullable(subtask.position) },
        { u"created_at"_s, timestampValue(subtask.createdAt) },
        { u"updated_at"_s, timestampValue(subtask.updatedAt) },
        { u"deleted_at"_s, timestampValue(subtask.deletedAt) },
    };
}

// Checks type before reading any other key, so a row whose type is not usable returns nullopt and
// is skipped. A usable row that lacks id, user_id, body or created_at still fails on the plain
// accessors. Events need not belong to a task, since task_id may be null.
std::optional<TaskEvent> taskEventFromJson(const QJsonObject &json)
{
    const JsonRow row(json, u"task_events"_s);
    const std::optional<TaskEventType> type = row.nameIfUsable<TaskEventType>(u"type");
    if (!type)
        return std::nullopt;
    TaskEvent event;
    event.id = row.text(u"id");
    event.taskId = row.optionalText(u"task_id");
    event.userId = row.text(u"user_id");
    event.type = *type;
    event.body = row.text(u"body");
    // Unlike a task's day_date, an event's day_date is an instant, read with timestampIfUsable and
    // written back with timestampValue.
    event.dayDate = row.timestampIfUsable(u"day_date");
    event.createdAt = row.timestamp(u"created_at");
    return event;
}

QJsonObject taskEventToJson(const TaskEvent &event)
{
    // The writer has no skip case: every event, including one made locally, is written with all
    // seven keys.
    return {
        { u"id"_s, event.id },
        { u"task_id"_s, nullable(event.taskId) },
        { u"user_id"_s, event.userId },
        { u"type"_s, nameValue(event.type) },
        { u"body"_s, event.body },
        { u"day_date"_s, timestampValue(event.dayDate) },
        { u"created_at"_s, timestampValue(event.createdAt) },
    };
}
