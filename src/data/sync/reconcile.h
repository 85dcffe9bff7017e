#pragma once

#include "data/sync/conflict_rule.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// What one reconcile of a table decided: the remote rows to write into the store and the local
// rows to push, each in the order the keys were walked (local keys first, then remote-only ones).
template <typename Row> struct ReconcilePlan
{
    QList<Row> write;
    // For each row to write, the local row it replaces (none for a row new to the store).
    QList<std::optional<Row>> replaced;
    QList<Row> push;

    bool isEmpty() const { return write.isEmpty() && push.isEmpty(); }
};

// Judges every key of either side by resolveConflict. A later row with a key seen before replaces
// the earlier one.
template <typename Row, typename KeyOf, typename SnapshotOf>
ReconcilePlan<Row> planReconcile(
    const QList<Row> &local, const QList<Row> &remote, KeyOf keyOf, SnapshotOf snapshotOf)
{
    QHash<QString, const Row *> localByKey;
    QHash<QString, const Row *> remoteByKey;
    QList<QString> keys;
    localByKey.reserve(local.size());
    remoteByKey.reserve(remote.size());
    keys.reserve(local.size() + remote.size());
    for (const Row &row : local) {
        const Row *&slot = localByKey[keyOf(row)];
        if (!slot)
            keys.append(keyOf(row));
        slot = &row;
    }
    for (const Row &row : remote) {
        const QString key = keyOf(row);
        const Row *&slot = remoteByKey[key];
        if (!slot && !localByKey.contains(key))
            keys.append(key);
        slot = &row;
    }

    // Decided first and copied after, so each list is allocated once at its size.
    QList<std::pair<const Row *, const Row *>> toWrite;
    QList<const Row *> toPush;
    for (const QString &key : std::as_const(keys)) {
        const Row *localRow = localByKey.value(key);
        const Row *remoteRow = remoteByKey.value(key);
        const auto snapshot
            = [&](const Row *row) { return row ? std::optional(snapshotOf(*row)) : std::nullopt; };
        switch (resolveConflict(snapshot(localRow), snapshot(remoteRow))) {
        case SyncWinner::Local:
            toPush.append(localRow);
            break;
        case SyncWinner::Remote:
            toWrite.append(std::pair(remoteRow, localRow));
            break;
        case SyncWinner::Equal:
            break;
        }
    }

    ReconcilePlan<Row> plan;
    plan.write.reserve(toWrite.size());
    plan.replaced.reserve(toWrite.size());
    for (const auto &[remoteRow, localRow] : std::as_const(toWrite)) {
        plan.write.append(*remoteRow);
        plan.replaced.append(localRow ? std::optional(*localRow) : std::nullopt);
    }
    plan.push.reserve(toPush.size());
    for (const Row *localRow : std::as_const(toPush))
        plan.push.append(*localRow);
    return plan;
}
