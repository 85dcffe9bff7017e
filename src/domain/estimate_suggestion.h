#pragma once

#include "domain/confidence.h"
#include "domain/duration_learning.h"
#include "domain/enums.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Where a duration suggestion comes from; the names are stored in the estimate events.
enum class EstimateBasis
{
    SimilarTasks,
    PersonalFactor,
    Plain
};

struct EstimateSuggestion
{
    int minutes = 0;
    EstimateBasis basis = EstimateBasis::Plain;
    int sampleCount = 0; // similar measured tasks; 0 unless learned from them
    std::optional<int> rawMinutes; // the AI's own figure before the bias correction
    std::optional<int> ownMinutes; // the task's estimate when the suggestion was made
    bool applied = false; // taken over at once because the task had no estimate
    Confidence confidence = Confidence::None;
    bool operator==(const EstimateSuggestion &) const = default;
};

// Apply: no own estimate, take it over at once. None: equal to the own estimate. Propose: offer it.
enum class SuggestionAction
{
    Apply,
    None,
    Propose
};

struct EstimateDecision
{
    EstimateSuggestion suggestion;
    SuggestionAction action = SuggestionAction::None;
    bool operator==(const EstimateDecision &) const = default;
};

// The learned suggestion for a title, when there is a learned estimate.
std::optional<EstimateSuggestion> learnedSuggestion(
    const QString &title, const QList<DurationSample> &samples);

// An AI estimate corrected by the personal bias; Plain when the bias is absent or changes nothing.
EstimateSuggestion aiSuggestion(int rawMinutes, std::optional<double> bias);

// Completes the suggestion with the task's own estimate and decides what the screen does with it.
EstimateDecision decideSuggestion(EstimateSuggestion suggestion, std::optional<int> ownMinutes);

// The task events to log when a suggestion was made for an existing task: estimateShown unless the
// action is None, and estimateAccepted as well for Apply. Nothing for a task still being captured.
QList<TaskEventType> suggestionEvents(SuggestionAction action, bool existingTask);

// Returns the AI's estimate in minutes for a trimmed title; failures are thrown and reach the caller.
using AiEstimateSource = std::function<QCoro::Task<int>(QString title)>;

// The estimate button: the learned suggestion when there is one, otherwise the AI's estimate corrected
// by the personal bias of `samples`. None for a blank title. Applying and logging are the caller's.
QCoro::Task<std::optional<EstimateDecision>> makeSuggestion(
    QString title, QList<DurationSample> samples, std::optional<int> ownMinutes, AiEstimateSource askAi);

QString estimateBasisName(EstimateBasis basis);

// "similarTasks:30:-", "personalFactor:60:45": basis, suggested minutes, own minutes or "-".
QString estimateEventPayload(const EstimateSuggestion &suggestion);
