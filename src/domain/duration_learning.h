#pragma once

#include "domain/confidence.h"
#include "domain/records.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// One task with measured minutes.
struct DurationSample
{
    QString title;
    int actualMinutes = 0;
    std::optional<int> estimatedMinutes;
    bool operator==(const DurationSample &) const = default;
};

// Every task that is not deleted and has measured minutes, of any status.
QList<DurationSample> durationSamplesOf(const QList<Task> &tasks);

// The lower-cased words of a title: runs of a–z, 0–9, ä, ö, ü and ß (any other character, accented
// letters included, separates words) of at least 3 characters that are not stop words.
QSet<QString> titleTokens(const QString &title);

// The Jaccard index of the two titles' tokens; 0 when either has none.
double titleSimilarity(const QString &a, const QString &b);

// A sample is similar to a title from this similarity on.
inline constexpr double similarityThreshold = 0.34;

// The (at most 5) most similar samples, most similar first; samples of equal similarity keep their
// order in `samples`.
QList<DurationSample> similarSamples(const QString &title, const QList<DurationSample> &samples);

// Every similar sample, in the order of `samples`.
QList<DurationSample> allSimilar(const QString &title, const QList<DurationSample> &samples);

// The median of the most similar samples' measured minutes, snapped to a preset; none with 2 or fewer.
std::optional<int> learnedEstimate(const QString &title, const QList<DurationSample> &samples);

// From the number and the spread of all similar samples.
Confidence learnedConfidence(const QString &title, const QList<DurationSample> &samples);

// How much longer (above 1) or shorter the user's tasks take than estimated: the median of
// measured / estimated over the samples with an estimate, kept between 0.5 and 3.0; none with fewer
// than 3 such samples.
std::optional<double> personalBias(const QList<DurationSample> &samples);

// Without a bias the minutes unchanged; otherwise minutes × bias, rounded and snapped to a preset.
int applyBias(int minutes, std::optional<double> bias);
