#pragma once

#include <QDateTime>
#include <QList>
#include <optional>

// How much of one day is free for tasks. Shown only; it never blocks planning.
struct DayCapacity
{
    int plannedMinutes = 0;
    std::optional<int> availableMinutes;
    int bufferMinutes = 0;

    // Available minus buffer, not below 0; none while nothing is available.
    std::optional<int> plannableMinutes() const;
    bool isOver() const;
    bool operator==(const DayCapacity &) const = default;
};

// The minutes available for tasks on `day`: the one-day override when it is for that day (an override
// of 0 means nothing is set, without falling back to the weekday), otherwise the weekday's value
// (`weekly`, Monday first). None when the value is not above 0. A past override is simply ignored.
std::optional<int> availableMinutesFor(const QDateTime &day, const std::optional<QDateTime> &overrideDay,
    const std::optional<int> &overrideMinutes, const QList<int> &weekly);
