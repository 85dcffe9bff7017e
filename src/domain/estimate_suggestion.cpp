/*
 * Builds a duration suggestion for a title and decides what the screen does with it.
 * makeSuggestion trims the title, tries learnedSuggestion from similar measured samples and, only
 * when that yields nothing, awaits the AI source and corrects its figure by the samples' personal
 * bias; both paths end in decideSuggestion. suggestionEvents and estimateEventPayload turn the
 * result into log entries.
 */
#include "estimate_suggestion.h"

#include "domain/duration.h"

using namespace Qt::StringLiterals;

std::optional<EstimateSuggestion> learnedSuggestion(
    const QString &title, const QList<DurationSample> &samples)
{
    const std::optional<int> learned = learnedEstimate(title, samples);
    if (!learned)
        return std::nullopt;
    EstimateSuggestion suggestion;
    suggestion.minutes = *learned;
    suggestion.basis = EstimateBasis::SimilarTasks;
    // Runs the similarity search again and counts all similar samples, not only the at most five
    // behind the minutes.
    suggestion.sampleCount = int(allSimilar(title, samples).size());
    suggestion.confidence = learnedConfidence(title, samples);
    return suggestion;
}

EstimateSuggestion aiSuggestion(int rawMinutes, std::optional<double> bias)
{
    EstimateSuggestion suggestion;
    suggestion.minutes = applyBias(rawMinutes, bias);
    // Equal minutes mean Plain even with a bias present, for example a bias whose rounded and
    // snapped result equals the raw figure.
    suggestion.basis
        = suggestion.minutes == rawMinutes ? EstimateBasis::Plain : EstimateBasis::PersonalFactor;
    suggestion.rawMinutes = rawMinutes;
    suggestion.confidence = Confidence::Fair;
    return suggestion;
}

EstimateDecision decideSuggestion(EstimateSuggestion suggestion, std::optional<int> ownMinutes)
{
    SuggestionAction action = SuggestionAction::Propose;
    // No own estimate means the suggestion is applied at once; an equal own estimate needs no
    // action.
    if (!ownMinutes)
        action = SuggestionAction::Apply;
    else if (*ownMinutes == suggestion.minutes)
        action = SuggestionAction::None;
    suggestion.applied = action == SuggestionAction::Apply;
    suggestion.ownMinutes = ownMinutes;
    return { suggestion, action };
}

QList<TaskEventType> suggestionEvents(SuggestionAction action, bool existingTask)
{
    if (!existingTask || action == SuggestionAction::None)
        return {};
    if (action == SuggestionAction::Apply)
        return { TaskEventType::EstimateShown, TaskEventType::EstimateAccepted };
    return { TaskEventType::EstimateShown };
}

QCoro::Task<std::optional<EstimateDecision>> makeSuggestion(
    QString title, QList<DurationSample> samples, std::optional<int> ownMinutes, AiEstimateSource askAi)
{
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        co_return std::nullopt;
    if (std::optional<EstimateSuggestion> learned = learnedSuggestion(trimmed, samples))
        co_return decideSuggestion(*learned, ownMinutes);
    // Reached only without a learned estimate; an exception thrown by askAi propagates out of this
    // coroutine.
    const int raw = co_await askAi(trimmed);
    co_return decideSuggestion(aiSuggestion(raw, personalBias(samples)), ownMinutes);
}

QString estimateBasisName(EstimateBasis basis)
{
    switch (basis) {
    case EstimateBasis::SimilarTasks:
        return u"similarTasks"_s;
    case EstimateBasis::PersonalFactor:
        return u"personalFactor"_s;
    case EstimateBasis::Plain:
        break;
    }
    // Plain leaves the switch and ends up here.
    return u"plain"_s;
}

QString estimateEventPayload(const EstimateSuggestion &suggestion)
{
    const QString own = suggestion.ownMinutes ? QString::number(*suggestion.ownMinutes) : u"-"_s;
    return estimateBasisName(suggestion.basis) + u':' + QString::number(suggestion.minutes) + u':' + own;
}
