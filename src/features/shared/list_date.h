#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

// A date as lists, captions and chips show it: the locale's long date without the weekday and
// with the short month name ("16. Dez. 2026", "Dec 16, 2026", "16 Dec 2026"). Every screen shows
// such a date through this one helper; `locale` defaults to the interface language's.
QString listDate(const QDate &date, const QLocale &locale = QLocale());

// The format listDate uses for `locale`, derived from the locale's own long format.
QString listDateFormat(const QLocale &locale);

// A day as a heading shows it where the long date does not fit: the locale's long date with the
// short weekday and month names ("Mi., 16. Dez. 2026", "Wed, Dec 16, 2026").
QString compactDayDate(const QDate &date, const QLocale &locale = QLocale());
