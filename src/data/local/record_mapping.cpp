/*
 * Ties each record type to its table and converts between a stored row and the record in both
 * directions. Reading goes through RowReader by column name. A field that may be absent uses an
 * opt getter, which turns NULL into an empty optional. Any other field uses a required getter,
 * which throws StoreError for NULL. Enumerations are read and written by name. Writing builds a
 * RowValues with one entry per column, in the order set is called, and a column name the result
 * lacks makes the read throw StoreError.
 */
#include "record_mapping.h"

#include "data/local/row_reader.h"
#include "data/local/tables.h"

using namespace Qt::Literals::StringLiterals;

// Two compass accessors differ in name from their record types: CompassEntry is stored through
// Tables::compassElements() and CompassLink through Tables::compassRelations(). Look here rather
// than deriving the table from the type name.
template <> const TableSpec &tableOf<Profile>()
{
    return Tables::profiles();
}
template <> const TableSpec &tableOf<Setting>()
{
    return Tables::settings();
}
template <> const TableSpec &tableOf<Goal>()
{
    return Tables::goals();
}
template <> const TableSpec &tableOf<Project>()
{
    return Tables::projects();
}
template <> const TableSpec &tableOf<Task>()
{
    return Tables::tasks();
}
template <> const TableSpec &tableOf<Subtask>()
{
    return Tables::subtasks();
}
template <> const TableSpec &tableOf<TaskEvent>()
{
    return Tables::taskEvents();
}
template <> const TableSpec &tableOf<CompassEntry>()
{
    return Tables::compassElements();
}
template <> const TableSpec &tableOf<CompassLink>()
{
    return Tables::compassRelations();
}
template <> const TableSpec &tableOf<CompassEvent>()
{
    return Tables::compassEvents();
}
template <> const TableSpec &tableOf<CompassSnapshot>()
{
    return Tables::compassSnapshots();
}
template <> const TableSpec &tableOf<AiSession>()
{
    return Tables::aiSessions();
}
template <> const TableSpec &tableOf<AiEvent>()
{
    return Tables::aiEvents();
}

// The braced list fills Profile's members in their declaration order, so each read must stay at
// the position of the member it feeds. If the struct's members are reordered without this list,
// same-typed fields such as locale and referral_code swap with no compile error. Braced-list
// arguments are evaluated left to right, so columns are looked up in the same sequence on every
// row, which keeps the direct reader's per-position index guess hitting.
template <> Profile recordFrom<Profile>(const RowReader &r)
{
    return { r.text(u"user_id"), r.optText(u"display_name"), r.optText(u"locale"),
        r.optText(u"referral_code"), r.optText(u"referred_by"), r.dateTime(u"created_at"),
        r.dateTime(u"updated_at") };
}

// Entries come out in this call order. If a column were set twice, RowValues::set would keep the
// later value at the first position rather than add a second entry.
template <> RowValues recordValues<Profile>(const Profile &p)
{
    RowValues v;
    v.set(u"user_id"_s, p.userId).set(u"display_name"_s, p.displayName).set(u"locale"_s, p.locale);
    v.set(u"referral_code"_s, p.referralCode).set(u"referred_by"_s, p.referredBy);
    v.set(u"created_at"_s, p.createdAt).set(u"updated_at"_s, p.updatedAt);
    return v;
}

// Read statement by statement rather than with a braced list, so the order of these lines, not
// Setting's member order, fixes the lookup sequence. Keeping that sequence the same on every row
// lets each lookup be confirmed with a single name comparison.
template <> Setting recordFrom<Setting>(const RowReader &r)
{
    Setting s;
    s.userId = r.text(u"user_id");
    s.dailyLimit = r.integer(u"daily_limit");
    // A required enumeration throws StoreError both for NULL and for a stored name PlanningMode
    // does not list, so one bad row stops the whole mapping.
    s.planningMode = r.enumValue<PlanningMode>(u"planning_mode");
    s.dailyBudgetMinutes = r.integer(u"daily_budget_minutes");
    s.backlogSort = r.enumValue<BacklogSort>(u"backlog_sort");
    s.gamificationEnabled = r.boolean(u"gamification_enabled");
    s.pausedUntil = r.optDateTime(u"paused_until");
    s.carryOverMode = r.enumValue<CarryOverMode>(u"carry_over_mode");
    s.availableWeekly = r.optText(u"available_weekly");
    s.availableOverrideDay = r.optDateTime(u"available_override_day");
    s.availableOverrideMinutes = r.optInteger(u"available_override_minutes");
    s.bufferMinutes = r.integer(u"buffer_minutes");
    // optEnum yields nothing for NULL, but a non-NULL name the enumeration does not know still
    // throws, as it does for the required form.
    s.compassReviewInterval = r.optEnum<ReviewInterval>(u"compass_review_interval");
    s.compassReviewDays = r.optInteger(u"compass_review_days");
    s.compassLastReview = r.optDateTime(u"compass_last_review");
    s.compassSetupAt = r.optDateTime(u"compass_setup_at");
    s.aiWithheldContext = r.optText(u"ai_withheld_context");
    s.compassOfferedAt = r.optDateTime(u"compass_offered_at");
    s.locale = r.optText(u"locale");
    // theme_seed is the only column read with the 64-bit getter. optInteger would narrow the value
    // through int() and lose its upper bits.
    s.themeSeed = r.optInteger64(u"theme_seed");
    s.appearance = r.optEnum<Appearance>(u"appearance");
    // Date-times are stored as seconds since the epoch. created_at and updated_at use the required
    // getter, so a row with either one NULL is rejected, not given a default time.
    s.createdAt = r.dateTime(u"created_at");
    s.updatedAt = r.dateTime(u"updated_at");
    return s;
}

// Mirrors recordFrom<Setting> column for column under the same names. A new Setting field needs an
// entry in both functions. A column left out here is absent from the RowValues, and one left out
// there is never read back.
template <> RowValues recordValues<Setting>(const Setting &s)
{
    RowValues v;
    v.set(u"user_id"_s, s.userId).set(u"daily_limit"_s, s.dailyLimit).set(u"planning_mode"_s, s.planningMode);
    v.set(u"daily_budget_minutes"_s, s.dailyBudgetMinutes).set(u"backlog_sort"_s, s.backlogSort);
    v.set(u"gamification_enabled"_s, s.gamificationEnabled).set(u"paused_until"_s, s.pausedUntil);
    v.set(u"carry_over_mode"_s, s.carryOverMode).set(u"available_weekly"_s, s.availableWeekly);
    v.set(u"available_override_day"_s, s.availableOverrideDay);
    v.set(u"available_override_minutes"_s, s.availableOverrideMinutes)
        .set(u"buffer_minutes"_s, s.bufferMinutes);
    v.set(u"compass_review_interval"_s, s.compassReviewInterval);
    v.set(u"compass_review_days"_s, s.compassReviewDays).set(u"compass_last_review"_s, s.compassLastReview);
    v.set(u"compass_setup_at"_s, s.compassSetupAt).set(u"ai_withheld_context"_s, s.aiWithheldContext);
    v.set(u"compass_offered_at"_s, s.compassOfferedAt).set(u"locale"_s, s.locale);
    v.set(u"theme_seed"_s, s.themeSeed).set(u"appearance"_s, s.appearance);
    v.set(u"created_at"_s, s.createdAt).set(u"updated_at"_s, s.updatedAt);
    return v;
}

template <> Goal recordFrom<Goal>(const RowReader &r)
{
    // status is required and read by name; name, user_id and id are required text, so a NULL in
    // any of them throws StoreError.
    return { r.text(u"id"), r.text(u"user_id"), r.text(u"name"), r.optText(u"description"),
        r.optText(u"time_horizon"), r.enumValue<GoalStatus>(u"status"), r.optText(u"compass_element_id"),
        r.dateTime(u"created_at"), r.dateTime(u"updated_at"), r.optDateTime(u"deleted_at") };
}

template <> RowValues recordValues<Goal>(const Goal &g)
{
    RowValues v;
    v.set(u"id"_s, g.id)
        .set(u"user_id"_s, g.userId)
        .set(u"name"_s, g.name)
        .set(u"description"_s, g.description);
    v.set(u"time_horizon"_s, g.timeHorizon).set(u"status"_s, g.status);
    v.set(u"compass_element_id"_s, g.compassElementId).set(u"created_at"_s, g.createdAt);
    v.set(u"updated_at"_s, g.updatedAt).set(u"deleted_at"_s, g.deletedAt);
    return v;
}

template <> Project recordFrom<Project>(const RowReader &r)
{
    // archived is read as an integer and counts as true for any non-zero value; a NULL there
    // throws rather than reading as false.
    return { r.text(u"id"), r.text(u"user_id"), r.text(u"name"), r.optText(u"color"), r.boolean(u"archived"),
        r.optText(u"goal_id"), r.dateTime(u"created_at"), r.dateTime(u"updated_at"),
        r.optDateTime(u"deleted_at") };
}

template <> RowValues recordValues<Project>(const Project &p)
{
    RowValues v;
    v.set(u"id"_s, p.id).set(u"user_id"_s, p.userId).set(u"name"_s, p.name).set(u"color"_s, p.color);
    v.set(u"archived"_s, p.archived).set(u"goal_id"_s, p.goalId).set(u"created_at"_s, p.createdAt);
    v.set(u"updated_at"_s, p.updatedAt).set(u"deleted_at"_s, p.deletedAt);
    return v;
}

template <> Task recordFrom<Task>(const RowReader &r)
{
    // Each nullable column goes through an opt getter, so a NULL due_date, day_date or position
    // reads as empty rather than as zero or the epoch.
    Task t;
    t.id = r.text(u"id");
    t.userId = r.text(u"user_id");
    t.projectId = r.optText(u"project_id");
    t.goalId = r.optText(u"goal_id");
    t.title = r.text(u"title");
    t.note = r.optText(u"note");
    t.draft = r.optText(u"draft");
    t.important = r.boolean(u"important");
    t.urgent = r.boolean(u"urgent");
    t.priorityLevel = r.optInteger(u"priority_level");
    t.dueDate = r.optDateTime(u"due_date");
    t.status = r.enumValue<TaskStatus>(u"status");
    t.doneAt = r.optDateTime(u"done_at");
    t.dayDate = r.optDateTime(u"day_date");
    // Positions are read as reals. A cell stored as integer or text is converted the way QVariant
    // converts it rather than rejected.
    t.dayPosition = r.optReal(u"day_position");
    t.backlogPosition = r.optReal(u"backlog_position");
    t.recurrence = r.optEnum<Recurrence>(u"recurrence");
    t.recurrenceInterval = r.optInteger(u"recurrence_interval");
    t.recurrenceParent = r.optText(u"recurrence_parent");
    t.estimatedMinutes = r.optInteger(u"estimated_minutes");
    t.actualMinutes = r.optInteger(u"actual_minutes");
    t.createdAt = r.dateTime(u"created_at");
    t.updatedAt = r.dateTime(u"updated_at");
    t.deletedAt = r.optDateTime(u"deleted_at");
    return t;
}

// Every column read in recordFrom<Task> reappears here under the same name. The two lists have to
// be kept in step by hand when a column is added.
template <> RowValues recordValues<Task>(const Task &t)
{
    RowValues v;
    v.set(u"id"_s, t.id).set(u"user_id"_s, t.userId).set(u"project_id"_s, t.projectId);
    v.set(u"goal_id"_s, t.goalId).set(u"title"_s, t.title).set(u"note"_s, t.note).set(u"draft"_s, t.draft);
    v.set(u"important"_s, t.important).set(u"urgent"_s, t.urgent).set(u"priority_level"_s, t.priorityLevel);
    v.set(u"due_date"_s, t.dueDate).set(u"status"_s, t.status).set(u"done_at"_s, t.doneAt);
    v.set(u"day_date"_s, t.dayDate).set(u"day_position"_s, t.dayPosition);
    v.set(u"backlog_position"_s, t.backlogPosition).set(u"recurrence"_s, t.recurrence);
    v.set(u"recurrence_interval"_s, t.recurrenceInterval).set(u"recurrence_parent"_s, t.recurrenceParent);
    v.set(u"estimated_minutes"_s, t.estimatedMinutes).set(u"actual_minutes"_s, t.actualMinutes);
    v.set(u"created_at"_s, t.createdAt).set(u"updated_at"_s, t.updatedAt).set(u"deleted_at"_s, t.deletedAt);
    return v;
}

template <> Subtask recordFrom<Subtask>(const RowReader &r)
{
    // position may be NULL while done is required. A NULL done throws StoreError instead of
    // reading as not done.
    return { r.text(u"id"), r.text(u"task_id"), r.text(u"title"), r.boolean(u"done"), r.optReal(u"position"),
        r.dateTime(u"created_at"), r.dateTime(u"updated_at"), r.optDateTime(u"deleted_at") };
}

template <> RowValues recordValues<Subtask>(const Subtask &s)
{
    RowValues v;
    v.set(u"id"_s, s.id).set(u"task_id"_s, s.taskId).set(u"title"_s, s.title).set(u"done"_s, s.done);
    v.set(u"position"_s, s.position).set(u"created_at"_s, s.createdAt).set(u"updated_at"_s, s.updatedAt);
    v.set(u"deleted_at"_s, s.deletedAt);
    return v;
}

template <> TaskEvent recordFrom<TaskEvent>(const RowReader &r)
{
    // task_id is the one optional column; user_id, type and body are required, and day_date may be
    // empty.
    return { r.text(u"id"), r.optText(u"task_id"), r.text(u"user_id"), r.enumValue<TaskEventType>(u"type"),
        r.text(u"body"), r.optDateTime(u"day_date"), r.dateTime(u"created_at") };
}

template <> RowValues recordValues<TaskEvent>(const TaskEvent &e)
{
    RowValues v;
    v.set(u"id"_s, e.id).set(u"task_id"_s, e.taskId).set(u"user_id"_s, e.userId).set(u"type"_s, e.type);
    v.set(u"body"_s, e.body).set(u"day_date"_s, e.dayDate).set(u"created_at"_s, e.createdAt);
    return v;
}

// Three required enumerations are read here. Mapping a whole result through recordsFromRows fails
// as soon as any one row holds an unknown name in any of them.
template <> CompassEntry recordFrom<CompassEntry>(const RowReader &r)
{
    CompassEntry c;
    c.id = r.text(u"id");
    c.userId = r.text(u"user_id");
    c.type = r.enumValue<CompassType>(u"type");
    c.label = r.text(u"label");
    c.description = r.optText(u"description");
    c.orientation = r.enumValue<CompassOrientation>(u"orientation");
    c.parentId = r.optText(u"parent_id");
    c.importance = r.enumValue<CompassImportance>(u"importance");
    c.status = r.enumValue<CompassStatus>(u"status");
    c.positionX = r.optReal(u"position_x");
    c.positionY = r.optReal(u"position_y");
    c.archivedAt = r.optDateTime(u"archived_at");
    c.createdAt = r.dateTime(u"created_at");
    c.updatedAt = r.dateTime(u"updated_at");
    c.deletedAt = r.optDateTime(u"deleted_at");
    return c;
}

template <> RowValues recordValues<CompassEntry>(const CompassEntry &c)
{
    RowValues v;
    v.set(u"id"_s, c.id).set(u"user_id"_s, c.userId).set(u"type"_s, c.type).set(u"label"_s, c.label);
    v.set(u"description"_s, c.description)
        .set(u"orientation"_s, c.orientation)
        .set(u"parent_id"_s, c.parentId);
    v.set(u"importance"_s, c.importance).set(u"status"_s, c.status).set(u"position_x"_s, c.positionX);
    v.set(u"position_y"_s, c.positionY).set(u"archived_at"_s, c.archivedAt).set(u"created_at"_s, c.createdAt);
    v.set(u"updated_at"_s, c.updatedAt).set(u"deleted_at"_s, c.deletedAt);
    return v;
}

template <> CompassLink recordFrom<CompassLink>(const RowReader &r)
{
    // from_id and to_id are both required text, so a link row whose endpoint column is NULL throws
    // rather than mapping to an empty id.
    return { r.text(u"id"), r.text(u"user_id"), r.text(u"from_id"), r.text(u"to_id"),
        r.enumValue<CompassRelationType>(u"type"), r.dateTime(u"created_at"), r.dateTime(u"updated_at"),
        r.optDateTime(u"deleted_at") };
}

template <> RowValues recordValues<CompassLink>(const CompassLink &l)
{
    RowValues v;
    v.set(u"id"_s, l.id).set(u"user_id"_s, l.userId).set(u"from_id"_s, l.fromId).set(u"to_id"_s, l.toId);
    v.set(u"type"_s, l.type).set(u"created_at"_s, l.createdAt).set(u"updated_at"_s, l.updatedAt);
    v.set(u"deleted_at"_s, l.deletedAt);
    return v;
}

template <> CompassEvent recordFrom<CompassEvent>(const RowReader &r)
{
    return { r.text(u"id"), r.text(u"user_id"), r.optText(u"session_id"), r.optText(u"element_id"),
        r.enumValue<CompassEventType>(u"type"), r.text(u"body"), r.dateTime(u"created_at") };
}

template <> RowValues recordValues<CompassEvent>(const CompassEvent &e)
{
    RowValues v;
    v.set(u"id"_s, e.id).set(u"user_id"_s, e.userId).set(u"session_id"_s, e.sessionId);
    v.set(u"element_id"_s, e.elementId).set(u"type"_s, e.type).set(u"body"_s, e.body);
    v.set(u"created_at"_s, e.createdAt);
    return v;
}

template <> CompassSnapshot recordFrom<CompassSnapshot>(const RowReader &r)
{
    // payload is required text and session_id optional; taken_at and created_at are separate
    // required date-times.
    return { r.text(u"id"), r.text(u"user_id"), r.optText(u"session_id"), r.text(u"payload"),
        r.dateTime(u"taken_at"), r.dateTime(u"created_at") };
}

template <> RowValues recordValues<CompassSnapshot>(const CompassSnapshot &s)
{
    RowValues v;
    v.set(u"id"_s, s.id).set(u"user_id"_s, s.userId).set(u"session_id"_s, s.sessionId);
    v.set(u"payload"_s, s.payload).set(u"taken_at"_s, s.takenAt).set(u"created_at"_s, s.createdAt);
    return v;
}

template <> AiSession recordFrom<AiSession>(const RowReader &r)
{
    AiSession s;
    s.id = r.text(u"id");
    s.userId = r.text(u"user_id");
    s.taskId = r.text(u"task_id");
    s.skillId = r.text(u"skill_id");
    // skill_version goes through the required integer getter, which narrows the stored 64-bit
    // value with int().
    s.skillVersion = r.integer(u"skill_version");
    s.assistanceMode = r.enumValue<AssistanceMode>(u"assistance_mode");
    s.startedAt = r.dateTime(u"started_at");
    s.finishedAt = r.optDateTime(u"finished_at");
    s.estimatedDurationBefore = r.optInteger(u"estimated_duration_before");
    s.actualDuration = r.optInteger(u"actual_duration");
    s.resultStatus = r.enumValue<AiResultStatus>(u"result_status");
    // feedback is optional while result_status is required. A NULL feedback reads as empty, but an
    // unknown feedback name still throws.
    s.feedback = r.optEnum<AiFeedback>(u"feedback");
    s.createdAt = r.dateTime(u"created_at");
    s.updatedAt = r.dateTime(u"updated_at");
    return s;
}

template <> RowValues recordValues<AiSession>(const AiSession &s)
{
    RowValues v;
    v.set(u"id"_s, s.id)
        .set(u"user_id"_s, s.userId)
        .set(u"task_id"_s, s.taskId)
        .set(u"skill_id"_s, s.skillId);
    v.set(u"skill_version"_s, s.skillVersion).set(u"assistance_mode"_s, s.assistanceMode);
    v.set(u"started_at"_s, s.startedAt).set(u"finished_at"_s, s.finishedAt);
    v.set(u"estimated_duration_before"_s, s.estimatedDurationBefore)
        .set(u"actual_duration"_s, s.actualDuration);
    v.set(u"result_status"_s, s.resultStatus).set(u"feedback"_s, s.feedback);
    v.set(u"created_at"_s, s.createdAt).set(u"updated_at"_s, s.updatedAt);
    return v;
}

template <> AiEvent recordFrom<AiEvent>(const RowReader &r)
{
    // Same layout as the compass and task events: a required id, user and body, optional links,
    // and only a creation time.
    return { r.text(u"id"), r.text(u"user_id"), r.optText(u"session_id"), r.optText(u"task_id"),
        r.enumValue<AiEventType>(u"type"), r.text(u"body"), r.dateTime(u"created_at") };
}

template <> RowValues recordValues<AiEvent>(const AiEvent &e)
{
    RowValues v;
    // No updated_at or deleted_at is set, matching the columns recordFrom<AiEvent> reads back.
    v.set(u"id"_s, e.id).set(u"user_id"_s, e.userId).set(u"session_id"_s, e.sessionId);
    v.set(u"task_id"_s, e.taskId).set(u"type"_s, e.type).set(u"body"_s, e.body);
    v.set(u"created_at"_s, e.createdAt);
    return v;
}
