#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// The settings screen's small decisions, kept apart from the screen so they can be checked alone.
namespace SettingsRules {

// The daily time budgets on offer: the fixed set and the stored budget, ascending, each once, so a
// budget set elsewhere (150) stays selectable in its sorted place.
QList<int> budgetChoices(int storedBudget);

// The one-letter weekday names of `locale`, Monday first.
QStringList narrowWeekdayNames(const QLocale &locale);

// The seven weekday minutes with day `day` (0 = Monday) replaced; a shorter list is filled with 0.
QList<int> weekWithDay(QList<int> week, int day, int minutes);

// The date picker of the holiday mode: from today for a year, opening on the stored end of the
// pause or a week from today. A stored end outside that range opens at the nearer bound.
struct HolidayPickerRange
{
    QDate first;
    QDate initial;
    QDate last;
};
HolidayPickerRange holidayPickerRange(const QDateTime &now, const std::optional<QDateTime> &pausedUntil);

// A page of the maker's web site: `webHost` with or without scheme (https is assumed), `path`
// beginning and ending with "/".
QUrl webPage(const QString &webHost, const QString &path);

// "tavrel <version> · <build date and time>".
QString buildLine(const QString &version);

} // namespace SettingsRules
