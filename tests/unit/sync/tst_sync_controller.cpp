/*
 * Tests SyncController against fake TableSync engines that count their begin and finish calls, can
 * be paused inside finish, and throw a given message when they fail. Fixture hands the engines to
 * the controller as shared pointers and keeps raw pointers for inspection. Each test first waits
 * for the run the controller starts on construction to end. It then drives more runs through
 * syncNow, remoteChanges or the timer and checks the counts, the reported failure, listening and
 * cancellation. A held engine is released by a zero-delay timer, which fires once waitForTask or
 * failureOf spins the event loop.
 */
#include "data/sync/sync_controller.h"
#include "failure_of.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// An engine that counts its runs, can be held mid-run and can fail.
class FakeEngine : public TableSync
{
    Q_OBJECT

public:
    explicit FakeEngine(QString failure = {})
        : m_failure(std::move(failure))
    { }

    void begin(RemoteCounters) override { ++begun; }
    QCoro::Task<void> abandon() override { co_return; }
    // syncs is counted before any wait, so a held engine already shows its sync while suspended.
    // The failure is thrown only after release.
    QCoro::Task<void> finish() override
    {
        ++syncs;
        // held is read only on entry, so it must be set before the run starts.
        if (held)
            co_await qCoro(this, &FakeEngine::released);
        if (!m_failure.isEmpty())
            throw std::runtime_error(m_failure.toStdString());
    }
    void listen() override { listening = true; }
    // Cancelling also clears listening, so a disposed engine reads as neither listening nor
    // active.
    void cancel() override
    {
        cancelled = true;
        listening = false;
    }
    void release()
    {
        // held is cleared before the signal so that later runs do not wait again.
        held = false;
        Q_EMIT released();
    }

    int begun = 0;
    int syncs = 0;
    bool held = false;
    bool listening = false;
    bool cancelled = false;

Q_SIGNALS:
    void released();

private:
    QString m_failure;
};

struct Fixture
{
    // Each string makes one engine, in list order, and an empty string means it succeeds. The
    // one-hour default keeps timer ticks out of a test's counts.
    explicit Fixture(QStringList failures, std::chrono::milliseconds interval = 1h)
    {
        SyncController::Engines list;
        for (const QString &failure : failures) {
            auto engine = std::make_shared<FakeEngine>(failure);
            engines.append(engine.get());
            list.push_back(engine);
        }
        controller = std::make_unique<SyncController>(std::move(list), interval);
    }

    QList<FakeEngine *> engines;
    std::unique_ptr<SyncController> controller;
};

} // namespace

class TstSyncController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithARunAndListens();
    void withoutEnginesDoesNothing();
    void runsEnginesInOrderPastFailures_data();
    void runsEnginesInOrderPastFailures();
    void everyTableAsksBeforeTheFirstFinishes();
    void triggersDuringARunJoinIt();
    void remoteChangesAndTicksStartRuns();
    void disposeStopsEverything();
};

void TstSyncController::startsWithARunAndListens()
{
    // Two idle engines: construction alone is expected to sync each once and start both listening.
    Fixture f(QStringList { {}, {} });
    QVERIFY(f.controller->isActive());
    QTRY_VERIFY(!f.controller->isRunning());
    QCOMPARE(f.engines[0]->syncs, 1);
    QCOMPARE(f.engines[1]->syncs, 1);
    QVERIFY(f.engines[0]->listening && f.engines[1]->listening);
}

void TstSyncController::withoutEnginesDoesNothing()
{
    SyncController controller({}, 10ms);
    QVERIFY(!controller.isActive());
    QVERIFY(!controller.isRunning());
    QSignalSpy running(&controller, &SyncController::runningChanged);
    // The 10 ms interval would tick several times within the 50 ms wait, yet no run is expected
    // with no engines.
    waitForTask(controller.syncNow());
    QTest::qWait(50);
    QCOMPARE(running.count(), 0);
}

void TstSyncController::runsEnginesInOrderPastFailures_data()
{
    QTest::addColumn<QStringList>("failures");
    QTest::addColumn<QString>("reported");
    // The reported text is the first failing engine's message in list order, as the last row
    // checks.
    QTest::newRow("all succeed") << QStringList { {}, {}, {} } << QString();
    QTest::newRow("the first fails") << QStringList { u"tasks"_qs, {}, {} } << u"tasks"_qs;
    QTest::newRow("a middle one fails") << QStringList { {}, u"projects"_qs, {} } << u"projects"_qs;
    QTest::newRow("two fail, the first is told")
        << QStringList { {}, u"projects"_qs, u"settings"_qs } << u"projects"_qs;
}

void TstSyncController::runsEnginesInOrderPastFailures()
{
    QFETCH(QStringList, failures);
    QFETCH(QString, reported);
    Fixture f(failures);
    // Waiting for the startup run puts every engine at one sync, so two syncs means the later
    // engines ran despite an earlier failure.
    QTRY_VERIFY(!f.controller->isRunning());

    QCOMPARE(failureOf(f.controller->syncNow()), reported);
    for (FakeEngine *engine : std::as_const(f.engines))
        QCOMPARE(engine->syncs, 2);
}

void TstSyncController::everyTableAsksBeforeTheFirstFinishes()
{
    Fixture f(QStringList { {}, {}, {} });
    QTRY_VERIFY(!f.controller->isRunning());
    f.engines[0]->held = true;

    QCoro::Task<void> run = f.controller->syncNow();
    for (FakeEngine *engine : std::as_const(f.engines))
        QCOMPARE(engine->begun, 2);
    QCOMPARE(f.engines[1]->syncs, 1);

    QTimer::singleShot(0, f.engines[0], &FakeEngine::release);
    waitForTask(std::move(run));
    for (FakeEngine *engine : std::as_const(f.engines))
        QCOMPARE(engine->syncs, 2);
}

void TstSyncController::triggersDuringARunJoinIt()
{
    Fixture f(QStringList { u"offline"_qs });
    QTRY_VERIFY(!f.controller->isRunning());
    FakeEngine &engine = *f.engines[0];
    engine.held = true;

    QCoro::Task<void> runA = f.controller->syncNow();
    // A second syncNow during the held run, and then a remote change, are expected to join it
    // rather than start another, so syncs stays at 2.
    QCoro::Task<void> runB = f.controller->syncNow();
    QVERIFY(f.controller->isRunning());
    Q_EMIT engine.remoteChanges();
    QCOMPARE(engine.syncs, 2);

    QTimer::singleShot(0, &engine, &FakeEngine::release);
    // Both callers hear the outcome of the one run.
    QCOMPARE(failureOf(std::move(runA)), u"offline"_qs);
    QCOMPARE(failureOf(std::move(runB)), u"offline"_qs);
    // Still 2 after both callers resume: no follow-up run was queued by the joins.
    QCOMPARE(engine.syncs, 2);
    QVERIFY(!f.controller->isRunning());
}

void TstSyncController::remoteChangesAndTicksStartRuns()
{
    {
        Fixture f(QStringList { {} });
        QTRY_VERIFY(!f.controller->isRunning());
        Q_EMIT f.engines[0]->remoteChanges();
        QTRY_COMPARE(f.engines[0]->syncs, 2);
    }
    {
        // At a 20 ms interval, three syncs means the startup run plus at least two timer ticks.
        Fixture f(QStringList { {} }, 20ms);
        QTRY_VERIFY(f.engines[0]->syncs >= 3);
    }
}

void TstSyncController::disposeStopsEverything()
{
    Fixture f(QStringList { {}, {} }, 20ms);
    FakeEngine &engine = *f.engines[0];
    QTRY_VERIFY(!f.controller->isRunning());
    engine.held = true;
    QCoro::Task<void> inFlight = f.controller->syncNow();

    // Dispose is expected to cancel every engine at once, even while engine 0 is held mid-run.
    f.controller->dispose();
    QVERIFY(engine.cancelled && f.engines[1]->cancelled);
    // The run in flight still ends, for whoever waits on it.
    QTimer::singleShot(0, &engine, &FakeEngine::release);
    waitForTask(std::move(inFlight));

    const int syncs = engine.syncs;
    Q_EMIT engine.remoteChanges();
    // 100 ms spans five 20 ms intervals plus a remote change, and none may start a sync after
    // dispose.
    QTest::qWait(100);
    QCOMPARE(engine.syncs, syncs);
}

QTEST_GUILESS_MAIN(TstSyncController)
#include "tst_sync_controller.moc"
