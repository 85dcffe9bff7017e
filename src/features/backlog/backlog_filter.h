#pragma once

#include "domain/priority.h"
#include "domain/records.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What the backlog screen narrows its list by; held in memory only.
struct BacklogFilter
{
    QString query;
    std::optional<QString> projectId;
    bool dueOnly = false;

    // True when nothing narrows the list, so an empty result means an empty backlog.
    bool isOpen() const { return query.trimmed().isEmpty() && !projectId && !dueOnly; }
};

// The query is trimmed and lower-cased, then looked for in the lower-cased title and note.
bool matchesQuery(const Task &task, const QString &query);

// The backlog narrowed by project, then query, then (when dueOnly) to tasks overdue or due today.
QList<Task> filteredBacklog(const QList<Task> &backlog, const BacklogFilter &filter, const QDateTime &now);

// How many tasks of the whole backlog are overdue or due today; the due bar shows while above 0.
int dueAttentionCount(const QList<Task> &backlog, const QDateTime &now);

struct QuadrantGroup
{
    Quadrant quadrant = Quadrant::Rest;
    QList<Task> tasks;
};

// The tasks in priority order, split by quadrant in ranking order; quadrants without tasks are left out.
QList<QuadrantGroup> groupedByQuadrant(const QList<Task> &tasks);
