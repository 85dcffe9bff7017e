/*
 * Presents backlog rows to QML as a flat list model: each role reads a field of the row's task,
 * its project name or its section. setRows lets needsReset compare the old and new lists by task
 * id. A small change is applied in place through syncRows keyed by task id; a large one resets the
 * model.
 */
#include "backlog_task_model.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// An empty optional becomes a QVariant holding nullptr, which QML reads as null.
template <typename T> QVariant nullable(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant::fromValue(nullptr);
}

QSet<QString> idsOf(const QList<BacklogRow> &rows)
{
    QSet<QString> ids;
    ids.reserve(rows.size());
    for (const BacklogRow &row : rows)
        ids.insert(row.task.id);
    return ids;
}

// The ids of `rows` that also occur in `others`, in the order of `rows`.
QList<QString> commonIds(const QList<BacklogRow> &rows, const QSet<QString> &others)
{
    QList<QString> ids;
    for (const BacklogRow &row : rows) {
        if (others.contains(row.task.id))
            ids.append(row.task.id);
    }
    return ids;
}

} // namespace

int BacklogTaskModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BacklogTaskModel::data(const QModelIndex &index, int role) const
{
    // Foreign or out-of-range indices yield an empty QVariant before m_rows is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BacklogRow &row = m_rows[index.row()];
    const Task &task = row.task;
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return task.title;
    case TaskIdRole:
        return task.id;
    case ImportantRole:
        return task.important;
    case UrgentRole:
        return task.urgent;
    case PriorityLevelRole:
        return nullable(task.priorityLevel);
    case DueDateRole:
        return nullable(task.dueDate);
    case EstimatedMinutesRole:
        return nullable(task.estimatedMinutes);
    case ProjectNameRole:
        return row.projectName;
    case SectionRole:
        return row.section;
    case BacklogPositionRole:
        return nullable(task.backlogPosition);
    }
    return {};
}

QHash<int, QByteArray> BacklogTaskModel::roleNames() const
{
    return {
        { TaskIdRole, "taskId" },
        { TitleRole, "title" },
        { ImportantRole, "important" },
        { UrgentRole, "urgent" },
        { PriorityLevelRole, "priorityLevel" },
        { DueDateRole, "dueDate" },
        { EstimatedMinutesRole, "estimatedMinutes" },
        { ProjectNameRole, "projectName" },
        { SectionRole, "section" },
        { BacklogPositionRole, "backlogPosition" },
    };
}

void BacklogTaskModel::setRows(const QList<BacklogRow> &rows)
{
    const qsizetype before = m_rows.size();
    if (needsReset(rows)) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    } else {
        syncRows(m_rows, rows, [](const BacklogRow &row) { return row.task.id; });
    }
    // Compared with the size taken before either path, so a reset that keeps the size emits
    // nothing.
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

bool BacklogTaskModel::needsReset(const QList<BacklogRow> &rows) const
{
    // With one side empty only the sizes matter: going from empty to filled or back resets, and
    // two empty lists change nothing.
    if (m_rows.isEmpty() || rows.isEmpty())
        return m_rows.size() != rows.size();
    const QSet<QString> oldIds = idsOf(m_rows);
    const QSet<QString> newIds = idsOf(rows);
    const QList<QString> oldOrder = commonIds(m_rows, newIds);
    const QList<QString> newOrder = commonIds(rows, oldIds);
    // Example: old A,B,C,D and new B,A,C,E share A,B,C; the orders A,B,C and B,A,C differ at two
    // positions, and changedRows is one removal plus one insertion, 2, so no reset.
    int outOfPlace = 0;
    for (qsizetype i = 0; i < oldOrder.size(); ++i) {
        if (oldOrder[i] != newOrder[i])
            ++outOfPlace;
    }
    const qsizetype changedRows = (m_rows.size() - oldOrder.size()) + (rows.size() - newOrder.size());
    // Resets past 50 misplaced rows or past 500 removed plus inserted rows.
    return outOfPlace > s_maxMoves || changedRows > 10 * s_maxMoves;
}
