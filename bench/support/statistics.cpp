/*
 * Returns the nearest-rank percentile, read from a sorted copy of the values.
 */
#include "statistics.h"

#include <algorithm>
#include <cmath>

double percentile(QList<double> values, double fraction)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // With 10 values, 0.5 gives rank 5, which is index 4. A fraction of 0 gives rank 0, which is
    // clamped to index 0.
    const auto rank = qsizetype(std::ceil(fraction * double(values.size())));
    return values.at(std::clamp<qsizetype>(rank - 1, 0, values.size() - 1));
}
