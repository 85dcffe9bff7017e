/*
 * Presents today's tasks as a flat list model for QML and marks the first open task as the start
 * row. `setTasks` merges a new list into the rows by task id through `syncRows`, then repaints the
 * old and new start rows and signals when the total or the open count changed.
 */
#include "today_task_model.h"

using namespace Qt::StringLiterals;

int TodayTaskModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tasks.size());
}

QVariant TodayTaskModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Task &task = m_tasks.at(index.row());
    switch (role) {
    case IdRole:
        return task.id;
    case Qt::DisplayRole:
    case TitleRole:
        return task.title;
    case DoneRole:
        return task.status == TaskStatus::Done;
    case ImportantRole:
        return task.important;
    case UrgentRole:
        return task.urgent;
    case PriorityLevelRole:
        // A missing level is a QML null rather than 0, so QML can tell "no level" apart from a
        // level.
        return task.priorityLevel ? QVariant(*task.priorityLevel) : QVariant::fromValue(nullptr);
    case EstimatedMinutesRole:
        // A missing estimate reads as 0.
        return task.estimatedMinutes.value_or(0);
    case IsStartRole:
        return index.row() == startRow();
    case ReorderKeyRole:
        // The reorder key is derived from the id, so it stays the same when the row moves.
        return QString(u"reorder-"_s + task.id);
    }
    return {};
}

QHash<int, QByteArray> TodayTaskModel::roleNames() const
{
    return {
        { IdRole, "taskId" },
        { TitleRole, "title" },
        { DoneRole, "done" },
        { ImportantRole, "important" },
        { UrgentRole, "urgent" },
        { PriorityLevelRole, "priorityLevel" },
        { EstimatedMinutesRole, "estimatedMinutes" },
        { IsStartRole, "isStart" },
        { ReorderKeyRole, "reorderKey" },
    };
}

int TodayTaskModel::openCount() const
{
    return int(std::count_if(
        m_tasks.cbegin(), m_tasks.cend(), [](const Task &task) { return task.status != TaskStatus::Done; }));
}

int TodayTaskModel::startRow() const
{
    const auto start = std::find_if(
        m_tasks.cbegin(), m_tasks.cend(), [](const Task &task) { return task.status != TaskStatus::Done; });
    // With every task done, or no tasks, there is no start row and the result is -1.
    return start == m_tasks.cend() ? -1 : int(start - m_tasks.cbegin());
}

// Searching starts at `from`, and -1 means the id is not at or after that row.
qsizetype TodayTaskModel::rowOf(const QString &id, qsizetype from) const
{
    for (qsizetype row = from; row < m_tasks.size(); ++row) {
        if (m_tasks.at(row).id == id)
            return row;
    }
    return -1;
}

void TodayTaskModel::setTasks(const QList<Task> &tasks)
{
    // The start id and the counts are taken before the merge so that they can be compared after
    // it.
    const int previousStartRow = startRow();
    const QString previousStart = previousStartRow < 0 ? QString() : m_tasks.at(previousStartRow).id;
    const int previousCount = count();
    const int previousOpen = openCount();

    syncRows(m_tasks, tasks, [](const Task &task) { return task.id; });

    markStartRow(previousStart);
    // `countChanged` fires only when the total or the open count differs, e.g. ticking one task
    // off keeps the total but lowers the open count.
    if (count() != previousCount || openCount() != previousOpen)
        Q_EMIT countChanged();
}

// The start marker moves when a task is ticked off or the order changes; the rows of the old and the
// new start task repaint. Rows that merely shifted are not asked again by the view, hence by id.
void TodayTaskModel::markStartRow(const QString &previousStart)
{
    const int start = startRow();
    const QString current = start < 0 ? QString() : m_tasks.at(start).id;
    if (current == previousStart)
        return;
    // The old start is found again by id because its row may have shifted in the merge. A row of
    // -1, when there was no start or it was removed, is skipped.
    for (qsizetype row : { rowOf(previousStart, 0), qsizetype(start) }) {
        if (row >= 0)
            Q_EMIT dataChanged(index(int(row)), index(int(row)), { IsStartRole });
    }
}
