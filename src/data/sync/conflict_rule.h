#pragma once

#include <QDateTime>
#include <optional>

// Which side of a synced row wins.
enum class SyncWinner
{
    Local,
    Remote,
    Equal,
};

// What the conflict rule sees of one row.
struct SyncSnapshot
{
    QDateTime changedAt;
    bool deleted = false;
    bool done = false;
};

// The one rule both sides of every row are judged by (nothing for a side that has no row): a
// deletion beats any edit, a completion beats any edit that is not one, and otherwise the later
// change wins; the same instant is a tie.
SyncWinner resolveConflict(
    const std::optional<SyncSnapshot> &local, const std::optional<SyncSnapshot> &remote);
