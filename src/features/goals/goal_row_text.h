#pragma once

#include "domain/records.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the alignment knows about one goal over the last 30 days.
struct GoalTimeFacts
{
    int plannedMinutes = 0;
    int actualMinutes = 0;
    std::optional<int> daysSinceActivity; // none without a task in a day in the window
    int plannedDays = 0; // days in the window with any planned task, with or without goal
};

// The words under a goal's name on the goals screen, in the interface language.
class GoalRowText
{
    Q_DECLARE_TR_FUNCTIONS(GoalRowText)

public:
    // The time horizon, then the names of the active projects that feed the goal (in the given
    // order, joined by " · "); the parts joined by "  ·  ". Empty when there is nothing to say.
    static QString contextLine(const Goal &goal, const QList<Project> &activeProjects);

    // Planned time, the measured share of it, how long ago the goal was last in a day, and, once
    // there are enough planned days to judge, that it has not been in a day at all.
    static QStringList alignmentLines(const GoalTimeFacts &facts);
};
