/*
 * Checks the pure duration helpers. These cover text formatting, totals, medians, snapping to
 * presets, relative spread and confidence levels. They also cover title tokens and similarity,
 * estimates learned from similar past tasks, the personal bias ratio and turning tasks into
 * samples. Each data-driven pair feeds rows through one helper and compares the result exactly.
 * The learning tests build `DurationSample` lists whose similarity to the query title is worked
 * out in trailing comments.
 */
#include "domain/confidence.h"
#include "domain/duration.h"
#include "domain/duration_learning.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The aggregate order is title, actual minutes, then the optional estimate.
DurationSample sample(const QString &title, int actual, std::optional<int> estimate = std::nullopt)
{
    return { title, actual, estimate };
}

// Each pair is (actual, estimate), and every sample gets the same title, so only the numbers
// matter.
QList<DurationSample> withEstimates(const QList<std::pair<int, int>> &actualAndEstimate)
{
    QList<DurationSample> samples;
    for (const auto &[actual, estimate] : actualAndEstimate)
        samples.append(sample(u"task"_s, actual, estimate));
    return samples;
}

// Lets the similarity tests compare which samples came back and in what order.
QStringList titles(const QList<DurationSample> &samples)
{
    QStringList result;
    for (const DurationSample &s : samples)
        result.append(s.title);
    return result;
}

} // namespace

class TestDuration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Under an hour reads "N min" and whole hours read "N h". Otherwise the form is "N h M", with
    // unpadded minutes and no unit after them. Hours never roll over into days: 1500 minutes is
    // "25 h".
    void formatDuration_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << u"0 min"_s;
        QTest::newRow("45") << 45 << u"45 min"_s;
        QTest::newRow("59") << 59 << u"59 min"_s;
        QTest::newRow("60") << 60 << u"1 h"_s;
        QTest::newRow("61") << 61 << u"1 h 1"_s;
        QTest::newRow("90") << 90 << u"1 h 30"_s;
        QTest::newRow("120") << 120 << u"2 h"_s;
        QTest::newRow("150") << 150 << u"2 h 30"_s;
        QTest::newRow("1500") << 1500 << u"25 h"_s;
    }

    void formatDuration()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(::formatDuration(minutes), text);
    }

    void totalMinutes()
    {
        QCOMPARE(::totalMinutes({}), 0);
        // Missing values are skipped and 0 adds nothing: 30 + 45 = 75.
        QCOMPARE(::totalMinutes({ 30, std::nullopt, 45, 0 }), 75);
    }

    // Input need not be sorted. An even count averages the two middle values and rounds halves
    // away from zero. For example, (40 + 50) / 2 = 45, (41 + 50) / 2 = 45.5 becomes 46, and (-3 +
    // -2) / 2 = -2.5 becomes -3.
    void median_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<std::optional<int>>("median");
        QTest::newRow("empty") << QList<int> {} << std::optional<int>();
        QTest::newRow("one") << QList<int> { 7 } << std::optional(7);
        QTest::newRow("odd, unsorted") << QList<int> { 100, 20, 40 } << std::optional(40);
        QTest::newRow("even") << QList<int> { 20, 40, 50, 100 } << std::optional(45);
        QTest::newRow("even, half rounds up") << QList<int> { 20, 41, 50, 100 } << std::optional(46);
        QTest::newRow("even, negative half rounds away from zero")
            << QList<int> { -3, -2 } << std::optional(-3);
    }

    void median()
    {
        QFETCH(QList<int>, values);
        QFETCH(std::optional<int>, median);
        QCOMPARE(medianMinutes(values), median);
    }

    // The rows fit presets of 15, 30, 60, 120 and 240. The nearest preset wins, a tie goes to the
    // lower one, and values outside the range clamp to the first or last preset. For example, 45
    // sits halfway between 30 and 60 and takes 30.
    void snap_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("preset");
        QTest::newRow("below the first") << -10 << 15;
        QTest::newRow("0") << 0 << 15;
        QTest::newRow("22 is nearer 15") << 22 << 15;
        QTest::newRow("tie 22.5 cannot occur; 23 is nearer 30") << 23 << 30;
        QTest::newRow("40 is nearer 30") << 40 << 30;
        QTest::newRow("tie 45 takes 30") << 45 << 30;
        QTest::newRow("46 takes 60") << 46 << 60;
        QTest::newRow("tie 90 takes 60") << 90 << 60;
        QTest::newRow("tie 180 takes 120") << 180 << 120;
        QTest::newRow("exact 240") << 240 << 240;
        QTest::newRow("beyond the last") << 10000 << 240;
    }

    void snap()
    {
        QFETCH(int, minutes);
        QFETCH(int, preset);
        QCOMPARE(snapToPreset(minutes), preset);
    }

    // The rows fit the range divided by the mean. For 20, 40 and 60 this is (60 - 20) / 40 = 1.0.
    // It needs at least two values and a nonzero mean.
    void spread_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<std::optional<double>>("spread");
        QTest::newRow("none for one value") << QList<int> { 30 } << std::optional<double>();
        QTest::newRow("none for a zero mean") << QList<int> { 0, 0, 0 } << std::optional<double>();
        QTest::newRow("equal values") << QList<int> { 30, 30 } << std::optional(0.0);
        QTest::newRow("20, 40, 60") << QList<int> { 60, 20, 40 } << std::optional(1.0);
    }

    void spread()
    {
        QFETCH(QList<int>, values);
        QFETCH(std::optional<double>, spread);
        QCOMPARE(relativeSpread(values), spread);
    }

    // Count alone gives None below 3, Weak from 3, Fair from 8 and Strong from 20. A spread above
    // 1.0 lowers the level by one, and so does an age above 180 days. Both limits are exclusive.
    // For example, 20 samples with spread 0.4 and age 200 drop from Strong to Fair. Lowering never
    // goes below None.
    void confidence_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<std::optional<double>>("spread");
        QTest::addColumn<std::optional<int>>("age");
        QTest::addColumn<Confidence>("confidence");
        const std::optional<double> noSpread;
        const std::optional<int> noAge;
        QTest::newRow("2") << 2 << noSpread << noAge << Confidence::None;
        QTest::newRow("3") << 3 << noSpread << noAge << Confidence::Weak;
        QTest::newRow("7") << 7 << noSpread << noAge << Confidence::Weak;
        QTest::newRow("8") << 8 << noSpread << noAge << Confidence::Fair;
        QTest::newRow("19") << 19 << noSpread << noAge << Confidence::Fair;
        QTest::newRow("20") << 20 << noSpread << noAge << Confidence::Strong;
        QTest::newRow("19, spread 1.5") << 19 << std::optional(1.5) << noAge << Confidence::Weak;
        QTest::newRow("spread exactly 1.0 keeps") << 20 << std::optional(1.0) << noAge << Confidence::Strong;
        QTest::newRow("20, spread 0.4, 200 days")
            << 20 << std::optional(0.4) << std::optional(200) << Confidence::Fair;
        QTest::newRow("180 days keeps") << 20 << noSpread << std::optional(180) << Confidence::Strong;
        QTest::newRow("weak lowered twice stays none")
            << 3 << std::optional(2.0) << std::optional(365) << Confidence::None;
        QTest::newRow("2 with no penalty is none")
            << 2 << std::optional(0.0) << std::optional(0) << Confidence::None;
    }

    void confidence()
    {
        QFETCH(int, count);
        QFETCH(std::optional<double>, spread);
        QFETCH(std::optional<int>, age);
        QFETCH(Confidence, confidence);
        QCOMPARE(confidenceFrom(count, spread, age), confidence);
    }

    // Titles are lowercased and split on anything that is not a letter or digit. Umlauts and ß
    // count as letters, but other accented letters split words, so "Café" gives "caf". Words under
    // three characters such as "q3" are dropped. Stop words such as "the" and "für" are dropped
    // too, even though "für" has three letters.
    void tokens_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("tokens");
        QTest::newRow("stop word dropped, case folded")
            << u"Write the Report"_s << QStringList { u"write"_s, u"report"_s };
        QTest::newRow("short words dropped") << u"Go to a b"_s << QStringList {};
        QTest::newRow("umlauts and ß are word letters")
            << u"Größe prüfen für Bücher"_s << QStringList { u"größe"_s, u"prüfen"_s, u"bücher"_s };
        QTest::newRow("other accents split words") << u"Café menu"_s << QStringList { u"caf"_s, u"menu"_s };
        QTest::newRow("digits count, punctuation splits")
            << u"Q3-report, 2025/Q3!!"_s << QStringList { u"report"_s, u"2025"_s };
        QTest::newRow("duplicates fold") << u"call call CALL"_s << QStringList { u"call"_s };
        QTest::newRow("empty") << QString() << QStringList {};
    }

    void tokens()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, tokens);
        // Compared as sets, so token order and duplicates do not matter.
        QCOMPARE(titleTokens(title), QSet<QString>(tokens.begin(), tokens.end()));
    }

    // The rows fit shared tokens divided by all distinct tokens. "Write report" and "Report
    // writing" share "report" out of {write, report, writing}, giving 1/3. Two titles without
    // tokens give 0 even when equal.
    void similarity_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<double>("similarity");
        QTest::newRow("one of three shared") << u"Write report"_s << u"Report writing"_s << 1.0 / 3.0;
        QTest::newRow("stop word ignored") << u"Write the report"_s << u"write report"_s << 1.0;
        QTest::newRow("nothing shared") << u"Write report"_s << u"Call plumber"_s << 0.0;
        QTest::newRow("no tokens on one side") << u"ab cd"_s << u"ab cd"_s << 0.0;
        QTest::newRow("duplicates count once") << u"email email boss"_s << u"email boss"_s << 1.0;
        QTest::newRow("half") << u"clean kitchen"_s << u"clean kitchen floor windows"_s << 0.5;
    }

    void similarity()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(double, similarity);
        QCOMPARE(titleSimilarity(a, b), similarity);
        QCOMPARE(titleSimilarity(b, a), similarity);
    }

    // Similarity 1/3 is left out and 1/2 is kept. `similarSamples` sorts by similarity, highest
    // first, and keeps equal scores in input order. It returns at most five, so "kitchen" at 1/2
    // falls off behind "kitchen clean up all now" at 2/4. `allSimilar` keeps input order and has
    // no limit.
    void similarSamplesRankAndLimit()
    {
        const QList<DurationSample> samples {
            sample(u"clean kitchen floor"_s, 10), // 2/3
            sample(u"write report"_s, 10), // 0
            sample(u"clean kitchen"_s, 10), // 1
            sample(u"Clean the kitchen!"_s, 10), // 1
            sample(u"clean bathroom"_s, 10), // 1/3: not similar
            sample(u"kitchen clean up all now"_s, 10), // 2/4 (up is too short)
            sample(u"clean kitchen window"_s, 10), // 2/3
            sample(u"kitchen"_s, 10), // 1/2
        };
        QCOMPARE(titles(similarSamples(u"Clean kitchen"_s, samples)),
            (QStringList { u"clean kitchen"_s, u"Clean the kitchen!"_s, u"clean kitchen floor"_s,
                u"clean kitchen window"_s, u"kitchen clean up all now"_s }));
        QCOMPARE(titles(allSimilar(u"Clean kitchen"_s, samples)),
            (QStringList { u"clean kitchen floor"_s, u"clean kitchen"_s, u"Clean the kitchen!"_s,
                u"kitchen clean up all now"_s, u"clean kitchen window"_s, u"kitchen"_s }));
        // "ab" yields no tokens, so nothing can be similar to it.
        QVERIFY(similarSamples(u"ab"_s, samples).isEmpty());
        QVERIFY(allSimilar(u"Clean kitchen"_s, {}).isEmpty());
    }

    // At least three similar samples are needed. The median is then snapped to a preset: 40
    // becomes 30, 45 ties to 30, and 250 becomes 240. The unrelated 5-minute sample added below
    // must have no effect.
    void learnedEstimate_data()
    {
        QTest::addColumn<QList<int>>("minutes");
        QTest::addColumn<std::optional<int>>("estimate");
        QTest::newRow("two similar: none") << QList<int> { 30, 30 } << std::optional<int>();
        QTest::newRow("20, 40, 100: median 40 snaps to 30")
            << QList<int> { 20, 40, 100 } << std::optional(30);
        QTest::newRow("20, 40, 50, 100: median 45 snaps to 30")
            << QList<int> { 20, 40, 50, 100 } << std::optional(30);
        QTest::newRow("long tasks") << QList<int> { 200, 300, 250 } << std::optional(240);
    }

    void learnedEstimate()
    {
        QFETCH(QList<int>, minutes);
        QFETCH(std::optional<int>, estimate);
        QList<DurationSample> samples { sample(u"unrelated"_s, 5) };
        for (int m : minutes)
            samples.append(sample(u"Tax return"_s, m));
        QCOMPARE(::learnedEstimate(u"tax return"_s, samples), estimate);
    }

    // The five exact matches at similarity 1 outrank the three at 2/3. The top five are therefore
    // all 15 minutes, and their median snaps to 15.
    void learnedEstimateUsesOnlyTheFiveMostSimilar()
    {
        QList<DurationSample> samples;
        for (int i = 0; i < 3; ++i)
            samples.append(sample(u"plan sprint review"_s, 240)); // 2/3
        for (int i = 0; i < 5; ++i)
            samples.append(sample(u"plan sprint"_s, 15)); // 1
        QCOMPARE(::learnedEstimate(u"plan sprint"_s, samples), std::optional(15));
        // All eight count for the confidence: 8 similar, spread (240 − 15) / mean > 1 lowers fair to weak.
        QCOMPARE(::learnedConfidence(u"plan sprint"_s, samples), Confidence::Weak);
    }

    void learnedConfidence_data()
    {
        QTest::addColumn<QList<int>>("minutes");
        QTest::addColumn<Confidence>("confidence");
        QTest::newRow("none") << QList<int> {} << Confidence::None;
        QTest::newRow("3 alike") << QList<int> { 30, 30, 30 } << Confidence::Weak;
        QTest::newRow("8 alike") << QList<int>(8, 30) << Confidence::Fair;
        QTest::newRow("20 alike") << QList<int>(20, 30) << Confidence::Strong;
        // The mean is (19 × 10 + 400) / 20 = 29.5 and the range is 390, a spread of about 13.2.
        // This lowers Strong to Fair.
        QTest::newRow("20 wide apart") << (QList<int>(19, 10) << 400) << Confidence::Fair;
    }

    void learnedConfidence()
    {
        QFETCH(QList<int>, minutes);
        QFETCH(Confidence, confidence);
        QList<DurationSample> samples;
        for (int m : minutes)
            samples.append(sample(u"Weekly groceries"_s, m));
        QCOMPARE(::learnedConfidence(u"weekly groceries"_s, samples), confidence);
    }

    // The ratio of actual to estimated minutes is taken for each sample with a positive estimate,
    // and at least three ratios are needed. An even count takes the unrounded mean of the two
    // middle ratios: 1.2 and 1.3 give 1.25, not the 1.375 mean of all four. The result is clamped
    // to the range 0.5 to 3.
    void personalBias_data()
    {
        QTest::addColumn<QList<DurationSample>>("samples");
        QTest::addColumn<std::optional<double>>("bias");
        QTest::newRow("ratios 1, 2, 4, 6: median 3")
            << withEstimates({ { 10, 10 }, { 20, 10 }, { 40, 10 }, { 60, 10 } }) << std::optional(3.0);
        QTest::newRow("ratios 4, 5, 6: kept at 3")
            << withEstimates({ { 40, 10 }, { 50, 10 }, { 60, 10 } }) << std::optional(3.0);
        QTest::newRow("ratios 0.1, 0.2, 0.3: kept at 0.5")
            << withEstimates({ { 1, 10 }, { 2, 10 }, { 3, 10 } }) << std::optional(0.5);
        QTest::newRow("even count is the plain mean")
            << withEstimates({ { 10, 10 }, { 12, 10 }, { 13, 10 }, { 20, 10 } }) << std::optional(1.25);
        QTest::newRow("fewer than 3 ratios")
            << withEstimates({ { 10, 10 }, { 20, 10 } }) << std::optional<double>();
        QList<DurationSample> withoutEstimates = withEstimates({ { 10, 10 }, { 20, 10 } });
        // Of these five samples, only the first two have a positive estimate. Two ratios are too
        // few, so there is no bias.
        withoutEstimates << sample(u"a"_s, 30) << sample(u"b"_s, 30, 0) << sample(u"c"_s, 30, -5);
        QTest::newRow("samples without a positive estimate do not count")
            << withoutEstimates << std::optional<double>();
    }

    void personalBias()
    {
        QFETCH(QList<DurationSample>, samples);
        QFETCH(std::optional<double>, bias);
        QCOMPARE(::personalBias(samples), bias);
    }

    // Without a bias, the minutes come back unchanged and unsnapped. With one, minutes × bias is
    // rounded to the nearest integer and then snapped. For example, 30 × 1.55 = 46.5 becomes 47,
    // which snaps to 60, while 45 ties down to 30.
    void applyBias_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<std::optional<double>>("bias");
        QTest::addColumn<int>("result");
        QTest::newRow("no bias, not snapped") << 37 << std::optional<double>() << 37;
        QTest::newRow("30 × 1.2 = 36 snaps to 30") << 30 << std::optional(1.2) << 30;
        QTest::newRow("30 × 1.5 = 45 snaps down to 30") << 30 << std::optional(1.5) << 30;
        QTest::newRow("30 × 1.55 = 46.5 rounds to 47, snaps to 60") << 30 << std::optional(1.55) << 60;
        QTest::newRow("60 × 3 = 180 snaps to 120") << 60 << std::optional(3.0) << 120;
        QTest::newRow("bias 1 still snaps") << 37 << std::optional(1.0) << 30;
    }

    void applyBias()
    {
        QFETCH(int, minutes);
        QFETCH(std::optional<double>, bias);
        QFETCH(int, result);
        QCOMPARE(::applyBias(minutes, bias), result);
    }

    // Only tasks with actual minutes and no deletion time become samples. A Backlog status does
    // not exclude a task, and a default `Task` counts as unmeasured.
    void samplesOfTasks()
    {
        Task measured;
        measured.title = u"Measured"_s;
        measured.actualMinutes = 25;
        measured.estimatedMinutes = 30;
        measured.status = TaskStatus::Backlog;
        Task unmeasured;
        Task deleted = measured;
        deleted.deletedAt = QDateTime(QDate(2025, 1, 1), QTime(0, 0));
        QCOMPARE(durationSamplesOf({ measured, unmeasured, deleted }),
            (QList<DurationSample> { sample(u"Measured"_s, 25, 30) }));
    }
};

QTEST_APPLESS_MAIN(TestDuration)
#include "tst_duration.moc"
