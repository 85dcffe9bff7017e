#pragma once

#include <QList>
#include <optional>

// Positions order day lists, the backlog and steps. They are arbitrary reals; only their order counts.

// A position between the two neighbours `above` (the smaller) and `below` (the larger): their middle
// when both are given, one past the only neighbour otherwise, and `nowMs` for an empty list, so a
// later first entry still sorts after an earlier one.
double positionBetween(std::optional<double> above, std::optional<double> below, qint64 nowMs);

// The positions of the entries that stand directly above and below an entry after it moves.
struct Neighbours
{
    std::optional<double> above;
    std::optional<double> below;
    bool operator==(const Neighbours &) const = default;
};

// `positions` is the list in its current order; the entry at `from` is taken out and put back so that
// it stands at index `to` of the result. Its new neighbours are read from the list without it; each is
// absent at an end. An index out of range gives no neighbours at all.
Neighbours neighboursAfterMove(const QList<std::optional<double>> &positions, qsizetype from, qsizetype to);
