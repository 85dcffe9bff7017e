#pragma once

#include "domain/records.h"

#include <QString>

// One task as a backlog row shows it.
struct BacklogRow
{
    Task task;
    // Empty when the task has no project or its project is not among the active ones.
    QString projectName;
    // The quadrant heading the row stands under while grouped; empty otherwise.
    QString section;
    bool operator==(const BacklogRow &) const = default;
};
