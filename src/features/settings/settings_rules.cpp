/*
 * Holds the settings screen's small decisions as free functions on plain values, so they can be
 * checked without a controller or providers. The controller passes in the stored values and the
 * current time, and shows the results as they are.
 */
#include "settings_rules.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SettingsRules {

QList<int> budgetChoices(int storedBudget)
{
    QList<int> choices { 30, 60, 90, 120, 180, 240, 300, 360 };
    // Any stored value outside the fixed set is added, so 150 gives 30, 60, 90, 120, 150, 180,
    // 240, 300, 360, while 60 leaves the eight values unchanged.
    if (!choices.contains(storedBudget))
        choices.append(storedBudget);
    // Sorting puts an added value in its place, so an added 0 would come first.
    std::sort(choices.begin(), choices.end());
    return choices;
}

QStringList narrowWeekdayNames(const QLocale &locale)
{
    QStringList names;
    // Qt counts weekdays from 1 = Monday to 7 = Sunday.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        names.append(locale.standaloneDayName(day, QLocale::NarrowFormat));
    return names;
}

QList<int> weekWithDay(QList<int> week, int day, int minutes)
{
    // Pads a shorter list with zeros and cuts a longer one to seven entries.
    week.resize(7, 0);
    // An out-of-range day leaves the week as it was.
    if (day >= 0 && day < 7)
        week[day] = minutes;
    return week;
}

HolidayPickerRange holidayPickerRange(const QDateTime &now, const std::optional<QDateTime> &pausedUntil)
{
    const QDate today = now.date();
    // Opens a week after today and spans 365 days from today.
    HolidayPickerRange range { .first = today, .initial = today.addDays(7), .last = today.addDays(365) };
    if (pausedUntil && pausedUntil->isValid())
        range.initial = std::clamp(pausedUntil->date(), range.first, range.last);
    return range;
}

QUrl webPage(const QString &webHost, const QString &path)
{
    QString host = webHost.trimmed();
    // Strips trailing slashes so the path's leading "/" does not double.
    while (host.endsWith(u'/'))
        host.chop(1);
    // A host with a scheme keeps it; a bare host gets https.
    if (!host.contains(u"://"_s))
        host.prepend(u"https://"_s);
    return QUrl(host + path);
}

QString buildLine(const QString &version)
{
    return u"tavrel "_s + version + u" · 2026-09-24 11:40"_s;
}

} // namespace SettingsRules
