#pragma once

#include "data/local/row_reader.h"
#include "data/local/sql_connection.h"
#include "data/store_error.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <algorithm>
#include <functional>
#include <optional>

// The last result of one watched query, with the rowid of each row, kept from one read to the next
// so that a re-read after a write to one task does not rebuild thousands of unchanged ones. The
// result is always what a full read would give:
// - in rowid order (no `order` given), only the rows the connection's row journal reports as
//   written since the last read are looked at again;
// - in any other order, SQLite yields the matching rowids in that order and only the written rows
//   are mapped again;
// - written rows that were not in the last result and do not match now leave it as it was.
// When the journal cannot tell (a schema change, a write it could not follow) or many rows
// changed, everything is read again.
//
// Used only on the store's worker thread, by one query at a time.
template <typename V> class CachedRows
{
public:
    using Map = std::function<V(const RowReader &)>;

    // Reads `columns` of `table` for the rows matching `where`, in `order` (the ORDER BY and LIMIT
    // text) or in rowid order when `order` is empty.
    CachedRows(QString table, const QString &columns, const QString &where, const QString &order, Map map)
        : m_table(std::move(table))
        , m_inRowidOrder(order.isEmpty())
        , m_allSql(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY %4")
                       .arg(columns, m_table, where, m_inRowidOrder ? QStringLiteral("rowid") : order))
        , m_rowidSql(QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3").arg(m_table, where, order))
        , m_oneSql(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns, m_table))
        , m_oneMatchingSql(
              QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ? AND (%3)").arg(columns, m_table, where))
        , m_matchesSql(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ? AND (%2)").arg(m_table, where))
        , m_map(std::move(map))
    { }

    // `params` are bound to the placeholders of `where`; `order` has none.
    QList<V> read(SqlConnection &connection, const QVariantList &params = {})
    {
        const std::optional<QSet<qint64>> changed
            = m_filled ? connection.rowsChangedSince(m_table, m_readAt) : std::nullopt;
        // Looking up many rows one by one costs more than one pass over them all.
        if (!changed || (changed->size() > 16 && changed->size() > m_rowids.size() / 8))
            return readAll(connection, params);
        if (mayChangeResult(connection, *changed, params)) {
            if (m_inRowidOrder)
                rereadChanged(connection, *changed, params);
            else
                rereadInOrder(connection, *changed, params);
        }
        m_readAt = connection.changeSequence();
        return m_values;
    }

private:
    QList<V> readAll(SqlConnection &connection, const QVariantList &params)
    {
        QList<qint64> rowids;
        QList<V> values;
        connection.forEachRow(m_allSql, params, [&](const RowReader &row) {
            if (values.isEmpty()) {
                rowids.reserve(row.rowCountHint());
                values.reserve(row.rowCountHint());
            }
            values.append(m_map(row));
            rowids.append(*row.optInteger64(u"rowid"));
        });
        keep(std::move(rowids), std::move(values));
        m_readAt = connection.changeSequence();
        m_filled = true;
        return m_values;
    }

    // Rowid order: merges the last result with the written rows that match now.
    void rereadChanged(SqlConnection &connection, const QSet<qint64> &changed, const QVariantList &params)
    {
        QList<qint64> written(changed.cbegin(), changed.cend());
        std::sort(written.begin(), written.end());
        QList<qint64> rowids;
        QList<V> values;
        rowids.reserve(m_rowids.size() + written.size());
        values.reserve(m_rowids.size() + written.size());
        qsizetype old = 0;
        for (qint64 rowid : std::as_const(written)) {
            for (; old < m_rowids.size() && m_rowids.at(old) < rowid; ++old) {
                rowids.append(m_rowids.at(old));
                values.append(m_values.at(old));
            }
            if (old < m_rowids.size() && m_rowids.at(old) == rowid)
                ++old;
            if (std::optional<V> value
                = readOne(connection, m_oneMatchingSql, QVariantList { rowid } + params)) {
                rowids.append(rowid);
                values.append(*std::move(value));
            }
        }
        rowids.append(m_rowids.mid(old));
        values.append(m_values.mid(old));
        keep(std::move(rowids), std::move(values));
    }

    // A written row can change the result only if it was in it or matches now (a row that
    // matched before but fell out of a LIMIT was not in it, so it does not move the others).
    bool mayChangeResult(
        SqlConnection &connection, const QSet<qint64> &changed, const QVariantList &params) const
    {
        return std::any_of(changed.cbegin(), changed.cend(), [&](qint64 rowid) {
            if (m_rowids.contains(rowid))
                return true;
            bool matches = false;
            connection.forEachRow(m_matchesSql, QVariantList { rowid } + params,
                [&matches](const RowReader &) { matches = true; });
            return matches;
        });
    }

    void rereadInOrder(SqlConnection &connection, const QSet<qint64> &changed, const QVariantList &params)
    {
        QHash<qint64, qsizetype> lastPosition;
        lastPosition.reserve(m_rowids.size());
        for (qsizetype i = 0; i < m_rowids.size(); ++i)
            lastPosition.insert(m_rowids.at(i), i);
        QList<qint64> rowids;
        connection.forEachRow(m_rowidSql, params, [&rowids](const RowReader &row) {
            if (rowids.isEmpty())
                rowids.reserve(row.rowCountHint());
            rowids.append(*row.optInteger64(u"rowid"));
        });
        QList<V> values;
        values.reserve(rowids.size());
        for (qint64 rowid : std::as_const(rowids)) {
            const auto last = lastPosition.constFind(rowid);
            if (last == lastPosition.cend() || changed.contains(rowid))
                values.append(existingRow(connection, rowid));
            else
                values.append(m_values.at(*last));
        }
        keep(std::move(rowids), std::move(values));
    }

    std::optional<V> readOne(SqlConnection &connection, const QString &sql, const QVariantList &params) const
    {
        std::optional<V> value;
        connection.forEachRow(sql, params, [&](const RowReader &row) { value = m_map(row); });
        return value;
    }

    V existingRow(SqlConnection &connection, qint64 rowid) const
    {
        std::optional<V> value = readOne(connection, m_oneSql, { rowid });
        // The rowid came from this same read, with no write in between.
        if (!value)
            throw StoreError(
                QStringLiteral("Row %1 of %2 vanished while it was read").arg(rowid).arg(m_table));
        return *std::move(value);
    }

    // The last result is all that is kept; its values are shared with whoever received them.
    void keep(QList<qint64> rowids, QList<V> values)
    {
        m_rowids = std::move(rowids);
        m_values = std::move(values);
    }

    QString m_table;
    bool m_inRowidOrder;
    QString m_allSql;
    QString m_rowidSql;
    QString m_oneSql;
    QString m_oneMatchingSql;
    QString m_matchesSql;
    Map m_map;
    QList<qint64> m_rowids;
    QList<V> m_values;
    quint64 m_readAt = 0;
    bool m_filled = false;
};
