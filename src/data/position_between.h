#pragma once

#include <optional>

// The position for an item placed between two neighbours (each may be absent): their mean, one
// before the item below, one after the item above, or `nowMs` in an empty list. Positions are
// arbitrary reals; only their order counts.
inline double positionBetween(std::optional<double> above, std::optional<double> below, double nowMs)
{
    if (above && below)
        return (*above + *below) / 2;
    if (below)
        return *below - 1;
    if (above)
        return *above + 1;
    return nowMs;
}
