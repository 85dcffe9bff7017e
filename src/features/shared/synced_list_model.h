#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>

// A list model that follows a new list of rows in place: rows that went are removed, each row is
// then moved or inserted to its place in order, and rows whose content changed report
// dataChanged. Views keep their scroll position and animate instead of starting over.
class SyncedListModel : public QAbstractListModel
{
public:
    explicit SyncedListModel(QObject *parent = nullptr)
        : QAbstractListModel(parent)
    { }

protected:
    // Brings `rows` to `incoming`. `keyOf(row)` names a row across lists; `offset` is the number
    // of fixed model rows above the list.
    template <typename Row, typename KeyOf>
    void syncRows(QList<Row> &rows, const QList<Row> &incoming, KeyOf keyOf, int offset = 0)
    {
        QSet<decltype(keyOf(incoming.value(0)))> wanted;
        for (const Row &row : incoming)
            wanted.insert(keyOf(row));
        for (qsizetype i = rows.size() - 1; i >= 0; --i) {
            if (wanted.contains(keyOf(rows.at(i))))
                continue;
            beginRemoveRows({}, offset + int(i), offset + int(i));
            rows.removeAt(i);
            endRemoveRows();
        }
        // Every row above `target` matches already.
        for (qsizetype target = 0; target < incoming.size(); ++target)
            placeRow(rows, target, incoming.at(target), keyOf, offset);
    }

private:
    template <typename Row, typename KeyOf>
    void placeRow(QList<Row> &rows, qsizetype target, const Row &row, KeyOf keyOf, int offset)
    {
        qsizetype found = -1;
        for (qsizetype i = target; i < rows.size() && found < 0; ++i) {
            if (keyOf(rows.at(i)) == keyOf(row))
                found = i;
        }
        if (found < 0) {
            beginInsertRows({}, offset + int(target), offset + int(target));
            rows.insert(target, row);
            endInsertRows();
            return;
        }
        if (found != target) {
            beginMoveRows({}, offset + int(found), offset + int(found), {}, offset + int(target));
            rows.move(found, target);
            endMoveRows();
        }
        if (!(rows.at(target) == row)) {
            rows[target] = row;
            const QModelIndex changed = index(offset + int(target));
            Q_EMIT dataChanged(changed, changed);
        }
    }
};
