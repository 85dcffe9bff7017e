/*
 * Converts the seven weekday minute counts to and from their comma-joined text, clamping each
 * value on both paths.
 */
#include "weekly_availability.h"

#include <QStringList>

namespace {

constexpr int s_days = 7;
constexpr int s_maxMinutes = 960;

int clampMinutes(int minutes)
{
    return minutes < 1 ? 0 : qMin(minutes, s_maxMinutes);
}

} // namespace

QString encodeWeekly(const QList<int> &minutesPerWeekday)
{
    QStringList parts;
    for (int day = 0; day < s_days; ++day)
        parts.append(
            QString::number(day < minutesPerWeekday.size() ? clampMinutes(minutesPerWeekday[day]) : 0));
    return parts.join(u',');
}

QList<int> decodeWeekly(const std::optional<QString> &text)
{
    QList<int> minutes(s_days, 0);
    if (!text)
        return minutes;
    const QStringList parts = text->split(u',');
    for (int day = 0; day < s_days && day < parts.size(); ++day)
        minutes[day] = clampMinutes(parts[day].trimmed().toInt());
    return minutes;
}
