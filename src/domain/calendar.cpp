/*
 * Turns each moment into its local calendar date before any arithmetic, so day steps use QDate and
 * `startOfDay` instead of adding seconds.
 */
#include "calendar.h"

QDateTime dateOnly(const QDateTime &moment)
{
    return moment.toLocalTime().date().startOfDay();
}

QDateTime addCalendarDays(const QDateTime &moment, int days)
{
    return moment.toLocalTime().date().addDays(days).startOfDay();
}

qint64 calendarDaysBetween(const QDateTime &from, const QDateTime &to)
{
    return from.toLocalTime().date().daysTo(to.toLocalTime().date());
}

QDate calendarDate(const QDateTime &moment)
{
    return moment.toLocalTime().date();
}
