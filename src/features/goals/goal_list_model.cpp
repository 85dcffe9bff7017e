#include "goal_list_model.h"

#include <QSet>

int GoalListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GoalListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const GoalRow &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return row.name;
    case GoalIdRole:
        return row.goalId;
    case StatusRole:
        return row.status;
    case ContextLineRole:
        return row.contextLine;
    case AlignmentLinesRole:
        return row.alignmentLines;
    }
    return {};
}

QHash<int, QByteArray> GoalListModel::roleNames() const
{
    return {
        { GoalIdRole, "goalId" },
        { NameRole, "name" },
        { StatusRole, "status" },
        { ContextLineRole, "contextLine" },
        { AlignmentLinesRole, "alignmentLines" },
    };
}

void GoalListModel::setRows(const QList<GoalRow> &rows)
{
    const qsizetype before = m_rows.size();
    removeMissing(rows);
    for (qsizetype i = 0; i < rows.size(); ++i)
        placeRow(i, rows[i]);
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}

void GoalListModel::removeMissing(const QList<GoalRow> &rows)
{
    QSet<QString> keep;
    for (const GoalRow &row : rows)
        keep.insert(row.goalId);
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (keep.contains(m_rows[i].goalId))
            continue;
        beginRemoveRows({}, int(i), int(i));
        m_rows.removeAt(i);
        endRemoveRows();
    }
}

// Rows before `target` are already in their final place; the row goes to `target` by a move when
// it exists further down, else by an insertion, and is then brought up to date.
void GoalListModel::placeRow(qsizetype target, const GoalRow &row)
{
    qsizetype found = -1;
    for (qsizetype j = target; j < m_rows.size(); ++j) {
        if (m_rows[j].goalId == row.goalId) {
            found = j;
            break;
        }
    }
    if (found < 0) {
        beginInsertRows({}, int(target), int(target));
        m_rows.insert(target, row);
        endInsertRows();
        return;
    }
    if (found != target) {
        beginMoveRows({}, int(found), int(found), {}, int(target));
        m_rows.move(found, target);
        endMoveRows();
    }
    if (!(m_rows[target] == row)) {
        m_rows[target] = row;
        const QModelIndex changed = index(int(target));
        Q_EMIT dataChanged(changed, changed);
    }
}
