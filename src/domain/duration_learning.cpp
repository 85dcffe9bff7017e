#include "duration_learning.h"

#include "domain/duration.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype s_mostSimilar = 5;
constexpr qsizetype s_minimumTokenLength = 3;
constexpr qsizetype s_minimumRatios = 3;
constexpr double s_lowestBias = 0.5;
constexpr double s_highestBias = 3.0;

bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'ä' || u == u'ö' || u == u'ü'
        || u == u'ß';
}

bool isStopWord(const QString &word)
{
    static const QSet<QString> stopWords {
        u"und"_s,
        u"oder"_s,
        u"der"_s,
        u"die"_s,
        u"das"_s,
        u"ein"_s,
        u"eine"_s,
        u"einen"_s,
        u"für"_s,
        u"fuer"_s,
        u"mit"_s,
        u"von"_s,
        u"zum"_s,
        u"zur"_s,
        u"den"_s,
        u"dem"_s,
        u"des"_s,
        u"bei"_s,
        u"auf"_s,
        u"aus"_s,
        u"ins"_s,
        u"the"_s,
        u"and"_s,
        u"for"_s,
        u"with"_s,
        u"from"_s,
        u"into"_s,
        u"that"_s,
        u"this"_s,
    };
    return stopWords.contains(word);
}

// The title's tokens, sorted and without duplicates, so that two titles can be compared by one merge.
// A hand-written scan rather than a regular expression split: it is the inner loop of the similarity
// search over every measured task.
QStringList sortedTokens(const QString &title)
{
    const QString lower = title.toLower();
    QStringList tokens;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= lower.size(); ++i) {
        if (i < lower.size() && isWordCharacter(lower[i]))
            continue;
        if (i - start >= s_minimumTokenLength) {
            QString word = lower.mid(start, i - start);
            if (!isStopWord(word))
                tokens.append(std::move(word));
        }
        start = i + 1;
    }
    std::sort(tokens.begin(), tokens.end());
    tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
    return tokens;
}

double jaccard(const QStringList &a, const QStringList &b)
{
    if (a.isEmpty() || b.isEmpty())
        return 0.0;
    qsizetype shared = 0;
    for (auto x = a.begin(), y = b.begin(); x != a.end() && y != b.end();) {
        if (*x < *y) {
            ++x;
        } else if (*y < *x) {
            ++y;
        } else {
            ++shared;
            ++x;
            ++y;
        }
    }
    return double(shared) / double(a.size() + b.size() - shared);
}

struct Scored
{
    double score;
    const DurationSample *sample;
};

QList<Scored> scoredSimilar(const QString &title, const QList<DurationSample> &samples)
{
    const QStringList tokens = sortedTokens(title);
    QList<Scored> similar;
    if (tokens.isEmpty())
        return similar;
    for (const DurationSample &sample : samples) {
        const double score = jaccard(tokens, sortedTokens(sample.title));
        if (score >= similarityThreshold)
            similar.append({ score, &sample });
    }
    return similar;
}

QList<int> actualMinutesOf(const QList<DurationSample> &samples)
{
    QList<int> minutes;
    minutes.reserve(samples.size());
    for (const DurationSample &sample : samples)
        minutes.append(sample.actualMinutes);
    return minutes;
}

} // namespace

QList<DurationSample> durationSamplesOf(const QList<Task> &tasks)
{
    QList<DurationSample> samples;
    for (const Task &task : tasks) {
        if (!task.deletedAt && task.actualMinutes)
            samples.append({ task.title, *task.actualMinutes, task.estimatedMinutes });
    }
    return samples;
}

QSet<QString> titleTokens(const QString &title)
{
    const QStringList tokens = sortedTokens(title);
    return QSet<QString>(tokens.begin(), tokens.end());
}

double titleSimilarity(const QString &a, const QString &b)
{
    return jaccard(sortedTokens(a), sortedTokens(b));
}

QList<DurationSample> similarSamples(const QString &title, const QList<DurationSample> &samples)
{
    QList<Scored> similar = scoredSimilar(title, samples);
    std::stable_sort(
        similar.begin(), similar.end(), [](const Scored &a, const Scored &b) { return a.score > b.score; });
    QList<DurationSample> best;
    for (qsizetype i = 0; i < similar.size() && i < s_mostSimilar; ++i)
        best.append(*similar[i].sample);
    return best;
}

QList<DurationSample> allSimilar(const QString &title, const QList<DurationSample> &samples)
{
    QList<DurationSample> similar;
    for (const Scored &scored : scoredSimilar(title, samples))
        similar.append(*scored.sample);
    return similar;
}

std::optional<int> learnedEstimate(const QString &title, const QList<DurationSample> &samples)
{
    const QList<DurationSample> similar = similarSamples(title, samples);
    if (similar.size() <= 2)
        return std::nullopt;
    return snapToPreset(*medianMinutes(actualMinutesOf(similar)));
}

Confidence learnedConfidence(const QString &title, const QList<DurationSample> &samples)
{
    const QList<int> minutes = actualMinutesOf(allSimilar(title, samples));
    return confidenceFrom(int(minutes.size()), relativeSpread(minutes));
}

std::optional<double> personalBias(const QList<DurationSample> &samples)
{
    QList<double> ratios;
    for (const DurationSample &sample : samples) {
        if (sample.estimatedMinutes && *sample.estimatedMinutes > 0)
            ratios.append(double(sample.actualMinutes) / double(*sample.estimatedMinutes));
    }
    if (ratios.size() < s_minimumRatios)
        return std::nullopt;
    std::sort(ratios.begin(), ratios.end());
    const qsizetype middle = ratios.size() / 2;
    const double median
        = ratios.size() % 2 == 1 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2.0;
    return std::clamp(median, s_lowestBias, s_highestBias);
}

int applyBias(int minutes, std::optional<double> bias)
{
    if (!bias)
        return minutes;
    return snapToPreset(int(std::lround(double(minutes) * *bias)));
}
