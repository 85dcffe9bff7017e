/*
 * Tests that a ScreenController reacts only to the Providers graph it currently holds, takes its
 * clock from that graph, turns store failures into screen text, stays silent once destroyed, and
 * lets a running action finish on the repositories it began with. ProbeController counts calls to
 * its followProviders override and to the handlers it registers through answerGraph, so each test
 * can check how many times the controller reacted. failWith sleeps 1 ms before throwing, so the
 * failure arrives after run has handed back its task and only while the event loop turns.
 */
#include "data/providers.h"
#include "data/store_error.h"
#include "data_fixture.h"
#include "features/shared/failure_text.h"
#include "features/shared/screen_controller.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A screen that counts how often it followed the graph and how often it answered a day change or a
// new settings query.
class ProbeController : public ScreenController
{
public:
    ProbeController()
        : ScreenController(nullptr)
    {
        // The tests expect these handlers to be bound to whichever graph is set, and moved to a
        // new graph on each setProviders, including signals of the graph's settings area.
        answerGraph({ &Providers::dayChanged }, [this] { ++dayAnswers; });
        answerGraph({ &SettingValues::settingsProviderChanged }, [this] { ++settingsAnswers; });
    }

    // Two writes with a wait between, the second on the repository the first one began on.
    QCoro::Task<void> logTwice(QString taskId, QDateTime day)
    {
        // The pointer is taken once, before the first suspension, so both writes go to this
        // repository even if the graph swaps its repositories during the wait.
        TaskEventRepository *events = &repositories()->taskEvents;
        co_await events->log(taskId, TaskEventType::FocusStarted, QString(), day);
        co_await events->log(taskId, TaskEventType::FocusStarted, QString(), day);
    }

    using ScreenController::now;
    using ScreenController::run;

    int follows = 0;
    int dayAnswers = 0;
    int settingsAnswers = 0;
    Providers *followed = nullptr;

private:
    // Called on each real change of graph, including to nullptr; followed records what providers()
    // returned at that moment.
    void followProviders() override
    {
        ++follows;
        followed = providers();
    }
};

QCoro::Task<void> failWith(StoreError error)
{
    // The sleep makes the throw happen after the caller is already awaiting, not while run is
    // still being called.
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw error;
}

} // namespace

class TestScreenController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsOnlyTheGraphItIsGiven()
    {
        DataFixture data;
        Providers first { data.database(), data.clock() };
        Providers second { data.database(), data.clock() };
        ProbeController probe;
        QSignalSpy changes(&probe, &ScreenController::providersChanged);

        probe.setProviders(&first);
        // Setting the same graph twice is a no-op: one follow and one providersChanged.
        probe.setProviders(&first);
        QCOMPARE(probe.follows, 1);
        QCOMPARE(changes.count(), 1);
        Q_EMIT first.dayChanged();
        QCOMPARE(probe.dayAnswers, 1);

        // After switching, the first graph's signals must no longer reach the handlers, as the
        // next two checks show.
        probe.setProviders(&second);
        Q_EMIT first.dayChanged();
        QCOMPARE(probe.dayAnswers, 1);
        Q_EMIT second.dayChanged();
        QCOMPARE(probe.dayAnswers, 2);
        // An area's signals are tied to the followed graph's area, too.
        first.setCurrentUserId(u"user-1"_s);
        // The settings signal on the unfollowed graph is ignored, so the count stays 0 until the
        // followed graph changes user.
        QCOMPARE(probe.settingsAnswers, 0);
        second.setCurrentUserId(u"user-1"_s);
        QCOMPARE(probe.settingsAnswers, 1);

        probe.setProviders(nullptr);
        // Three follows: first, second, then nullptr; the repeated first did not count.
        QCOMPARE(probe.follows, 3);
        QCOMPARE(probe.followed, nullptr);
        Q_EMIT second.dayChanged();
        QCOMPARE(probe.dayAnswers, 2);
    }

    void aGraphBringsItsClock()
    {
        DataFixture data;
        Providers graph { data.database(), data.clock() };
        ProbeController probe;
        FixedClock own(at(2030, 1, 1));
        // Without a graph the controller answers with the clock set on it directly.
        probe.setClock(&own);
        QCOMPARE(probe.now(), at(2030, 1, 1));
        probe.setProviders(&graph);
        data.clock().advanceMs(60'000);
        // Once a graph is set, now() tracks the graph's clock: advancing it by 60000 ms shows up
        // here.
        QCOMPARE(probe.now(), data.clock().now());
    }

    void aFailureReachesTheScreenInWords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("failed") << int(StoreError::Kind::Failed);
        QTest::newRow("refused") << int(StoreError::Kind::Refused);
    }

    void aFailureReachesTheScreenInWords()
    {
        QFETCH(int, kind);
        const StoreError error(u"disk I/O error"_s, StoreError::Kind(kind));
        ProbeController probe;
        QSignalSpy failures(&probe, &ScreenController::failed);
        probe.run(failWith(error));
        // QTRY_COMPARE spins the event loop until the 1 ms sleep has ended and the failure is
        // reported.
        QTRY_COMPARE(failures.count(), 1);
        QCOMPARE(failures.first().first().toString(), failureText(error));
        // The raw store message must not reach the screen; only failureText's wording does.
        QVERIFY(!failures.first().first().toString().contains(u"I/O"_s));
    }

    void aScreenGoneMeanwhileIsNotTold()
    {
        auto probe = std::make_unique<ProbeController>();
        QSignalSpy failures(probe.get(), &ScreenController::failed);
        QCoro::Task<void> action = probe->run(failWith(StoreError(u"gone"_s)));
        // The controller is destroyed while its action is still pending; waitForTask then drives
        // the action to its end, and no failed signal may follow.
        probe.reset();
        waitForTask(std::move(action));
        QCOMPARE(failures.count(), 0);
    }

    // A user change replaces every repository; an action still running keeps the ones it began on
    // (AddressSanitizer reports the freed object otherwise), and its rows stay the first user's.
    void anActionOutlivesAUserChange()
    {
        DataFixture data;
        Providers graph { data.database(), data.clock() };
        ProbeController probe;
        probe.setProviders(&graph);
        QCoro::Task<void> action = probe.run(probe.logTwice(u"t1"_s, data.clock().now()));
        // The user changes while the first write may still be suspended, before the second write
        // starts.
        graph.setCurrentUserId(u"someone-else"_s);
        waitForTask(std::move(action));
        const QStringList owners = data.sql([](SqlConnection &c) {
            QStringList users;
            for (const SqlRow &row : c.select(u"SELECT user_id FROM task_events ORDER BY rowid"_s))
                users.append(row.at(0).toString());
            return users;
        });
        // Both rows carry the user the graph had when the action began, not the new one.
        QCOMPARE(owners, QStringList(2, AppDatabase::localUserId));
    }
};

QTEST_MAIN(TestScreenController)
#include "tst_screen_controller.moc"
