/*
 * Works out a day's free minutes. `availableMinutesFor` picks the matching one-day override or the
 * weekday setting, and DayCapacity subtracts the buffer and compares the result with the planned
 * minutes.
 */
#include "capacity.h"

#include "domain/calendar.h"

std::optional<int> DayCapacity::plannableMinutes() const
{
    if (!availableMinutes)
        return std::nullopt;
    // Example: 240 available with a 300 buffer gives 0, not -60.
    return qMax(0, *availableMinutes - bufferMinutes);
}

bool DayCapacity::isOver() const
{
    const std::optional<int> plannable = plannableMinutes();
    // With no available minutes a day is never over, however much is planned.
    return plannable && *plannable < plannedMinutes;
}

std::optional<int> availableMinutesFor(const QDateTime &day, const std::optional<QDateTime> &overrideDay,
    const std::optional<int> &overrideMinutes, const QList<int> &weekly)
{
    const QDate date = calendarDate(day);
    if (overrideDay && overrideMinutes && calendarDate(*overrideDay) == date)
        return *overrideMinutes > 0 ? overrideMinutes : std::nullopt;
    // `dayOfWeek` gives 1 for Monday, so Monday maps to index 0. A shorter list leaves the later
    // weekdays without a value.
    const int weekday = date.dayOfWeek() - 1;
    if (weekday < weekly.size() && weekly[weekday] > 0)
        return weekly[weekday];
    return std::nullopt;
}
