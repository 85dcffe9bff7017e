/*
 * Classifies a due date by local calendar days from now and counts the dates that need attention.
 */
#include "due_watch.h"

#include "domain/calendar.h"

#include <algorithm>

DueInfo dueInfo(const std::optional<QDateTime> &dueDate, const QDateTime &now)
{
    if (!dueDate)
        return {};
    // Counted in calendar days, so a due time late tonight is 0 even though it is hours away.
    const int days = int(calendarDaysBetween(now, *dueDate));
    if (days < 0)
        return { DueState::Overdue, days };
    if (days == 0)
        return { DueState::Today, 0 };
    if (days == 1)
        return { DueState::Tomorrow, 1 };
    if (days <= 3)
        return { DueState::Soon, days };
    // Four or more days ahead is Quiet with `days` left at 0; e.g. a due date in 4 days gives
    // Quiet, 0.
    return {};
}

int countNeedingAttention(const QList<std::optional<QDateTime>> &dueDates, const QDateTime &now)
{
    return int(std::count_if(dueDates.begin(), dueDates.end(), [&now](const std::optional<QDateTime> &due) {
        const DueState state = dueInfo(due, now).state;
        return state == DueState::Overdue || state == DueState::Today;
    }));
}
