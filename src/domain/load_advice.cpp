/*
 * Turns past days' planned and done counts into advice on the daily task limit, and that advice
 * into a new limit. dailyLoadAdvice keeps the days before today, marks disrupted ones and hands
 * them to adviseDailyLimit, which filters, keeps the newest ten and counts fully done days;
 * suggestedLimit then applies the advice.
 */
#include "load_advice.h"

#include "domain/calendar.h"

#include <algorithm>

namespace {

constexpr qsizetype s_minimumHistory = 5;
constexpr qsizetype s_window = 10;
constexpr int s_lowestLimit = 1;
constexpr int s_highestLimit = 12;

} // namespace

LoadAdvice adviseDailyLimit(const QList<DayLoad> &days)
{
    // Days with nothing planned or marked disrupted say nothing about load, so they drop out
    // before the history length is checked.
    QList<DayLoad> counted;
    for (const DayLoad &day : days) {
        if (day.planned >= 1 && !day.disrupted)
            counted.append(day);
    }
    if (counted.size() < s_minimumHistory)
        return LoadAdvice::Keep;
    if (counted.size() > s_window)
        counted = counted.last(s_window);
    const auto fullyDone = std::count_if(
        counted.begin(), counted.end(), [](const DayLoad &day) { return day.done >= day.planned; });
    // The ratio thresholds 0.8 and 0.5, compared in whole numbers so that no rounding can tip them.
    if (fullyDone * 5 >= counted.size() * 4)
        return LoadAdvice::SpareTime;
    // With 10 days, 5 fully done gives 10 <= 10 and TooMuch, while 6 gives Keep.
    if (fullyDone * 2 <= counted.size())
        return LoadAdvice::TooMuch;
    return LoadAdvice::Keep;
}

LoadAdvice dailyLoadAdvice(
    const QList<DayOutcome> &outcomes, const QSet<QDate> &disrupted, const QDateTime &now)
{
    const QDate today = calendarDate(now);
    QList<DayLoad> loads;
    for (const DayOutcome &outcome : outcomes) {
        if (outcome.day < today)
            loads.append({ outcome.planned, outcome.done, disrupted.contains(outcome.day) });
    }
    return adviseDailyLimit(loads);
}

int suggestedLimit(int currentLimit, LoadAdvice advice)
{
    // Only TooMuch changes the limit; a stored limit of 1 stays 1 after the clamp, and one above
    // 12 comes back as 12.
    const int suggested = advice == LoadAdvice::TooMuch ? currentLimit - 1 : currentLimit;
    return std::clamp(suggested, s_lowestLimit, s_highestLimit);
}
