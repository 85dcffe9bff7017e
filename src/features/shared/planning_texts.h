#pragma once

#include "domain/enums.h"
#include "domain/estimate_suggestion.h"
#include "domain/priority.h"
#include "domain/pull_to_today.h"
#include "domain/unplanned_load.h"

#include <QString>
#include <optional>

// The words for the planning rules' values, in the current interface language. The rules
// themselves (src/domain) return only values; every sentence about them is made here.
namespace PlanningTexts {

QString quadrantLabel(Quadrant quadrant);

// The rule's label where it is chosen; no rule is a one-off task. The custom rule's label names
// no number ("Every N days"); the chosen interval is shown by its own stepper.
QString recurrenceLabel(std::optional<Recurrence> recurrence);

// The question of the confirmation dialog; empty for NotNeeded.
QString pullConfirmationQuestion(PullConfirmation confirmation);

// Why the suggestion says what it says (the tile's first line).
QString suggestionReason(const EstimateSuggestion &suggestion);

// The tile's main line: the suggested minutes, with the own estimate when there is one.
QString suggestionMainLine(const EstimateSuggestion &suggestion);

QString unplannedLoadLabel(UnplannedLoad load);

} // namespace PlanningTexts
