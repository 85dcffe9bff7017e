/*
 * Formats minutes, sums and takes medians of estimates, snaps a value to the presets, and measures
 * how widely values spread.
 */
#include "duration.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

QString formatDuration(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + u" min"_s;
    const QString hours = QString::number(minutes / 60);
    if (minutes % 60 == 0)
        return hours + u" h"_s;
    // Example: 90 gives "1 h 30", with no unit after the minutes.
    return hours + u" h "_s + QString::number(minutes % 60);
}

int totalMinutes(const QList<std::optional<int>> &minutes)
{
    int sum = 0;
    for (const std::optional<int> &value : minutes)
        sum += value.value_or(0);
    return sum;
}

std::optional<int> medianMinutes(QList<int> values)
{
    if (values.isEmpty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    // Example: {45, 10, 30, 20} sorts to {10, 20, 30, 45}; middle is 2, so the result is (20 + 30)
    // / 2 = 25. For 10 and 15 the mean 12.5 rounds to 13.
    const qsizetype middle = values.size() / 2;
    if (values.size() % 2 == 1)
        return values[middle];
    // std::lround rounds halves away from zero.
    return int(std::lround((double(values[middle - 1]) + double(values[middle])) / 2.0));
}

int snapToPreset(int minutes)
{
    int nearest = durationPresets.front();
    for (int preset : durationPresets) {
        // The differences are taken in qint64 so extreme minute values cannot overflow. Presets
        // ascend and the comparison is strict, so a tie keeps the smaller preset.
        if (std::abs(qint64(minutes) - preset) < std::abs(qint64(minutes) - nearest))
            nearest = preset;
    }
    return nearest;
}

std::optional<double> relativeSpread(const QList<int> &values)
{
    if (values.size() < 2)
        return std::nullopt;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    double sum = 0;
    for (int value : values)
        sum += value;
    const double mean = sum / double(values.size());
    // Example: {30, 60, 90} has a mean of 60 and gives (90 − 30) / 60 = 1.0. A mean of 0 would
    // divide by zero, so it yields none.
    if (mean == 0.0)
        return std::nullopt;
    return (double(*highest) - double(*lowest)) / mean;
}
