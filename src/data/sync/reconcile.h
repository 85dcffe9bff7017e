#pragma once

#include "data/sync/conflict_rule.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

// The backend's rows of one part that win, to be written into the store in the backend's order.
template <typename Row> struct RemoteWinners
{
    QList<Row> write;
    // For each row to write, the local row it replaces (none for a row new to the store).
    QList<std::optional<Row>> replaced;
};

// Judges every key of either side by resolveConflict. The backend's rows may be taken in parts, so
// that one part's writes reach the store while the next part is still being read; the local rows
// that win are known once every part was taken. A later row with a key seen before in the same
// rows replaces the earlier one. A backend table's keys are unique, so a key does not come again
// in a later part; if it did, that row would be judged against the local row once more.
//
// The store ends the same whatever the order of the writes: a replaced row keeps its place, and
// new rows are added in the backend's order.
template <typename Row, typename KeyOf, typename SnapshotOf> class Reconciler
{
public:
    // Holds on to `local`, which must outlive the reconciler.
    Reconciler(const QList<Row> &local, KeyOf keyOf, SnapshotOf snapshotOf)
        : m_local(local)
        , m_keyOf(keyOf)
        , m_snapshotOf(snapshotOf)
    {
        m_localByKey.reserve(local.size());
        for (const Row &row : local)
            m_localByKey.insert(keyOf(row), &row);
    }

    // Judges the keys of the next part of the backend's rows; yields the rows to write, each with
    // the local row it replaces.
    RemoteWinners<Row> takeRemote(const QList<Row> &remote)
    {
        QHash<QString, const Row *> remoteByKey;
        QList<QString> keys;
        remoteByKey.reserve(remote.size());
        keys.reserve(remote.size());
        for (const Row &row : remote) {
            const QString key = m_keyOf(row);
            const Row *&slot = remoteByKey[key];
            if (!slot)
                keys.append(key);
            slot = &row;
        }
        // Decided first and copied after, so each list is allocated once at its size.
        QList<std::pair<const Row *, const Row *>> toWrite;
        for (const QString &key : std::as_const(keys)) {
            const Row *localRow = m_localByKey.value(key);
            const Row *remoteRow = remoteByKey.value(key);
            const SyncWinner winner = resolveConflict(snapshot(localRow), snapshot(remoteRow));
            if (localRow)
                m_localWinsOver.insert(key, winner == SyncWinner::Local);
            if (winner == SyncWinner::Remote)
                toWrite.append(std::pair(remoteRow, localRow));
        }
        RemoteWinners<Row> winners;
        winners.write.reserve(toWrite.size());
        winners.replaced.reserve(toWrite.size());
        for (const auto &[remoteRow, localRow] : std::as_const(toWrite)) {
            winners.write.append(*remoteRow);
            winners.replaced.append(localRow ? std::optional(*localRow) : std::nullopt);
        }
        return winners;
    }

    // Once every part was taken: the local rows that win, those newer than the backend's and
    // those the backend lacks, in the store's order (a key at its first place, with its last row).
    QList<Row> localWinners() const
    {
        QList<const Row *> winners;
        QSet<QString> seen;
        seen.reserve(m_localByKey.size());
        for (const Row &row : m_local) {
            const QString key = m_keyOf(row);
            if (seen.contains(key))
                continue;
            seen.insert(key);
            if (m_localWinsOver.value(key, true))
                winners.append(m_localByKey.value(key));
        }
        QList<Row> rows;
        rows.reserve(winners.size());
        for (const Row *row : std::as_const(winners))
            rows.append(*row);
        return rows;
    }

private:
    std::optional<SyncSnapshot> snapshot(const Row *row) const
    {
        return row ? std::optional(m_snapshotOf(*row)) : std::nullopt;
    }

    const QList<Row> &m_local;
    KeyOf m_keyOf;
    SnapshotOf m_snapshotOf;
    QHash<QString, const Row *> m_localByKey;
    // Per key both sides have: whether the local row won over the backend's.
    QHash<QString, bool> m_localWinsOver;
};
