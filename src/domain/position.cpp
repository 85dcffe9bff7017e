/*
 * Computes sort positions: neighboursAfterMove finds an entry's new neighbours after a move, and
 * positionBetween turns them into a value that sorts between them.
 */
#include "position.h"

double positionBetween(std::optional<double> above, std::optional<double> below, qint64 nowMs)
{
    if (above && below)
        return (*above + *below) / 2.0;
    if (below)
        return *below - 1.0;
    if (above)
        return *above + 1.0;
    return double(nowMs);
}

Neighbours neighboursAfterMove(const QList<std::optional<double>> &positions, qsizetype from, qsizetype to)
{
    if (from < 0 || from >= positions.size() || to < 0 || to >= positions.size())
        return {};
    // A copy, so the caller's list keeps the moved entry.
    QList<std::optional<double>> others = positions;
    others.removeAt(from);
    Neighbours result;
    if (to > 0)
        result.above = others[to - 1];
    if (to < others.size())
        result.below = others[to];
    return result;
}
