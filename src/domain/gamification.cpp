/*
 * Turns per-day outcomes into points, levels and a streak. Level starts come from levelStart,
 * which grows with the square of the level; levelProgress and pointsToNextLevel both build on
 * levelForPoints. currentStreak indexes the outcomes by calendar day and walks back from today.
 */
#include "gamification.h"

#include "domain/calendar.h"

#include <QHash>
#include <algorithm>

namespace {

constexpr int s_maxLevel = 1000;
constexpr int s_streakLookBackDays = 3650;

int levelStart(int level)
{
    // Level 3 starts at 50·2·3 = 300 points.
    return 50 * (level - 1) * level;
}

bool isComplete(const DayOutcome &outcome)
{
    return outcome.planned >= 1 && outcome.done >= outcome.planned;
}

} // namespace

int totalPoints(const QList<DayOutcome> &outcomes)
{
    int total = 0;
    for (const DayOutcome &outcome : outcomes)
        total += outcome.points;
    return total;
}

int levelForPoints(int points)
{
    for (int level = 1; level < s_maxLevel; ++level) {
        // 250 points: not below levelStart(2) = 100 but below levelStart(3) = 300, so level 2.
        if (points < levelStart(level + 1))
            return level;
    }
    return s_maxLevel;
}

double levelProgress(int points)
{
    const int level = levelForPoints(points);
    const int start = levelStart(level);
    const int end = levelStart(level + 1);
    if (end <= start)
        return 0.0;
    // Clamped because points past the last level's end, or negative points in level 1, would fall
    // outside 0 to 1.
    return std::clamp(double(points - start) / double(end - start), 0.0, 1.0);
}

int pointsToNextLevel(int points)
{
    return qMax(0, levelStart(levelForPoints(points) + 1) - points);
}

int currentStreak(
    const QList<DayOutcome> &outcomes, const std::optional<QDateTime> &pausedUntil, const QDateTime &now)
{
    QHash<QDate, DayOutcome> byDay;
    byDay.reserve(outcomes.size());
    for (const DayOutcome &outcome : outcomes)
        byDay.insert(outcome.day, outcome);
    const QDate today = calendarDate(now);
    const QDate pauseEnd = pausedUntil ? calendarDate(*pausedUntil) : QDate();

    int streak = 0;
    QDate day = today;
    for (int step = 0; step < s_streakLookBackDays; ++step, day = day.addDays(-1)) {
        const auto found = byDay.constFind(day);
        if (found == byDay.cend() || found->planned < 1)
            continue;
        if (isComplete(*found)) {
            ++streak;
            continue;
        }
        const bool paused = pauseEnd.isValid() && day <= pauseEnd;
        // An incomplete day ends the walk unless it is today or falls within the pause.
        if (!paused && day != today)
            break;
    }
    return streak;
}

bool isPaused(const std::optional<QDateTime> &pausedUntil, const QDateTime &now)
{
    return pausedUntil && calendarDate(now) <= calendarDate(*pausedUntil);
}

bool todayStillOpen(const QList<DayOutcome> &outcomes, const QDateTime &now)
{
    const QDate today = calendarDate(now);
    return std::any_of(outcomes.begin(), outcomes.end(), [&today](const DayOutcome &outcome) {
        return outcome.day == today && outcome.planned >= 1 && !isComplete(outcome);
    });
}
