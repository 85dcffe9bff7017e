#pragma once

#include "domain/records.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

struct GoalChoice
{
    QString goalId;
    QString name;
    bool operator==(const GoalChoice &) const = default;
};

// What the goal drop-down of the task page offers. Its first entry stands for "no goal of its own";
// it names the project's goal when the task serves one through its project.
struct GoalField
{
    bool visible = false;
    // Set when the first entry reads "<goal> — via project <project>".
    std::optional<QString> viaGoalName;
    QString viaProjectName;
    QList<GoalChoice> choices;
};

// `activeProjects` and `activeGoals` hold only active rows; `goalsById` every goal. The task's own
// goal is offered even when it is no longer active, so the field never misreports it as "no goal".
GoalField goalFieldOf(const Task &task, const QHash<QString, Project> &activeProjects,
    const QList<Goal> &activeGoals, const QHash<QString, Goal> &goalsById);

// The note after "Into the note": the trimmed draft, after the trimmed note and a blank line when
// the note is not empty.
QString noteWithDraft(const QString &note, const QString &draft);
