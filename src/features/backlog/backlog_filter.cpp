/*
 * Pure functions that the backlog controller applies to its task list: filtering by project, text
 * and due state, counting due tasks, and grouping by quadrant. Each takes the moment as a
 * parameter and reads no clock itself.
 */
#include "backlog_filter.h"

#include "domain/due_watch.h"

bool matchesQuery(const Task &task, const QString &query)
{
    // Both sides are lower-cased, so matching ignores case; a blank query matches every task, and
    // a missing note counts as empty.
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return true;
    return task.title.toLower().contains(needle) || task.note.value_or(QString()).toLower().contains(needle);
}

QList<Task> filteredBacklog(const QList<Task> &backlog, const BacklogFilter &filter, const QDateTime &now)
{
    // The common case shares the list instead of copying every task.
    if (filter.isOpen())
        return backlog;
    QList<Task> result;
    for (const Task &task : backlog) {
        // With a project filter set, tasks without a project never match.
        if (filter.projectId && task.projectId != filter.projectId)
            continue;
        if (!matchesQuery(task, filter.query))
            continue;
        if (filter.dueOnly) {
            // Only Overdue and Today survive; every other due state is dropped.
            const DueState state = dueInfo(task.dueDate, now).state;
            if (state != DueState::Overdue && state != DueState::Today)
                continue;
        }
        result.append(task);
    }
    return result;
}

int dueAttentionCount(const QList<Task> &backlog, const QDateTime &now)
{
    QList<std::optional<QDateTime>> dueDates;
    dueDates.reserve(backlog.size());
    for (const Task &task : backlog)
        dueDates.append(task.dueDate);
    // Only the due dates are handed to countNeedingAttention, which does the counting.
    return countNeedingAttention(dueDates, now);
}

QList<QuadrantGroup> groupedByQuadrant(const QList<Task> &tasks)
{
    QList<QuadrantGroup> groups;
    for (const Task &task : sortedByPriority(tasks)) {
        const Quadrant quadrant = quadrantOf(task);
        // Priority order ranks by quadrant first, so each quadrant's tasks arrive together.
        if (groups.isEmpty() || groups.last().quadrant != quadrant)
            groups.append({ .quadrant = quadrant, .tasks = {} });
        groups.last().tasks.append(task);
    }
    return groups;
}
