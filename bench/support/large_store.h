#pragma once

#include <QDateTime>

class AppDatabase;

// Fills an empty store with what a year and a half of use leaves: 10,000 tasks (4,000 in the
// backlog, 20 on the day of `now`, the rest done over the 600 days before it) and 100,000 task
// events, ten per task, in eight projects, all of "local-user", whose settings row says
// onboarding is behind them.
void seedLargeStore(AppDatabase &database, const QDateTime &now);
