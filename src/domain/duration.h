#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

// The durations that learned and corrected estimates are snapped to, in minutes.
inline constexpr std::array<int, 5> durationPresets { 15, 30, 60, 120, 240 };

// The one way minutes are shown, the same in both languages: "45 min", "2 h", "1 h 30".
QString formatDuration(int minutes);

// The sum of the minutes; absent values count 0.
int totalMinutes(const QList<std::optional<int>> &minutes);

// The middle value; for an even count the mean of the two middle values, halves rounded away from zero.
std::optional<int> medianMinutes(QList<int> values);

// The nearest preset; on a tie the smaller one (45 → 30, 90 → 60).
int snapToPreset(int minutes);

// (maximum − minimum) / mean; none for fewer than 2 values or a mean of 0.
std::optional<double> relativeSpread(const QList<int> &values);
