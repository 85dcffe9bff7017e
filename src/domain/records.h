/*
 * Defines the plain records for profiles, settings, goals, projects, tasks, steps, events, compass
 * data and assistant sessions. Each compares field by field through a defaulted operator==, so two
 * records are equal only when every field matches, timestamps included. Records refer to one
 * another by string ids such as userId, goalId or taskId, never by pointers.
 */
#pragma once

#include "domain/enums.h"

#include <QDateTime>
#include <QString>
#include <optional>

// One plain value type per stored table. Fields are the table's columns in order; a nullable
// column is an std::optional. Date-times are local QDateTimes with whole seconds; a "day" is the
// local midnight of that day. The SQL mapping lives with the store; the planning rules work on
// these values directly.

struct Profile
{
    QString userId;
    std::optional<QString> displayName;
    std::optional<QString> locale;
    std::optional<QString> referralCode;
    std::optional<QString> referredBy;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool operator==(const Profile &) const = default;
};

struct Setting
{
    QString userId;
    // dailyLimit, planningMode and dailyBudgetMinutes start at the same values as PlanningLimit's
    // defaults: count mode, 5 tasks, 120 minutes.
    int dailyLimit = 5;
    PlanningMode planningMode = PlanningMode::Count;
    int dailyBudgetMinutes = 120;
    BacklogSort backlogSort = BacklogSort::Manual;
    bool gamificationEnabled = true;
    std::optional<QDateTime> pausedUntil;
    CarryOverMode carryOverMode = CarryOverMode::Manual;
    std::optional<QString> availableWeekly;
    std::optional<QDateTime> availableOverrideDay;
    std::optional<int> availableOverrideMinutes;
    int bufferMinutes = 0;
    std::optional<ReviewInterval> compassReviewInterval;
    std::optional<int> compassReviewDays;
    std::optional<QDateTime> compassLastReview;
    std::optional<QDateTime> compassSetupAt;
    std::optional<QString> aiWithheldContext;
    std::optional<QDateTime> compassOfferedAt;
    std::optional<QString> locale;
    std::optional<qint64> themeSeed;
    std::optional<Appearance> appearance;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool operator==(const Setting &) const = default;
};

struct Goal
{
    QString id;
    QString userId;
    QString name;
    std::optional<QString> description;
    std::optional<QString> timeHorizon;
    GoalStatus status = GoalStatus::Active;
    std::optional<QString> compassElementId;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
    bool operator==(const Goal &) const = default;
};

struct Project
{
    QString id;
    QString userId;
    QString name;
    std::optional<QString> color;
    bool archived = false;
    std::optional<QString> goalId;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
    bool operator==(const Project &) const = default;
};

// Only important, urgent, priorityLevel, dueDate and createdAt take part in the priority order;
// priorityInputOf copies exactly these.
struct Task
{
    QString id;
    QString userId;
    std::optional<QString> projectId;
    std::optional<QString> goalId;
    QString title;
    std::optional<QString> note;
    std::optional<QString> draft;
    bool important = false;
    bool urgent = false;
    // Stored 1 to 4 and shown as A to D; an absent level ranks after every level within the same
    // quadrant.
    std::optional<int> priorityLevel;
    // An absent due date ranks after any present one when quadrant and level tie.
    std::optional<QDateTime> dueDate;
    TaskStatus status = TaskStatus::Backlog;
    std::optional<QDateTime> doneAt;
    std::optional<QDateTime> dayDate;
    // dayPosition and backlogPosition are arbitrary reals; only their order within today's list or
    // the backlog counts.
    std::optional<double> dayPosition;
    std::optional<double> backlogPosition;
    std::optional<Recurrence> recurrence;
    std::optional<int> recurrenceInterval;
    std::optional<QString> recurrenceParent;
    // An absent estimate counts as 0 minutes when today's planned time and a pulled task's own
    // time are summed.
    std::optional<int> estimatedMinutes;
    std::optional<int> actualMinutes;
    // The last tie-breaker of the priority order, compared to the millisecond.
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
    bool operator==(const Task &) const = default;
};

struct Subtask
{
    QString id;
    QString taskId;
    QString title;
    bool done = false;
    // Orders a task's steps in the same way, by relative value only.
    std::optional<double> position;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
    bool operator==(const Subtask &) const = default;
};

// For UnplannedTime events, body holds a payload such as "some:30" and dayDate names the reported
// day.
struct TaskEvent
{
    QString id;
    std::optional<QString> taskId;
    QString userId;
    // A default-built event is a Created event; disruptedDays reads only UnplannedTime ones.
    TaskEventType type = TaskEventType::Created;
    QString body;
    std::optional<QDateTime> dayDate;
    // Decides which report of a day is the latest in disruptedDays.
    QDateTime createdAt;
    bool operator==(const TaskEvent &) const = default;
};

struct CompassEntry
{
    QString id;
    QString userId;
    CompassType type = CompassType::Other;
    QString label;
    std::optional<QString> description;
    CompassOrientation orientation = CompassOrientation::None;
    std::optional<QString> parentId;
    CompassImportance importance = CompassImportance::Unspecified;
    CompassStatus status = CompassStatus::Active;
    std::optional<double> positionX;
    std::optional<double> positionY;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
    bool operator==(const CompassEntry &) const = default;
};

struct CompassLink
{
    QString id;
    QString userId;
    QString fromId;
    QString toId;
    CompassRelationType type = CompassRelationType::Related;
    QDateTime createdAt;
    QDateTime updatedAt;
    std::optional<QDateTime> deletedAt;
    bool operator==(const CompassLink &) const = default;
};

struct CompassEvent
{
    QString id;
    QString userId;
    std::optional<QString> sessionId;
    std::optional<QString> elementId;
    CompassEventType type = CompassEventType::Said;
    QString body;
    QDateTime createdAt;
    bool operator==(const CompassEvent &) const = default;
};

struct CompassSnapshot
{
    QString id;
    QString userId;
    std::optional<QString> sessionId;
    QString payload;
    QDateTime takenAt;
    QDateTime createdAt;
    bool operator==(const CompassSnapshot &) const = default;
};

struct AiSession
{
    QString id;
    QString userId;
    QString taskId;
    QString skillId;
    int skillVersion = 0;
    AssistanceMode assistanceMode = AssistanceMode::Human;
    QDateTime startedAt;
    std::optional<QDateTime> finishedAt;
    std::optional<int> estimatedDurationBefore;
    std::optional<int> actualDuration;
    AiResultStatus resultStatus = AiResultStatus::Open;
    std::optional<AiFeedback> feedback;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool operator==(const AiSession &) const = default;
};

struct AiEvent
{
    QString id;
    QString userId;
    std::optional<QString> sessionId;
    std::optional<QString> taskId;
    AiEventType type = AiEventType::AssistanceOpened;
    QString body;
    QDateTime createdAt;
    bool operator==(const AiEvent &) const = default;
};
