#pragma once

#include <QDateTime>

// Days are local calendar dates held as local midnight. Steps between days are counted in
// calendar days, never as multiples of 24 hours, so daylight-saving changes cannot shift a day.

// The local midnight at the start of the day of `moment`.
QDateTime dateOnly(const QDateTime &moment);

// The local midnight `days` calendar days after the day of `moment` (negative goes back).
QDateTime addCalendarDays(const QDateTime &moment, int days);

// Calendar days from the day of `from` to the day of `to` (negative when `to` is earlier).
qint64 calendarDaysBetween(const QDateTime &from, const QDateTime &to);

// The local calendar date of `moment`; the key by which days are grouped and compared.
QDate calendarDate(const QDateTime &moment);
