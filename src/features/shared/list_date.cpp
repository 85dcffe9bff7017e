/*
 * Builds the listing date formats by editing the locale's own long date pattern: listDateFormat
 * removes the weekday and shortens the month, compactDayDate shortens both.
 */
#include "list_date.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString listDateFormat(const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // The weekday with the separator that ties it to the date, whether it leads or trails.
    static const QRegularExpression leadingWeekday(u"(?<!d)dddd(?!d)[,\\s]*"_s);
    static const QRegularExpression trailingWeekday(u"[,\\s]*(?<!d)dddd(?!d)"_s);
    // The leading form removes the weekday and the separator after it, and is used unless the
    // pattern ends with the weekday; e.g. "dddd, d. MMMM yyyy" becomes "d. MMMM yyyy". A pattern
    // such as "d MMMM yyyy, dddd" takes the trailing form, which also eats the separator before
    // it, giving "d MMMM yyyy".
    if (format.contains(leadingWeekday) && !format.trimmed().endsWith(u"dddd"_s))
        format.remove(leadingWeekday);
    else
        format.remove(trailingWeekday);
    // A pattern that has no MMMM keeps its month field as it is.
    format.replace(u"MMMM"_s, u"MMM"_s);
    // Trims any separator left at either end after the removal.
    return format.trimmed();
}

QString listDate(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, listDateFormat(locale));
}

QString compactDayDate(const QDate &date, const QLocale &locale)
{
    QString format = locale.dateFormat(QLocale::LongFormat);
    // A plain replace, without the lookarounds of listDateFormat: "dddd, MMMM d, yyyy" becomes
    // "ddd, MMM d, yyyy".
    format.replace(u"dddd"_s, u"ddd"_s);
    format.replace(u"MMMM"_s, u"MMM"_s);
    return locale.toString(date, format);
}
