#pragma once

#include "domain/enums.h"

#include <QDateTime>
#include <QString>
#include <optional>

// What createInBacklog stores besides the title; absent flags are stored as false.
struct NewTask
{
    QString title;
    std::optional<QString> note;
    std::optional<QString> projectId;
    std::optional<QDateTime> dueDate;
    std::optional<int> estimatedMinutes;
    bool important = false;
    bool urgent = false;
    // A dictated text kept as the task's first detail entry, written with the task.
    QString detail;
};

// The fields of an edit. An unset outer optional leaves the column alone; a set one holding an
// empty inner optional clears the column.
struct TaskDetails
{
    template <typename T> using Given = std::optional<T>;
    template <typename T> using Nullable = std::optional<std::optional<T>>;

    Given<QString> title;
    Nullable<QString> note;
    Nullable<QString> draft;
    Given<bool> important;
    Given<bool> urgent;
    Nullable<int> priorityLevel;
    Nullable<QDateTime> dueDate;
    Nullable<int> estimatedMinutes;
    Nullable<QString> projectId;
    Nullable<QString> goalId;
    Nullable<Recurrence> recurrence;
    Nullable<int> recurrenceInterval;
};

// What of a task an undo writes back: its place (status, tick, day and both positions), its
// priority (important, urgent, level) or its due date.
enum class TaskAspect
{
    Place,
    Priority,
    DueDate,
};
