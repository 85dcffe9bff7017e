#pragma once

#include "domain/enums.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The due date of the next round of a recurring task: the first date of the rhythm that starts at
// `anchor` and lies strictly after the day of `reference`, as local midnight. The first step is always
// taken, so the result never equals the anchor's day. The search stops after 4,000 further steps, so an
// ancient anchor cannot stall ticking off; the result may then still lie in the past.
// `intervalDays` matters only for Recurrence::Custom; below 1 it counts as 1.
QDateTime nextOccurrence(
    const QDateTime &anchor, Recurrence recurrence, const QDateTime &reference, int intervalDays);
