/*
 * Checks how an estimate suggestion for a task title is built and acted on. Learned estimates from
 * similar samples come first, and the AI source is asked only when none can be learned. An AI
 * answer is corrected by the personal bias. The result is then compared with the user's own
 * estimate to choose between applying, proposing or doing nothing, and to choose which events to
 * log. `makeSuggestion` is a coroutine yielding an optional decision, and `QCoro::waitFor` runs it
 * to completion.
 */
#include "domain/estimate_suggestion.h"

#include <QCoroTimer>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The order is title, actual minutes, then the optional estimate.
DurationSample sample(const QString &title, int actual, std::optional<int> estimate = std::nullopt)
{
    return { title, actual, estimate };
}

// Measured tasks whose estimates ran 1.5 times over: a personal bias of 1.5, and nothing similar to
// "Plan the garden".
const QList<DurationSample> biasedSamples { sample(u"Invoice A"_s, 45, 30), sample(u"Invoice B"_s, 45, 30),
    sample(u"Invoice C"_s, 45, 30) };

// With "the" dropped, all three titles share exactly the tokens tidy and garage. Each therefore
// has similarity 1 to "Tidy garage", and their median of 60 is already a preset.
const QList<DurationSample> tidyingSamples { sample(u"Tidy garage"_s, 50), sample(u"tidy the garage"_s, 60),
    sample(u"Garage tidy"_s, 70) };

// Stands in for the AI: it records each title it is asked about and always answers `minutes`. The
// returned callable captures `this`, so the `FakeAi` must stay alive until the suggestion
// finishes.
struct FakeAi
{
    int minutes = 0;
    QStringList asked;

    AiEstimateSource source()
    {
        return [this](QString title) -> QCoro::Task<int> {
            asked.append(title);
            co_return minutes;
        };
    }
};

} // namespace

class TestEstimateSuggestion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void learnedSuggestionAsksNoAi()
    {
        FakeAi ai { 999, {} };
        const auto decision
            = QCoro::waitFor(makeSuggestion(u"  Tidy garage "_s, tidyingSamples, std::nullopt, ai.source()));
        QVERIFY(decision);
        QVERIFY(ai.asked.isEmpty());
        EstimateSuggestion expected;
        expected.minutes = 60;
        expected.basis = EstimateBasis::SimilarTasks;
        expected.sampleCount = 3;
        expected.confidence = Confidence::Weak;
        expected.applied = true;
        QCOMPARE(decision->suggestion, expected);
        QCOMPARE(decision->action, SuggestionAction::Apply);
    }

    void withoutLearnedEstimateTheAiIsAsked()
    {
        FakeAi ai { 60, {} };
        // Two similar samples are not enough to learn from.
        const QList<DurationSample> twoSimilar { sample(u"Tidy garage"_s, 50), sample(u"Tidy garage"_s, 50) };
        // The AI receives the trimmed title. The samples carry no estimates, so there is no bias,
        // and the raw 60 stands as a plain answer with Fair confidence. It differs from the own
        // estimate of 30, so it is only proposed.
        const auto decision = QCoro::waitFor(makeSuggestion(u"Tidy garage "_s, twoSimilar, 30, ai.source()));
        QCOMPARE(ai.asked, QStringList { u"Tidy garage"_s });
        QVERIFY(decision);
        QCOMPARE(decision->suggestion.basis, EstimateBasis::Plain);
        QCOMPARE(decision->suggestion.minutes, 60);
        QCOMPARE(decision->suggestion.rawMinutes, std::optional(60));
        QCOMPARE(decision->suggestion.ownMinutes, std::optional(30));
        QCOMPARE(decision->suggestion.confidence, Confidence::Fair);
        QCOMPARE(decision->suggestion.sampleCount, 0);
        QVERIFY(!decision->suggestion.applied);
        QCOMPARE(decision->action, SuggestionAction::Propose);
    }

    void aiEstimateCorrectedByTheBias()
    {
        FakeAi ai { 80, {} };
        // The three ratios of 45 / 30 give a bias of 1.5, and 80 × 1.5 = 120 is already a preset.
        // This equals the own estimate, so no action follows.
        const auto decision
            = QCoro::waitFor(makeSuggestion(u"Plan the garden"_s, biasedSamples, 120, ai.source()));
        QVERIFY(decision);
        QCOMPARE(decision->suggestion.basis, EstimateBasis::PersonalFactor);
        QCOMPARE(decision->suggestion.minutes, 120);
        QCOMPARE(decision->suggestion.rawMinutes, std::optional(80));
        QCOMPARE(decision->action, SuggestionAction::None);
        QCOMPARE(decision->suggestion.ownMinutes, std::optional(120));
    }

    void aiWaitsForAnAsynchronousAnswer()
    {
        // The answer arrives only after a 5 ms timer fires, so the suggestion must suspend until
        // the coroutine resumes. With no samples and no own estimate, the plain 15 is applied.
        const AiEstimateSource slowAi = [](QString) -> QCoro::Task<int> {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(5);
            co_await timer;
            co_return 15;
        };
        const auto decision = QCoro::waitFor(makeSuggestion(u"Plan the garden"_s, {}, std::nullopt, slowAi));
        QVERIFY(decision);
        QCOMPARE(decision->suggestion.minutes, 15);
        QCOMPARE(decision->action, SuggestionAction::Apply);
    }

    void blankTitleDoesNothing()
    {
        FakeAi ai { 30, {} };
        // A title that trims to nothing yields no decision and never reaches the AI.
        QCOMPARE(QCoro::waitFor(makeSuggestion(u"   "_s, tidyingSamples, std::nullopt, ai.source())),
            std::nullopt);
        QVERIFY(ai.asked.isEmpty());
    }

    // The basis is PersonalFactor only when the corrected minutes differ from the raw answer. For
    // example, 30 × 1.2 = 36 snaps back to 30 and stays plain. `rawMinutes` always keeps the AI's
    // number.
    void aiSuggestion_data()
    {
        QTest::addColumn<int>("raw");
        QTest::addColumn<std::optional<double>>("bias");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<EstimateBasis>("basis");
        QTest::newRow("no bias: plain, not snapped")
            << 37 << std::optional<double>() << 37 << EstimateBasis::Plain;
        QTest::newRow("30 with 1.2 stays 30: plain")
            << 30 << std::optional(1.2) << 30 << EstimateBasis::Plain;
        QTest::newRow("37 with 1.0 snaps to 30: personal factor")
            << 37 << std::optional(1.0) << 30 << EstimateBasis::PersonalFactor;
        QTest::newRow("60 with 2.0") << 60 << std::optional(2.0) << 120 << EstimateBasis::PersonalFactor;
    }

    void aiSuggestion()
    {
        QFETCH(int, raw);
        QFETCH(std::optional<double>, bias);
        QFETCH(int, minutes);
        QFETCH(EstimateBasis, basis);
        const EstimateSuggestion suggestion = ::aiSuggestion(raw, bias);
        QCOMPARE(suggestion.minutes, minutes);
        QCOMPARE(suggestion.basis, basis);
        QCOMPARE(suggestion.rawMinutes, std::optional(raw));
    }

    // Against the fixed suggestion of 30 minutes, no own estimate means Apply, an equal one means
    // None and a different one means Propose. Events are logged only for an existing task: Apply
    // logs shown and accepted, Propose logs shown and None logs nothing.
    void actionsAndEvents_data()
    {
        QTest::addColumn<std::optional<int>>("own");
        QTest::addColumn<bool>("existingTask");
        QTest::addColumn<SuggestionAction>("action");
        QTest::addColumn<QList<TaskEventType>>("events");
        using E = TaskEventType;
        QTest::newRow("no estimate: applied, shown and accepted")
            << std::optional<int>() << true << SuggestionAction::Apply
            << QList<E> { E::EstimateShown, E::EstimateAccepted };
        QTest::newRow("same estimate: shown on screen, nothing logged")
            << std::optional(30) << true << SuggestionAction::None << QList<E> {};
        QTest::newRow("other estimate: proposed, shown")
            << std::optional(60) << true << SuggestionAction::Propose << QList<E> { E::EstimateShown };
        QTest::newRow("capture logs nothing")
            << std::optional<int>() << false << SuggestionAction::Apply << QList<E> {};
    }

    void actionsAndEvents()
    {
        QFETCH(std::optional<int>, own);
        QFETCH(bool, existingTask);
        QFETCH(SuggestionAction, action);
        QFETCH(QList<TaskEventType>, events);
        const EstimateDecision decision = decideSuggestion(::aiSuggestion(30, std::nullopt), own);
        QCOMPARE(decision.action, action);
        QCOMPARE(decision.suggestion.applied, action == SuggestionAction::Apply);
        QCOMPARE(decision.suggestion.ownMinutes, own);
        QCOMPARE(suggestionEvents(decision.action, existingTask), events);
    }

    // The payload is basis, minutes and own estimate joined by colons, with "-" when there is no
    // own estimate. For example, 40 × 1.5 = 60 gives "personalFactor:60:45".
    void payload()
    {
        EstimateSuggestion learned;
        learned.minutes = 30;
        learned.basis = EstimateBasis::SimilarTasks;
        QCOMPARE(estimateEventPayload(learned), u"similarTasks:30:-"_s);
        EstimateSuggestion corrected = ::aiSuggestion(40, 1.5);
        corrected.ownMinutes = 45;
        QCOMPARE(estimateEventPayload(corrected), u"personalFactor:60:45"_s);
        QCOMPARE(estimateEventPayload(::aiSuggestion(25, std::nullopt)), u"plain:25:-"_s);
    }
};

// Unlike the appless test mains, this creates an application object, which the timer in the
// asynchronous test needs in order to fire.
QTEST_GUILESS_MAIN(TestEstimateSuggestion)
#include "tst_estimate_suggestion.moc"
