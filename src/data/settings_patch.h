#pragma once

#include "domain/enums.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The values one settings save writes over the stored row.
// - Defaulted fields: the given value, else the stored one, else the field's default.
// - Kept fields: the given value, else the stored one; they cannot be cleared.
// - Clearable fields: when given (the outer optional is set) exactly that value, none included.
struct SettingsPatch
{
    template <typename T> using Clearable = std::optional<std::optional<T>>;

    std::optional<int> dailyLimit;
    std::optional<PlanningMode> planningMode;
    std::optional<int> dailyBudgetMinutes;
    std::optional<BacklogSort> backlogSort;
    std::optional<bool> gamificationEnabled;
    std::optional<CarryOverMode> carryOverMode;
    std::optional<int> bufferMinutes;

    std::optional<Appearance> appearance;
    std::optional<ReviewInterval> compassReviewInterval;
    std::optional<int> compassReviewDays;
    std::optional<QDateTime> compassLastReview;
    std::optional<QDateTime> compassSetupAt;
    std::optional<QDateTime> compassOfferedAt;

    Clearable<QDateTime> pausedUntil;
    Clearable<QString> locale;
    Clearable<QString> availableWeekly;
    Clearable<QDateTime> availableOverrideDay;
    Clearable<int> availableOverrideMinutes;
    Clearable<QString> aiWithheldContext;
};
