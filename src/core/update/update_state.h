#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The remembered schedule of the automatic update check.
struct UpdateState
{
    // When the last automatic check ran.
    std::optional<QDateTime> lastCheck;
    // The version the user put off with "Later", and when.
    std::optional<QString> snoozedVersion;
    std::optional<QDateTime> snoozedOn;
};
