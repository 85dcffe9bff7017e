/*
 * Estimates how long a task will take from measured tasks whose titles share enough words with it.
 * Each title is lower-cased and cut into a sorted, duplicate-free list of views into that lowered
 * string, and two such lists are compared by their Jaccard index in one merge. scoredSimilar keeps
 * every sample at or above similarityThreshold; similarSamples ranks those and keeps the best five
 * for learnedEstimate, while allSimilar keeps them all in input order for learnedConfidence.
 * personalBias and applyBias ignore titles and scale a minute figure by the median ratio of
 * measured to estimated minutes.
 */
#include "duration_learning.h"

#include "domain/duration.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The cap on the samples similarSamples returns, and so on the values learnedEstimate takes its
// median of.
constexpr qsizetype s_mostSimilar = 5;
// Runs shorter than this are dropped in tokensOfLowered, so any two-letter word such as "to" never
// becomes a token.
constexpr qsizetype s_minimumTokenLength = 3;
constexpr qsizetype s_minimumRatios = 3;
constexpr double s_lowestBias = 0.5;
constexpr double s_highestBias = 3.0;

bool isWordCharacter(QChar c)
{
    // Matches lower-case characters only, so titles must be lower-cased first; capitals, other
    // accented letters, punctuation and spaces all end a word.
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'ä' || u == u'ö' || u == u'ü'
        || u == u'ß';
}

bool isStopWord(QStringView word)
{
    // Built and sorted once, on the first call; the array's size must equal the number of words,
    // since more entries fail to compile.
    static const auto stopWords = [] {
        std::array<QStringView, 29> words {
            u"und",
            u"oder",
            u"der",
            u"die",
            u"das",
            u"ein",
            u"eine",
            u"einen",
            u"für",
            u"fuer",
            u"mit",
            u"von",
            u"zum",
            u"zur",
            u"den",
            u"dem",
            u"des",
            u"bei",
            u"auf",
            u"aus",
            u"ins",
            u"the",
            u"and",
            u"for",
            u"with",
            u"from",
            u"into",
            u"that",
            u"this",
        };
        // binary_search below needs this order, so the list above may be written in any order.
        std::sort(words.begin(), words.end());
        return words;
    }();
    return std::binary_search(stopWords.begin(), stopWords.end(), word);
}

// The tokens of an already lower-cased title as views into it, sorted and without duplicates, so that
// two titles compare by one merge. A hand-written scan rather than a regular expression split, and views
// rather than copies: this is the inner loop of the similarity search over every measured task.
using Tokens = QVarLengthArray<QStringView, 16>;

// The returned views point into `lower`, so the caller keeps the lowered string alive while the
// tokens are used, which is why every caller stores it in a local first.
Tokens tokensOfLowered(QStringView lower)
{
    Tokens tokens;
    qsizetype start = 0;
    // The loop runs to i == size so the last word, which no separator follows, is still cut off:
    // "fix login" yields "fix" at i = 3 and "login" at i = 9.
    for (qsizetype i = 0; i <= lower.size(); ++i) {
        if (i < lower.size() && isWordCharacter(lower[i]))
            continue;
        const QStringView word = lower.sliced(start, i - start);
        // Two separators in a row give an empty word, which this length check drops along with
        // short words and stop words.
        if (word.size() >= s_minimumTokenLength && !isStopWord(word))
            tokens.append(word);
        start = i + 1;
    }
    std::sort(tokens.begin(), tokens.end());
    // Sorted and unique is what jaccard's merge assumes; "test the test" yields the single token
    // "test".
    tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
    return tokens;
}

double jaccard(const Tokens &a, const Tokens &b)
{
    // Either side empty gives 0, which also keeps the division below from dividing by zero.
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
    // Shared over union: {api, fix, login} against {fix, login, page} share 2 of 4 distinct
    // tokens, giving 0.5.
    return double(shared) / double(a.size() + b.size() - shared);
}

// `sample` points into the list passed to scoredSimilar and is valid only while that list is.
struct Scored
{
    double score;
    const DurationSample *sample;
};

QList<Scored> scoredSimilar(const QString &title, const QList<DurationSample> &samples)
{
    const QString lowered = title.toLower();
    const Tokens tokens = tokensOfLowered(lowered);
    QList<Scored> similar;
    if (tokens.isEmpty())
        return similar;
    for (const DurationSample &sample : samples) {
        // Each sample is lowered and tokenised again on every call; the local keeps its string
        // alive through the jaccard call.
        const QString sampleLowered = sample.title.toLower();
        const double score = jaccard(tokens, tokensOfLowered(sampleLowered));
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
        // `actualMinutes` is tested for presence, not size, so a measured 0 is kept as a sample.
        if (!task.deletedAt && task.actualMinutes)
            samples.append({ task.title, *task.actualMinutes, task.estimatedMinutes });
    }
    return samples;
}

// Copies each view into its own QString, since the views would dangle once `lowered` goes out of
// scope.
QSet<QString> titleTokens(const QString &title)
{
    const QString lowered = title.toLower();
    QSet<QString> tokens;
    for (QStringView token : tokensOfLowered(lowered))
        tokens.insert(token.toString());
    return tokens;
}

double titleSimilarity(const QString &a, const QString &b)
{
    const QString loweredA = a.toLower();
    const QString loweredB = b.toLower();
    return jaccard(tokensOfLowered(loweredA), tokensOfLowered(loweredB));
}

QList<DurationSample> similarSamples(const QString &title, const QList<DurationSample> &samples)
{
    QList<Scored> similar = scoredSimilar(title, samples);
    // Stable, so equal scores keep the order of `samples`; the comparison puts the highest score
    // first.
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
    // Three or more are needed, so the median below is never taken of an empty list.
    if (similar.size() <= 2)
        return std::nullopt;
    return snapToPreset(*medianMinutes(actualMinutesOf(similar)));
}

Confidence learnedConfidence(const QString &title, const QList<DurationSample> &samples)
{
    // Uses every similar sample, not the five behind the estimate, so confidence may rest on more
    // samples than the minutes do.
    const QList<int> minutes = actualMinutesOf(allSimilar(title, samples));
    return confidenceFrom(int(minutes.size()), relativeSpread(minutes));
}

std::optional<double> personalBias(const QList<DurationSample> &samples)
{
    QList<double> ratios;
    for (const DurationSample &sample : samples) {
        // Samples without a positive estimate are skipped, which keeps the ratio from dividing by
        // zero.
        if (sample.estimatedMinutes && *sample.estimatedMinutes > 0)
            ratios.append(double(sample.actualMinutes) / double(*sample.estimatedMinutes));
    }
    if (ratios.size() < s_minimumRatios)
        return std::nullopt;
    std::sort(ratios.begin(), ratios.end());
    const qsizetype middle = ratios.size() / 2;
    // An even count averages the two middle ratios: 0.8, 1.0, 1.5, 2.0 give middle 2 and a median
    // of (1.0 + 1.5) / 2 = 1.25.
    const double median
        = ratios.size() % 2 == 1 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2.0;
    // A median of 4.0 becomes 3.0; one of 0.3 becomes 0.5.
    return std::clamp(median, s_lowestBias, s_highestBias);
}

int applyBias(int minutes, std::optional<double> bias)
{
    if (!bias)
        return minutes;
    // lround rounds halves away from zero: 30 minutes with bias 1.25 gives 37.5, rounded to 38
    // before snapping.
    return snapToPreset(int(std::lround(double(minutes) * *bias)));
}
