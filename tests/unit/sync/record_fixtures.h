/*
 * Builds two versions of each synced record type for the row-format tests. The bare version sets
 * only the fields its table requires. The full version starts from the bare one and also sets
 * every optional value. Times come from at() and dayOf(), which build local-time values in one
 * fixed year, so every conversion to or from UTC depends on the time zone the tests run in.
 * Several required fields hold values other than the ones a reader falls back to, so a round trip
 * through a fallback would not compare equal.
 */
#pragma once

#include "domain/records.h"

#include <QDateTime>

// Each synced record twice: with only what the table requires, and with every optional value set.

// Tests run in Europe/Berlin: UTC+2 in May, UTC+1 in January.
inline QDateTime at(int month, int day, int hour, int minute = 0, int second = 0)
{
    // A QDateTime built from a date and a time carries local time: at(5, 1, 10, 30) is 08:30 UTC
    // under UTC+2, and at(1, 15, 8) is 07:00 UTC under UTC+1.
    return QDateTime(QDate(2026, month, day), QTime(hour, minute, second));
}

inline QDateTime dayOf(int month, int day)
{
    // startOfDay gives local midnight, which in May is 22:00 UTC on the previous day.
    return QDate(2026, month, day).startOfDay();
}

inline Task bareTask()
{
    Task task;
    task.id = QStringLiteral("t1");
    task.userId = QStringLiteral("u1");
    task.title = QStringLiteral("Write the report");
    task.urgent = true;
    task.status = TaskStatus::Today;
    // Non-zero seconds here and in doneAt make a writer or reader that dropped seconds fail the
    // round trip.
    task.createdAt = at(4, 20, 9, 15, 30);
    task.updatedAt = at(5, 1, 10, 30);
    return task;
}

inline Task fullTask()
{
    Task task = bareTask();
    task.projectId = QStringLiteral("p1");
    task.goalId = QStringLiteral("g1");
    task.note = QStringLiteral("Two pages");
    task.draft = QStringLiteral("Intro first");
    task.important = true;
    task.priorityLevel = 2;
    task.dueDate = dayOf(5, 3);
    // The full task switches its status to Done, to go with the doneAt it adds.
    task.status = TaskStatus::Done;
    task.doneAt = at(5, 2, 17, 45, 5);
    task.dayDate = dayOf(5, 1);
    // Halves and quarters are exact in binary doubles, so they survive JSON unchanged, and the
    // negative one checks the sign.
    task.dayPosition = 1.5;
    task.backlogPosition = -2.25;
    // Custom recurrence with interval 3 and a parent id other than the task's own fills all three
    // recurrence keys.
    task.recurrence = Recurrence::Custom;
    task.recurrenceInterval = 3;
    task.recurrenceParent = QStringLiteral("t0");
    task.estimatedMinutes = 45;
    task.actualMinutes = 50;
    task.deletedAt = at(5, 4, 8);
    return task;
}

inline Goal bareGoal()
{
    Goal goal;
    goal.id = QStringLiteral("g1");
    goal.userId = QStringLiteral("u1");
    goal.name = QStringLiteral("Run a marathon");
    goal.createdAt = at(1, 10, 7);
    goal.updatedAt = at(3, 2, 8);
    return goal;
}

inline Goal fullGoal()
{
    Goal goal = bareGoal();
    goal.description = QStringLiteral("Under four hours");
    goal.timeHorizon = QStringLiteral("year");
    // Achieved differs from the active status that a null, missing or unknown value reads as.
    goal.status = GoalStatus::Achieved;
    goal.compassElementId = QStringLiteral("c1");
    goal.deletedAt = at(5, 1, 9);
    return goal;
}

inline Project bareProject()
{
    Project project;
    project.id = QStringLiteral("p1");
    project.userId = QStringLiteral("u1");
    project.name = QStringLiteral("Garden");
    project.createdAt = at(2, 1, 10);
    project.updatedAt = at(2, 3, 11);
    return project;
}

inline Project fullProject()
{
    Project project = bareProject();
    project.color = QStringLiteral("#336699");
    project.archived = true;
    project.goalId = QStringLiteral("g1");
    project.deletedAt = at(2, 5, 12);
    return project;
}

inline Setting bareSetting()
{
    Setting setting;
    setting.userId = QStringLiteral("u1");
    setting.dailyLimit = 4;
    // carryOverMode has no fallback: a missing or unknown value makes the settings row fail to
    // read.
    setting.carryOverMode = CarryOverMode::Auto;
    setting.createdAt = at(1, 1, 9);
    setting.updatedAt = at(5, 1, 9);
    return setting;
}

// Every value differs from the default a missing key would give.
inline Setting fullSetting()
{
    Setting setting = bareSetting();
    setting.planningMode = PlanningMode::Time;
    setting.dailyBudgetMinutes = 90;
    setting.backlogSort = BacklogSort::Priority;
    setting.gamificationEnabled = false;
    // Local midnight in May, whose UTC form falls on the previous day.
    setting.pausedUntil = at(5, 10, 0);
    // Seven comma-separated values held as a single string.
    setting.availableWeekly = QStringLiteral("60,60,60,60,60,0,0");
    // A local midnight that the settings writer sends as a full UTC instant rather than as a date.
    setting.availableOverrideDay = dayOf(5, 2);
    setting.availableOverrideMinutes = 30;
    setting.bufferMinutes = 15;
    setting.compassReviewInterval = ReviewInterval::HalfYearly;
    setting.compassReviewDays = 10;
    setting.compassLastReview = at(4, 1, 20);
    setting.compassSetupAt = at(3, 1, 20);
    setting.aiWithheldContext = QStringLiteral("health");
    setting.compassOfferedAt = at(2, 1, 20);
    setting.locale = QStringLiteral("de");
    setting.themeSeed = 4282339765; // an ARGB colour, beyond the range of int
    setting.appearance = Appearance::Frisch;
    return setting;
}

inline Subtask bareSubtask()
{
    Subtask subtask;
    subtask.id = QStringLiteral("s1");
    subtask.taskId = QStringLiteral("t1");
    subtask.title = QStringLiteral("Outline");
    subtask.createdAt = at(4, 21, 9);
    subtask.updatedAt = at(4, 22, 9);
    return subtask;
}

inline Subtask fullSubtask()
{
    Subtask subtask = bareSubtask();
    subtask.done = true;
    subtask.position = 0.75;
    subtask.deletedAt = at(4, 23, 9);
    return subtask;
}

inline TaskEvent bareTaskEvent()
{
    TaskEvent event;
    event.id = QStringLiteral("e1");
    event.userId = QStringLiteral("u1");
    // The full event switches to DaySelected and adds taskId and dayDate.
    event.type = TaskEventType::EstimateAccepted;
    // The body is JSON held as text, not as a nested JSON object.
    event.body = QStringLiteral("{\"minutes\":30}");
    event.createdAt = at(5, 1, 10, 5);
    return event;
}

inline TaskEvent fullTaskEvent()
{
    TaskEvent event = bareTaskEvent();
    event.taskId = QStringLiteral("t1");
    event.type = TaskEventType::DaySelected;
    event.dayDate = dayOf(5, 1);
    return event;
}

inline CompassEntry bareCompassElement()
{
    CompassEntry element;
    element.id = QStringLiteral("c1");
    element.userId = QStringLiteral("u1");
    element.type = CompassType::Relationship;
    element.label = QStringLiteral("Family");
    // These three differ from the none, unspecified and active values the reader falls back to, so
    // a fallback would break the comparison.
    element.orientation = CompassOrientation::Preserve;
    element.importance = CompassImportance::Important;
    element.status = CompassStatus::Paused;
    element.createdAt = at(3, 1, 18);
    element.updatedAt = at(3, 2, 18);
    return element;
}

inline CompassEntry fullCompassElement()
{
    CompassEntry element = bareCompassElement();
    element.description = QStringLiteral("Weekly call with my sister");
    element.parentId = QStringLiteral("c0");
    // Quarter and half steps, one of them negative, are exact in binary doubles.
    element.positionX = 0.25;
    element.positionY = -0.5;
    element.archivedAt = at(3, 3, 18);
    element.deletedAt = at(3, 4, 18);
    return element;
}

inline CompassLink bareCompassRelation()
{
    CompassLink relation;
    relation.id = QStringLiteral("r1");
    relation.userId = QStringLiteral("u1");
    relation.fromId = QStringLiteral("c1");
    relation.toId = QStringLiteral("c2");
    // A known relation type; an unknown type makes the reader skip the whole row.
    relation.type = CompassRelationType::Supports;
    relation.createdAt = at(3, 5, 18);
    relation.updatedAt = at(3, 6, 18);
    return relation;
}

inline CompassLink fullCompassRelation()
{
    CompassLink relation = bareCompassRelation();
    relation.deletedAt = at(3, 7, 18);
    return relation;
}

inline CompassEvent bareCompassEvent()
{
    CompassEvent event;
    event.id = QStringLiteral("ce1");
    event.userId = QStringLiteral("u1");
    event.type = CompassEventType::GoalLinked;
    event.body = QStringLiteral("{}");
    event.createdAt = at(3, 8, 18);
    return event;
}

inline CompassEvent fullCompassEvent()
{
    CompassEvent event = bareCompassEvent();
    event.sessionId = QStringLiteral("cs1");
    event.elementId = QStringLiteral("c1");
    return event;
}

inline CompassSnapshot bareCompassSnapshot()
{
    CompassSnapshot snapshot;
    snapshot.id = QStringLiteral("sn1");
    snapshot.userId = QStringLiteral("u1");
    snapshot.payload = QStringLiteral("{\"elements\":[]}");
    snapshot.takenAt = at(3, 9, 18);
    // createdAt is two seconds after takenAt, so a reader that swapped the two times fails the
    // comparison.
    snapshot.createdAt = at(3, 9, 18, 0, 2);
    return snapshot;
}

inline CompassSnapshot fullCompassSnapshot()
{
    CompassSnapshot snapshot = bareCompassSnapshot();
    snapshot.sessionId = QStringLiteral("cs1");
    return snapshot;
}

inline AiSession bareAiSession()
{
    AiSession session;
    session.id = QStringLiteral("a1");
    session.userId = QStringLiteral("u1");
    session.taskId = QStringLiteral("t1");
    session.skillId = QStringLiteral("split-task");
    session.skillVersion = 3;
    // Both are known values, and Edited differs from the open status that an unknown result status
    // reads as.
    session.assistanceMode = AssistanceMode::AiDrafted;
    session.startedAt = at(5, 1, 14);
    session.resultStatus = AiResultStatus::Edited;
    session.createdAt = at(5, 1, 14, 0, 1);
    session.updatedAt = at(5, 1, 14, 20);
    return session;
}

inline AiSession fullAiSession()
{
    AiSession session = bareAiSession();
    session.finishedAt = at(5, 1, 14, 19);
    session.estimatedDurationBefore = 25;
    session.actualDuration = 19;
    // A known feedback value; an unknown one is read as null.
    session.feedback = AiFeedback::NotHelpful;
    return session;
}

inline AiEvent bareAiEvent()
{
    AiEvent event;
    event.id = QStringLiteral("ae1");
    event.userId = QStringLiteral("u1");
    event.type = AiEventType::ResultRejected;
    // The body holds JSON as text.
    event.body = QStringLiteral("{\"reason\":\"too long\"}");
    event.createdAt = at(5, 1, 14, 21);
    return event;
}

inline AiEvent fullAiEvent()
{
    AiEvent event = bareAiEvent();
    event.sessionId = QStringLiteral("a1");
    event.taskId = QStringLiteral("t1");
    return event;
}
