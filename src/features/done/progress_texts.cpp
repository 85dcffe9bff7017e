/*
 * Turns raw totals into the progress sheet's view in one static pass, with level values from the
 * gamification rules and translated, plural-aware strings.
 */
#include "progress_texts.h"

#include "domain/gamification.h"

ProgressView ProgressTexts::view(
    int totalPoints, int streak, const QList<DayOutcome> &outcomes, const QDateTime &now)
{
    ProgressView view;
    for (const DayOutcome &outcome : outcomes) {
        // A day is full only if something was planned and at least that many were done, so days
        // with nothing planned never count.
        if (outcome.planned > 0 && outcome.done >= outcome.planned)
            ++view.fullDays;
    }
    view.hasProgress = totalPoints > 0 || view.fullDays > 0;
    view.streakText = streakText(streak);
    view.todayOpen = todayStillOpen(outcomes, now);
    view.level = levelForPoints(totalPoints);
    view.levelText = tr("Level %1").arg(view.level);
    view.pointsText = tr("%1 points").arg(totalPoints);
    view.levelProgress = levelProgress(totalPoints);
    // The next level is simply level + 1, e.g. level 3 reads as "to go until level 4".
    view.toGoText = tr("%1 to go until level %2").arg(pointsToNextLevel(totalPoints)).arg(view.level + 1);
    view.dayGoalsText = dayGoalsText(view.fullDays);
    return view;
}

QString ProgressTexts::streakText(int streak)
{
    if (streak <= 0)
        return tr("No streak yet");
    return tr("%n days in a row", nullptr, streak);
}

QString ProgressTexts::dayGoalsText(int fullDays)
{
    return tr("%n day goals reached", nullptr, fullDays);
}
