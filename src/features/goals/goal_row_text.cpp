/*
 * Builds the texts under each goal's name: a context line from the goal's horizon and the projects
 * linked to it, and a few alignment lines from the time facts gathered for the goal. Both return
 * nothing to show when there is nothing to say, so the row can hide empty parts.
 */
#include "goal_row_text.h"

#include "domain/confidence.h"
#include "domain/duration.h"

using namespace Qt::StringLiterals;

QString GoalRowText::contextLine(const Goal &goal, const QList<Project> &activeProjects)
{
    QStringList parts;
    // An absent horizon and one of only spaces both count as empty and add no part.
    const QString horizon = goal.timeHorizon.value_or(QString()).trimmed();
    if (!horizon.isEmpty())
        parts.append(horizon);
    QStringList projectNames;
    // Keeps the order of activeProjects; a goal with projects A and B and horizon "Q3" gives "Q3
    // ·  A · B".
    for (const Project &project : activeProjects) {
        if (project.goalId == goal.id)
            projectNames.append(project.name);
    }
    if (!projectNames.isEmpty())
        parts.append(projectNames.join(u" · "_s));
    // Joining one part gives it unchanged, and no parts give an empty string.
    return parts.join(u"  ·  "_s);
}

QStringList GoalRowText::alignmentLines(const GoalTimeFacts &facts)
{
    static constexpr int windowDays = 30;
    QStringList lines;
    // Each line appears only for a positive figure; for example 90 planned, 0 measured and 3 days
    // since activity give two lines, with no measured line.
    if (facts.plannedMinutes > 0)
        lines.append(
            tr("%1 planned in the last %2 days").arg(formatDuration(facts.plannedMinutes)).arg(windowDays));
    if (facts.actualMinutes > 0)
        lines.append(tr("of that, %1 actually measured").arg(formatDuration(facts.actualMinutes)));
    // No activity and activity today both give 0, and neither adds a "days ago" line.
    const int days = facts.daysSinceActivity.value_or(0);
    if (days > 0)
        lines.append(tr("last considered %n day(s) ago", nullptr, days));
    // Only when nothing was planned, there was no activity at all, and confidenceFrom judges the
    // number of planned days to be more than None; with too few planned days the silence says
    // nothing and no line is added.
    if (facts.plannedMinutes == 0 && !facts.daysSinceActivity
        && confidenceFrom(facts.plannedDays) != Confidence::None)
        lines.append(tr("has not been in a day in the last 30 days"));
    return lines;
}
