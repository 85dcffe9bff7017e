#pragma once

#include "domain/day_outcomes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

// What the progress sheet shows, from the points, the streak and the day outcomes.
struct ProgressView
{
    // Some points, or at least one fully done day; otherwise only the first-day text is shown.
    bool hasProgress = false;
    QString streakText;
    // Today has planned tasks that are not all done: the streak still hangs on today.
    bool todayOpen = false;
    int level = 1;
    QString levelText;
    QString pointsText;
    double levelProgress = 0;
    QString toGoText;
    int fullDays = 0;
    QString dayGoalsText;
};

class ProgressTexts
{
    Q_DECLARE_TR_FUNCTIONS(ProgressTexts)

public:
    static ProgressView view(
        int totalPoints, int streak, const QList<DayOutcome> &outcomes, const QDateTime &now);
    static QString streakText(int streak);
    static QString dayGoalsText(int fullDays);
};
