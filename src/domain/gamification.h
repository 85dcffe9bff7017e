#pragma once

#include "domain/day_outcomes.h"

#include <QDateTime>
#include <QList>
#include <optional>

int totalPoints(const QList<DayOutcome> &outcomes);

// Level L covers the points from 50·(L−1)·L up to below 50·L·(L+1): level 1 is 0–99, level 2 100–299.
// Levels end at 1000.
int levelForPoints(int points);

// How far the points are into their level, from 0 to 1.
double levelProgress(int points);

// Points still missing to the next level's start; never below 0.
int pointsToNextLevel(int points);

// Consecutive fully done days counting back from today. Today counts once complete and never breaks the
// streak; days without plans are neutral; days up to the pause end never break it but count when complete.
// Looks back at most 3,650 days.
int currentStreak(
    const QList<DayOutcome> &outcomes, const std::optional<QDateTime> &pausedUntil, const QDateTime &now);

// The holiday pause protects today.
bool isPaused(const std::optional<QDateTime> &pausedUntil, const QDateTime &now);

// Today has planned tasks and not all of them are done.
bool todayStillOpen(const QList<DayOutcome> &outcomes, const QDateTime &now);
