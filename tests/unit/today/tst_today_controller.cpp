/*
 * Tests the Today screen controller, mostly through the fixture's providers. Tasks are created in
 * the store, the controller is attached, and its texts, flags and list are checked once the
 * asynchronous load has caught up. Hint cards and the sync button are driven directly with
 * setHintMaterial, setPlanning and setActions, whose callbacks the tests supply to record calls or
 * hold a run open. Texts are checked in English unless a test switches language.
 */
#include "data/sync/sync_controller.h"
#include "fake_transport.h"
#include "features/today/today_controller.h"
#include "l10n/language.h"
#include "platform/supabase/auth_client.h"
#include "platform/supabase/rest_client.h"
#include "platform/supabase/secret_store.h"
#include "today_fixture.h"

#include <QCoroSignal>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList titlesShown(TodayController &controller)
{
    // Titles in the order the controller's list model shows them.
    return titlesOf(controller.tasks()->tasks());
}

// The controller on the graph, once today's list has arrived with `count` tasks.
void attach(TodayController &controller, TodayFixture &f, int count)
{
    controller.setProviders(&f.providers);
    QTRY_VERIFY(controller.loaded());
    QTRY_COMPARE(controller.tasks()->count(), count);
}

// Holds a run until opened.
class RunGate : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void opened();
};

} // namespace

class TestTodayController : public QObject
{
    Q_OBJECT

    // English unless a test switches; the texts are the source texts then.
    LanguageSwitcher m_language;

private Q_SLOTS:
    void init() { m_language.apply(Language::english); }
    void dateLineInTheChosenLanguage();
    void statusLineInCountMode();
    void statusLineInTimeModeCountsDoneTasks();
    void capacityLineTexts_data();
    void capacityLineTexts();
    void duelOnlyWithTwoOpenTasks();
    void reorderComputesTheNeighboursOfTheDrop_data();
    void reorderComputesTheNeighboursOfTheDrop();
    void tickingOffAndSendingBack();
    void dismissingShowsTheNextCardAtOnce();
    void applyingTheLoadCardSavesTheSuggestedLimit();
    void hintTexts_data();
    void hintTexts();
    void holidayLastsThroughItsLastDay_data();
    void holidayLastsThroughItsLastDay();
    void syncNowIsBusyUntilItsRunEnds_data();
    void syncNowIsBusyUntilItsRunEnds();
    void syncIsOfferedOnlyWhenActive();
};

void TestTodayController::dateLineInTheChosenLanguage()
{
    TodayFixture f;
    TodayController controller;
    controller.setClock(&f.data.clock());
    m_language.apply(Language::german);
    // The date comes from the controller's clock and is formatted again when the language changes.
    QCOMPARE(controller.dateText(), u"Donnerstag, 12. März 2026"_s);
    QSignalSpy texts(&controller, &TodayController::textsChanged);
    m_language.apply(Language::english);
    QVERIFY(texts.count() >= 1);
    QCOMPARE(controller.dateText(), u"Thursday, March 12, 2026"_s);
}

void TestTodayController::statusLineInCountMode()
{
    TodayFixture f;
    // Tasks 0 and 1 are done, so the line reads 2 of 5.
    for (int i = 0; i < 5; ++i)
        f.todayTask(u"Task %1"_s.arg(i), {}, i < 2);
    TodayController controller;
    // Before providers are set nothing is loaded, and the line stays empty.
    QCOMPARE(controller.statusText(), QString()); // nothing while loading
    attach(controller, f, 5);
    QCOMPARE(controller.statusText(), u"2 of 5 done"_s);
}

void TestTodayController::statusLineInTimeModeCountsDoneTasks()
{
    TodayFixture f;
    f.run(f.settings().setPlanningMode(PlanningMode::Time));
    f.todayTask(u"Write"_s, TodayFixture::minutes(60), true);
    f.todayTask(u"Call"_s, TodayFixture::minutes(35));
    f.todayTask(u"No estimate"_s);
    TodayController controller;
    attach(controller, f, 3);
    // 95 is the 60 minutes of the done task plus the 35 of the open one, so done tasks stay in the
    // sum; the task without an estimate adds nothing to it.
    QTRY_COMPARE(controller.statusText(), u"95 / 120 min"_s);
}

void TestTodayController::capacityLineTexts_data()
{
    QTest::addColumn<std::optional<int>>("available");
    QTest::addColumn<int>("buffer");
    QTest::addColumn<int>("planned");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("over");

    // Plannable is available minus buffer: 480 − 60 = 420, or 7 h, which 450 planned (7 h 30)
    // exceeds. Without a buffer the line says available. 180 planned against 240 − 60 = 180 is not
    // over. 45 − 60 stops at 0, which 15 planned exceeds.
    QTest::newRow("nothing set: hidden") << std::optional<int>() << 0 << 60 << QString() << false;
    QTest::newRow("over plannable") << std::optional(480) << 60 << 450 << u"planned 7 h 30 / plannable 7 h"_s
                                    << true;
    QTest::newRow("no buffer") << std::optional(240) << 0 << 120 << u"planned 2 h / available 4 h"_s << false;
    QTest::newRow("equal is not over")
        << std::optional(240) << 60 << 180 << u"planned 3 h / plannable 3 h"_s << false;
    QTest::newRow("buffer above available")
        << std::optional(45) << 60 << 15 << u"planned 15 min / plannable 0 min"_s << true;
}

void TestTodayController::capacityLineTexts()
{
    QFETCH(std::optional<int>, available);
    QFETCH(int, buffer);
    QFETCH(int, planned);
    QFETCH(QString, text);
    QFETCH(bool, over);
    TodayFixture f;
    // Only rows with minutes set an override for today; the others leave capacity unset and the
    // line hidden.
    if (available)
        f.run(f.settings().setAvailableOverride(f.data.clock().now(), *available));
    f.run(f.settings().setBufferMinutes(buffer));
    // The single today task carries the planned minutes, so planned equals its estimate.
    f.todayTask(u"Planned"_s, TodayFixture::minutes(planned));
    TodayController controller;
    attach(controller, f, 1);
    QTRY_COMPARE(controller.capacityText(), text);
    QCOMPARE(controller.capacityVisible(), available.has_value());
    QCOMPARE(controller.capacityOver(), over);
}

void TestTodayController::duelOnlyWithTwoOpenTasks()
{
    TodayFixture f;
    f.todayTask(u"Done 1"_s, {}, true);
    f.todayTask(u"Done 2"_s, {}, true);
    f.todayTask(u"Done 3"_s, {}, true);
    f.todayTask(u"Open"_s);
    TodayController controller;
    attach(controller, f, 4);
    // Only one task is open, however many are done, so no duel is offered.
    QVERIFY(!controller.duelVisible());
    // startRow points at the first open task, after the three done ones.
    QCOMPARE(controller.tasks()->startRow(), 3);
    f.todayTask(u"Second open"_s);
    // The new task reaches the attached controller through the providers without a second attach.
    QTRY_COMPARE(controller.tasks()->count(), 5);
    QVERIFY(controller.duelVisible());
}

void TestTodayController::reorderComputesTheNeighboursOfTheDrop_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("order");

    // from and to are rows in A B C D, and to is where the task ends up, so moving row 0 to 2
    // gives B C A D; a drop on the same row or past the end changes nothing.
    QTest::newRow("down into the middle") << 0 << 2 << QStringList { u"B"_s, u"C"_s, u"A"_s, u"D"_s };
    QTest::newRow("to the end") << 1 << 3 << QStringList { u"A"_s, u"C"_s, u"D"_s, u"B"_s };
    QTest::newRow("to the top") << 3 << 0 << QStringList { u"D"_s, u"A"_s, u"B"_s, u"C"_s };
    QTest::newRow("up by one") << 2 << 1 << QStringList { u"A"_s, u"C"_s, u"B"_s, u"D"_s };
    QTest::newRow("onto itself: nothing") << 2 << 2 << QStringList { u"A"_s, u"B"_s, u"C"_s, u"D"_s };
    QTest::newRow("out of range: nothing") << 0 << 4 << QStringList { u"A"_s, u"B"_s, u"C"_s, u"D"_s };
}

void TestTodayController::reorderComputesTheNeighboursOfTheDrop()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, order);
    TodayFixture f;
    for (const QString &title : { u"A"_s, u"B"_s, u"C"_s, u"D"_s })
        f.todayTask(title);
    TodayController controller;
    attach(controller, f, 4);
    controller.moveTask(from, to);
    QTRY_COMPARE(titlesShown(controller), order);
    // The store holds the order, not just the view.
    QCOMPARE(titlesOf(firstValue(f.tasks().watchToday(f.data.clock().now()))), order);
}

void TestTodayController::tickingOffAndSendingBack()
{
    TodayFixture f;
    const QString first = f.todayTask(u"First"_s);
    const QString second = f.todayTask(u"Second"_s);
    TodayController controller;
    attach(controller, f, 2);
    // Ticking off goes through the controller and lands in the store, so the checks wait with
    // QTRY.
    controller.setDone(first, true);
    QTRY_COMPARE(controller.tasks()->startRow(), 1);
    QTRY_COMPARE(controller.statusText(), u"1 of 2 done"_s);
    controller.moveToBacklog(second);
    QTRY_COMPARE(titlesShown(controller), QStringList { u"First"_s });
    // Sending back removes the task from today's list and sets its status in the store to Backlog.
    QCOMPARE(f.data.task(second)->status, TaskStatus::Backlog);
}

void TestTodayController::dismissingShowsTheNextCardAtOnce()
{
    TodayController controller;
    Project house;
    house.id = u"p1"_s;
    house.name = u"Haus"_s;
    Goal fit;
    fit.id = u"g1"_s;
    fit.name = u"Fit"_s;
    controller.setHintMaterial({ .dominantProject = ProjectShare { u"p1"_s, 0.9 },
        .neglectedGoals = { { u"g1"_s, 30, 2 } },
        .projectsById = { { u"p1"_s, house } },
        .goalsById = { { u"g1"_s, fit } } });
    // With both a dominant project and a neglected goal, the project card comes first; dismissing
    // it shows the goal card at once with a single hintChanged.
    QCOMPARE(controller.hintKind(), TodayHintKind::DominantProject);
    QSignalSpy changes(&controller, &TodayController::hintChanged);
    controller.dismissHint();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(controller.hintKind(), TodayHintKind::NeglectedGoal);
    controller.dismissHint();
    QCOMPARE(controller.hintKind(), TodayHintKind::None);
    // New material does not bring dismissed cards back.
    controller.setHintMaterial(
        { .dominantProject = ProjectShare { u"p1"_s, 0.9 }, .projectsById = { { u"p1"_s, house } } });
    QCOMPARE(controller.hintKind(), TodayHintKind::None);
}

void TestTodayController::applyingTheLoadCardSavesTheSuggestedLimit()
{
    TodayController controller;
    QList<int> saved;
    // The action records each limit it receives instead of writing it to the store.
    controller.setActions({ .setDailyLimit = [&saved](int limit) -> QCoro::Task<void> {
        saved.append(limit);
        co_return;
    } });
    controller.setPlanning({ .dailyLimit = 6 });
    controller.setHintMaterial({ .advice = LoadAdvice::TooMuch });
    QCOMPARE(controller.hintKind(), TodayHintKind::LoadTooMuch);
    controller.applyHint();
    // The too-much card suggests one less than the limit, so 6 becomes 5, and applying it also
    // closes the card.
    QCOMPARE(saved, QList<int> { 5 });
    QCOMPARE(controller.hintKind(), TodayHintKind::None);
}

void TestTodayController::hintTexts_data()
{
    QTest::addColumn<TodayHintMaterial>("material");
    QTest::addColumn<QString>("text");

    Project garden;
    garden.id = u"p"_s;
    garden.name = u"Garden"_s;
    Goal spanish;
    spanish.id = u"g"_s;
    spanish.name = u"Spanish"_s;
    const QHash<QString, Project> projects { { u"p"_s, garden } };
    const QHash<QString, Goal> goals { { u"g"_s, spanish } };

    // The too-much text also suggests one less than the limit: 5 gives 4.
    QTest::newRow("too much") << TodayHintMaterial { .advice = LoadAdvice::TooMuch, .dailyLimit = 5 }
                              << u"Lately things kept being left over. 4 instead of 5?"_s;
    QTest::newRow("spare time") << TodayHintMaterial { .advice = LoadAdvice::SpareTime }
                                << u"Lately your days have regularly ended with task time to spare."_s;
    QTest::newRow("dominant") << TodayHintMaterial { .dominantProject = ProjectShare { u"p"_s, 0.8 },
        .projectsById = projects }
                              << u"Today is almost entirely \"Garden\"."_s;
    // Rows with 999 days get the never wording, while 24 and 9 get the day count.
    QTest::newRow("goal never") << TodayHintMaterial {
        .neglectedGoals = { { u"g"_s, 999, 3 } }, .goalsById = goals
    } << u"Nothing for “Spanish” has ever been in a day — 3 tasks are waiting there."_s;
    QTest::newRow("goal days") << TodayHintMaterial {
        .neglectedGoals = { { u"g"_s, 24, 2 } }, .goalsById = goals
    } << u"Nothing for “Spanish” has been in a day for 24 days — 2 tasks are still waiting there."_s;
    QTest::newRow("project never") << TodayHintMaterial { .neglectedProjects = { { u"p"_s, 999, 4 } },
        .projectsById = projects } << u"\"Garden\" has never had a turn – 4 waiting there."_s;
    QTest::newRow("project days") << TodayHintMaterial { .neglectedProjects = { { u"p"_s, 9, 2 } },
        .projectsById = projects } << u"Nothing from \"Garden\" for 9 days – 2 still waiting there."_s;
}

void TestTodayController::hintTexts()
{
    QFETCH(TodayHintMaterial, material);
    QFETCH(QString, text);
    TodayController controller;
    controller.setPlanning({ .dailyLimit = material.dailyLimit });
    controller.setHintMaterial(material);
    QCOMPARE(controller.hintText(), text);
}

void TestTodayController::holidayLastsThroughItsLastDay_data()
{
    // The fixture's clock stands at 10:00 on 12 March 2026; a holiday ends at midnight of its last day.
    QTest::addColumn<QDateTime>("pausedUntil");
    QTest::addColumn<bool>("holiday");
    // An invalid QDateTime stands for no pause and is stored as none.
    QTest::newRow("no holiday") << QDateTime() << false;
    QTest::newRow("ended yesterday") << at(2026, 3, 11, 0) << false;
    QTest::newRow("last day is today") << at(2026, 3, 12, 0) << true;
    QTest::newRow("goes on tomorrow") << at(2026, 3, 13, 0) << true;
}

void TestTodayController::holidayLastsThroughItsLastDay()
{
    QFETCH(QDateTime, pausedUntil);
    QFETCH(bool, holiday);
    TodayFixture f;
    f.run(f.settings().setPausedUntil(pausedUntil.isValid() ? std::optional(pausedUntil) : std::nullopt));
    TodayController controller;
    attach(controller, f, 0);
    // Waits until the stored pause reaches the providers before reading holiday.
    QTRY_COMPARE(f.providers.settingValues().pausedUntil(), pausedUntil);
    QCOMPARE(controller.holiday(), holiday);
}

void TestTodayController::syncNowIsBusyUntilItsRunEnds_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    // -1 means the run succeeds; other values are RestError kinds thrown once the run is let
    // through.
    QTest::newRow("success says nothing") << -1 << QString();
    QTest::newRow("no server")
        << int(RestError::Kind::Unreachable)
        << u"The server could not be reached. Everything stays saved on this device and "
           "is sent when the connection is back."_s;
    QTest::newRow("refused")
        << int(RestError::Kind::Refused)
        << u"The server did not take the data. Everything stays saved on this device and is "
           "sent again with the next sync."_s;
}

void TestTodayController::syncNowIsBusyUntilItsRunEnds()
{
    QFETCH(int, failure);
    QFETCH(QString, message);
    TodayController controller;
    RunGate finish;
    int runs = 0;
    controller.setActions({ .syncNow = [&]() -> QCoro::Task<void> {
        ++runs;
        // The run waits here until the test emits opened, keeping syncing true in the meantime.
        co_await qCoro(&finish, &RunGate::opened);
        if (failure >= 0)
            throw RestError(RestError::Kind(failure), 500);
    } });
    QSignalSpy failed(&controller, &TodayController::syncFailed);

    controller.syncNow();
    // syncing turns true at once, before the action has finished.
    QVERIFY(controller.syncing());
    // A second press while the first runs changes nothing.
    controller.syncNow();
    QCOMPARE(runs, 1);
    Q_EMIT finish.opened();

    QTRY_VERIFY(!controller.syncing());
    // A thrown RestError ends the run with one syncFailed carrying the message for its kind;
    // success emits none.
    QCOMPARE(failed.count(), failure >= 0 ? 1 : 0);
    if (failure >= 0)
        QCOMPARE(failed.first().first().toString(), message);
}

void TestTodayController::syncIsOfferedOnlyWhenActive()
{
    const QString userId = u"5b3c1f3e-0000-4000-8000-000000000001"_s;
    TodayFixture f;
    FakeTransport network;
    MemorySecretStore secrets;
    // std::get throws if parse returned an error instead of a config.
    const auto config = std::get<BackendConfig>(BackendConfig::parse(
        u"http://127.0.0.1:54321"_s, u"sb_publishable_abcdefghijklmnopqrstuvwxyz01234"_s));
    AuthClient auth(config, network, secrets, f.data.clock());
    RestClient rest(config, network, auth);
    f.providers.setSyncBackend(&rest, nullptr);
    TodayController controller;
    attach(controller, f, 0);
    // Sync stays hidden before a user is set, and again once the id goes back to the local user.
    QVERIFY(!controller.syncVisible());

    f.providers.setCurrentUserId(userId);
    QTRY_VERIFY(controller.syncVisible());
    // The new user's sync started at once.
    QTRY_VERIFY(network.sent().contains(u"GET /rest/v1/tasks?select=*&user_id=eq."_s + userId));
    // Waits for that run to end before switching back to the local user.
    QTRY_VERIFY(!f.providers.syncController()->isRunning());

    f.providers.setCurrentUserId(AppDatabase::localUserId);
    QTRY_VERIFY(!controller.syncVisible());
}

QTEST_MAIN(TestTodayController)
#include "tst_today_controller.moc"
