#pragma once

#include "domain/day_outcomes.h"

#include <QDateTime>
#include <QList>
#include <QSet>

// One past day as the load advice sees it.
struct DayLoad
{
    int planned = 0;
    int done = 0;
    bool disrupted = false;
};

enum class LoadAdvice
{
    Keep,
    TooMuch,
    SpareTime
};

// From the last (at most 10) days that had plans and were not disrupted, in date order: TooMuch when at
// most half of them were fully done, SpareTime when at least 80 % were, else Keep. Keep also when there
// are 4 or fewer such days.
LoadAdvice adviseDailyLimit(const QList<DayLoad> &days);

// The advice for today from the outcomes (oldest first): every outcome strictly before today's date,
// disrupted when its day is in `disrupted`. Today itself never counts.
LoadAdvice dailyLoadAdvice(
    const QList<DayOutcome> &outcomes, const QSet<QDate> &disrupted, const QDateTime &now);

// TooMuch lowers the limit by one; the result always lies between 1 and 12.
int suggestedLimit(int currentLimit, LoadAdvice advice);
