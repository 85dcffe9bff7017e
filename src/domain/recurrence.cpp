#include "recurrence.h"

#include "domain/calendar.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int s_maxFurtherSteps = 4000;

// QDate::addMonths keeps the day of month and clamps it to the target month's last day
// (31 January + 1 month is 28 or 29 February), which is the rule for monthly and yearly rounds.
QDate step(QDate date, Recurrence recurrence, int intervalDays)
{
    switch (recurrence) {
    case Recurrence::Daily:
        return date.addDays(1);
    case Recurrence::Weekly:
        return date.addDays(7);
    case Recurrence::Monthly:
        return date.addMonths(1);
    case Recurrence::Yearly:
        return date.addMonths(12);
    case Recurrence::Custom:
        break;
    }
    return date.addDays(qMax(1, intervalDays));
}

} // namespace

QDateTime nextOccurrence(
    const QDateTime &anchor, Recurrence recurrence, const QDateTime &reference, int intervalDays)
{
    const QDate referenceDate = calendarDate(reference);
    QDate candidate = step(calendarDate(anchor), recurrence, intervalDays);
    for (int steps = 0; steps < s_maxFurtherSteps && candidate <= referenceDate; ++steps)
        candidate = step(candidate, recurrence, intervalDays);
    return candidate.startOfDay();
}
