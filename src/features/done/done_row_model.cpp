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
        return row.kind == DoneRow::Kind::Header ? u"header"_s : u"task"_s;
    case KeyRole:
        return row.key;
    case LabelRole:
    case Qt::DisplayRole:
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
    QSet<QString> keys;
    for (const DoneRow &row : rows)
        keys.insert(row.key);
    for (int i = count() - 1; i >= 0; --i) {
        if (keys.contains(m_rows.at(i).key))
            continue;
        beginRemoveRows({}, i, i);
        m_rows.removeAt(i);
        endRemoveRows();
    }
    // Every row left is wanted; put each wanted row at its place, moving or inserting as needed.
    for (int i = 0; i < rows.size(); ++i) {
        const DoneRow &wanted = rows.at(i);
        if (i >= count() || m_rows.at(i).key != wanted.key) {
            int from = -1;
            for (int j = i + 1; j < count(); ++j) {
                if (m_rows.at(j).key == wanted.key) {
                    from = j;
                    break;
                }
            }
            if (from >= 0) {
                beginMoveRows({}, from, from, {}, i);
                m_rows.move(from, i);
                endMoveRows();
            } else {
                beginInsertRows({}, i, i);
                m_rows.insert(i, wanted);
                endInsertRows();
                continue;
            }
        }
        if (m_rows.at(i) != wanted) {
            m_rows[i] = wanted;
            Q_EMIT dataChanged(index(i), index(i));
        }
    }
    if (count() != countBefore)
        Q_EMIT countChanged();
}
