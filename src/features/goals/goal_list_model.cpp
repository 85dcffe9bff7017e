/*
 * Backs the goals list with a flat model of GoalRow values: rowCount and data read straight from
 * m_rows, and roleNames gives QML the property name of each role. setRows hands a new list to the
 * base class's syncRows, which updates m_rows in place matched by goalId, and the count property
 * is notified only when the number of rows differs afterwards.
 */
#include "goal_list_model.h"

#include <QSet>

int GoalListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent would mean a child of a row; the list is flat, so only the invisible root has
    // rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GoalListModel::data(const QModelIndex &index, int role) const
{
    // Rejects stale or out-of-range indexes and any index under a row, so m_rows is never read out
    // of bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const GoalRow &row = m_rows[index.row()];
    switch (role) {
    // The display role and NameRole both give the name, so plain views and role-based delegates
    // show the same text.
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
    // Rows are matched by goalId, so a goal whose name or lines change is updated rather than
    // removed and inserted again.
    syncRows(m_rows, rows, [](const GoalRow &row) { return row.goalId; });
    // Moves and edits keep the size, so countChanged fires only after a net insertion or removal.
    if (m_rows.size() != before)
        Q_EMIT countChanged();
}
