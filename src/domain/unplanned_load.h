#pragma once

#include "domain/records.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// How much unplanned work came up on a day.
enum class UnplannedLoad
{
    None,
    Some,
    Much
};

struct UnplannedReport
{
    UnplannedLoad load = UnplannedLoad::None;
    std::optional<int> minutes;
    bool operator==(const UnplannedReport &) const = default;
};

// "some:30", "much:-": the load's name, ":", the minutes or "-".
QString unplannedEventPayload(UnplannedLoad load, std::optional<int> minutes);

// Never fails: an unknown or empty load name reads as None, minutes that are missing or not a whole
// number read as none.
UnplannedReport parseUnplannedPayload(const QString &payload);

// The days whose latest unplannedTime report (by creation time) is not None; a later "none" clears an
// earlier report for the same day. Events of other types and events without a day are skipped.
QSet<QDate> disruptedDays(const QList<TaskEvent> &events);
