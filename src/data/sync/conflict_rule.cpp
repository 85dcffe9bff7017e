/*
 * Decides which side of a synced row wins. A missing side loses, a deletion is checked first, then
 * completion, and then the later change time in milliseconds.
 */
#include "data/sync/conflict_rule.h"

SyncWinner resolveConflict(
    const std::optional<SyncSnapshot> &local, const std::optional<SyncSnapshot> &remote)
{
    if (!local && !remote)
        return SyncWinner::Equal;
    if (!local)
        return SyncWinner::Remote;
    if (!remote)
        return SyncWinner::Local;
    // For example, a deleted local row against a done remote row gives Local, because deletion is
    // checked before completion.
    if (local->deleted != remote->deleted)
        return local->deleted ? SyncWinner::Local : SyncWinner::Remote;
    if (local->done != remote->done)
        return local->done ? SyncWinner::Local : SyncWinner::Remote;
    const qint64 localMs = local->changedAt.toMSecsSinceEpoch();
    const qint64 remoteMs = remote->changedAt.toMSecsSinceEpoch();
    // Times that differ only below a millisecond compare as a tie.
    if (localMs == remoteMs)
        return SyncWinner::Equal;
    return localMs > remoteMs ? SyncWinner::Local : SyncWinner::Remote;
}
