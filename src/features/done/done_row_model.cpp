/*
 * Presents the flattened done list as a list model whose rows are either day headers or tasks, and
 * updates it in place through syncRows keyed by each row's key, so header and task keys serve as
 * row identities. countChanged fires only when the number of rows changes.
 */
#include "done_row_model.h"

#include <QSet>

using namespace Qt::StringLiterals;

int DoneRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DoneRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DoneRow &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        // The kind reaches QML as the string "header" or "task".
        return row.kind == DoneRow::Kind::Header ? u"header"_s : u"task"_s;
    case KeyRole:
        return row.key;
    case LabelRole:
    case Qt::DisplayRole:
        // The display text is the day's label for a header and the task title otherwise.
        return row.kind == DoneRow::Kind::Header ? row.label : row.title;
    case CountRole:
        return row.count;
    case TaskIdRole:
        return row.taskId;
    case TitleRole:
        return row.title;
    case ImportantRole:
        return row.important;
    case UrgentRole:
        return row.urgent;
    default:
        return {};
    }
}

QHash<int, QByteArray> DoneRowModel::roleNames() const
{
    return {
        { KindRole, "kind" },
        { KeyRole, "key" },
        { LabelRole, "label" },
        { CountRole, "count" },
        { TaskIdRole, "taskId" },
        { TitleRole, "title" },
        { ImportantRole, "important" },
        { UrgentRole, "urgent" },
    };
}

void DoneRowModel::setRows(const QList<DoneRow> &rows)
{
    const int countBefore = count();
    syncRows(m_rows, rows, [](const DoneRow &row) { return row.key; });
    if (count() != countBefore)
        Q_EMIT countChanged();
}
