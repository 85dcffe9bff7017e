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
        return task.priorityLevel ? QVariant(*task.priorityLevel) : QVariant::fromValue(nullptr);
    case EstimatedMinutesRole:
        return task.estimatedMinutes.value_or(0);
    case IsStartRole:
        return index.row() == startRow();
    case ReorderKeyRole:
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
    return int(std::count_if(m_tasks.cbegin(), m_tasks.cend(),
        [](const Task &task) { return task.status != TaskStatus::Done; }));
}

int TodayTaskModel::startRow() const
{
    const auto start = std::find_if(m_tasks.cbegin(), m_tasks.cend(),
        [](const Task &task) { return task.status != TaskStatus::Done; });
    return start == m_tasks.cend() ? -1 : int(start - m_tasks.cbegin());
}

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
    const int previousStartRow = startRow();
    const QString previousStart = previousStartRow < 0 ? QString() : m_tasks.at(previousStartRow).id;
    const int previousCount = count();
    const int previousOpen = openCount();

    QSet<QString> incoming;
    for (const Task &task : tasks)
        incoming.insert(task.id);
    for (qsizetype row = m_tasks.size() - 1; row >= 0; --row) {
        if (incoming.contains(m_tasks.at(row).id))
            continue;
        beginRemoveRows({}, int(row), int(row));
        m_tasks.removeAt(row);
        endRemoveRows();
    }

    // Every row before `target` already matches; bring the next task there by a move or an insert.
    for (qsizetype target = 0; target < tasks.size(); ++target) {
        const Task &task = tasks.at(target);
        const qsizetype found = rowOf(task.id, target);
        if (found == target) {
            applyRow(int(target), task);
        } else if (found > target) {
            beginMoveRows({}, int(found), int(found), {}, int(target));
            m_tasks.move(found, target);
            endMoveRows();
            applyRow(int(target), task);
        } else {
            beginInsertRows({}, int(target), int(target));
            m_tasks.insert(target, task);
            endInsertRows();
        }
    }

    markStartRow(previousStart);
    if (count() != previousCount || openCount() != previousOpen)
        Q_EMIT countChanged();
}

void TodayTaskModel::applyRow(int row, const Task &task)
{
    if (m_tasks.at(row) == task)
        return;
    m_tasks[row] = task;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}

// The start marker moves when a task is ticked off or the order changes; the rows of the old and the
// new start task repaint. Rows that merely shifted are not asked again by the view, hence by id.
void TodayTaskModel::markStartRow(const QString &previousStart)
{
    const int start = startRow();
    const QString current = start < 0 ? QString() : m_tasks.at(start).id;
    if (current == previousStart)
        return;
    for (qsizetype row : { rowOf(previousStart, 0), qsizetype(start) }) {
        if (row >= 0)
            Q_EMIT dataChanged(index(int(row)), index(int(row)), { IsStartRole });
    }
}
