/*
 * Maps the planning rules' enum values and estimate suggestions to translated labels and sentences
 * under the "PlanningTexts" translation context. In each switch one enumerator breaks out to the
 * text after the switch, and that text also covers any value the switch does not list, so every
 * function returns a string for every input.
 */
#include "planning_texts.h"

#include "domain/duration.h"

#include <QCoreApplication>

namespace PlanningTexts {

QString quadrantLabel(Quadrant quadrant)
{
    switch (quadrant) {
    case Quadrant::ImportantUrgent:
        return QCoreApplication::translate("PlanningTexts", "Important & urgent");
    case Quadrant::Important:
        return QCoreApplication::translate("PlanningTexts", "Important");
    case Quadrant::Urgent:
        return QCoreApplication::translate("PlanningTexts", "Urgent");
    // Rest, and any value not listed, reads "Neither".
    case Quadrant::Rest:
        break;
    }
    return QCoreApplication::translate("PlanningTexts", "Neither");
}

QString recurrenceLabel(std::optional<Recurrence> recurrence)
{
    // No rule at all is a one-off task.
    if (!recurrence)
        return QCoreApplication::translate("PlanningTexts", "One-off");
    switch (*recurrence) {
    case Recurrence::Daily:
        return QCoreApplication::translate("PlanningTexts", "Daily");
    case Recurrence::Weekly:
        return QCoreApplication::translate("PlanningTexts", "Weekly");
    case Recurrence::Monthly:
        return QCoreApplication::translate("PlanningTexts", "Monthly");
    case Recurrence::Yearly:
        return QCoreApplication::translate("PlanningTexts", "Yearly");
    // Custom breaks out to "Every N days"; the label never contains the interval itself.
    case Recurrence::Custom:
        break;
    }
    return QCoreApplication::translate("PlanningTexts", "Every N days");
}

QString pullConfirmationQuestion(PullConfirmation confirmation)
{
    switch (confirmation) {
    case PullConfirmation::TimeBudgetReached:
        return QCoreApplication::translate("PlanningTexts", "You've hit your time budget — add anyway?");
    case PullConfirmation::TaskLimitReached:
        return QCoreApplication::translate("PlanningTexts", "Your limit is reached — add it anyway?");
    // NotNeeded, or any unlisted value, gives an empty string, which means no dialog question.
    case PullConfirmation::NotNeeded:
        break;
    }
    return {};
}

QString suggestionReason(const EstimateSuggestion &suggestion)
{
    switch (suggestion.basis) {
    case EstimateBasis::Plain:
        return QCoreApplication::translate(
            "PlanningTexts", "Estimated, with no measured times of your own yet");
    case EstimateBasis::SimilarTasks:
        // Strong or Fair confidence names the sample count, pluralised through %n from sampleCount
        // (e.g. 5 gives "Learned from 5 similar tasks"); any other confidence gets the vaguer
        // sentence below without a number.
        if (suggestion.confidence == Confidence::Strong || suggestion.confidence == Confidence::Fair)
            return QCoreApplication::translate(
                "PlanningTexts", "Learned from %n similar tasks", nullptr, suggestion.sampleCount);
        return QCoreApplication::translate("PlanningTexts", "A few similar tasks took you about this long");
    // PersonalFactor, and any unlisted basis, reaches the adjusted sentence, which shows
    // rawMinutes (the estimate before correction), or the suggested minutes when rawMinutes is
    // absent.
    case EstimateBasis::PersonalFactor:
        break;
    }
    //: %1 is the AI's estimate before the correction, e.g. "1 h 20".
    return QCoreApplication::translate("PlanningTexts", "Estimated %1 — adjusted by your measured times")
        .arg(formatDuration(suggestion.rawMinutes.value_or(suggestion.minutes)));
}

QString suggestionMainLine(const EstimateSuggestion &suggestion)
{
    // Formatted once and used in both sentences: alone when there is no own estimate, else as %2
    // after the own estimate.
    const QString minutes = formatDuration(suggestion.minutes);
    if (!suggestion.ownMinutes)
        return QCoreApplication::translate("PlanningTexts", "You usually need nearer %1").arg(minutes);
    //: %1 is the task's own estimate, %2 the suggested duration.
    return QCoreApplication::translate("PlanningTexts", "Your estimate: %1 · you usually need nearer %2")
        .arg(formatDuration(*suggestion.ownMinutes), minutes);
}

QString unplannedLoadLabel(UnplannedLoad load)
{
    switch (load) {
    case UnplannedLoad::Some:
        return QCoreApplication::translate("PlanningTexts", "Some");
    case UnplannedLoad::Much:
        return QCoreApplication::translate("PlanningTexts", "A lot");
    // None, and any unlisted value, reads "No".
    case UnplannedLoad::None:
        break;
    }
    return QCoreApplication::translate("PlanningTexts", "No");
}

} // namespace PlanningTexts
