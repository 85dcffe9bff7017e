/*
 * Tests the startup gate, which decides whether the app shows the loading, login, onboarding,
 * error or shell page for the signed-in user. A fixture runs it over a real database in a
 * temporary folder. The fixture feeds it live queries for the user's settings row and today's
 * tasks and records calls to its two hooks: adopting local rows for a user and rolling the day
 * over. The tests pin down the required order. A user is adopted once when first seen. The day is
 * rolled over once the shell first shows and again per `startNewDay`. Today's task count stays -1
 * (unknown) until that rollover has finished.
 */
#include "app/home_shell_controller.h"
#include "app/startup_gate_controller.h"
#include "data/local/live_query.h"
#include "data/local/record_mapping.h"
#include "wait_for.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Page = StartupGateController::Page;

// A gate over a real store, with recorded calls of its two hooks.
class GateFixture
{
public:
    // Both hooks are closures over the fixture, so the gate's calls land in `adopted` and
    // `rollovers`. The gate is declared after `database`, so it is constructed after it.
    GateFixture()
        : database(dir.filePath(u"tavrel.sqlite"_s))
        , gate({ .adoptLocalRows = [this](const QString &id) { adopted.append(id); },
              .applyDayRollover =
                  [this](CarryOverMode mode) {
                      rollovers.append(mode);
                      // With nothing to write, the hook returns a coroutine that finishes at once.
                      // Otherwise the rollover completes only when the database write does, which
                      // lets tests observe what happens while it is pending.
                      return rolloverWrite.isEmpty() ? finished() : write(rolloverWrite);
                  } })
    { }

    static QCoro::Task<void> finished() { co_return; }

    QCoro::Task<void> write(const QString &sql)
    {
        return database.write([sql](SqlConnection &c) { c.execute(sql); });
    }

    // What the settings provider does for one user: that user's row, or none.
    void watchSettingsOf(const QString &userId)
    {
        // Replacing the unique_ptr ends the previous user's query. The lambda captures the id by
        // value, so it keeps working after this function returns.
        settings = std::make_unique<LiveQuery<std::optional<Setting>>>(&database, [userId](SqlConnection &c) {
            const auto rows = c.select(u"SELECT * FROM settings WHERE user_id = ?"_s, { userId });
            // Zero rows means no settings yet (onboarding). A row that fails to map surfaces
            // through the source as an error.
            return rows.isEmpty() ? std::optional<Setting>() : recordFromRow<Setting>(rows.first());
        });
        gate.setSettingsSource(settings.get());
    }

    void signIn(const QString &userId)
    {
        // The user is set before the settings source, so the gate has a user when the new query
        // starts reporting.
        gate.setSignedInUser(userId);
        watchSettingsOf(userId);
    }

    // Blocks until the write has committed. Live queries over the same database then refresh
    // asynchronously, which is why the tests use `QTRY_*` afterwards.
    void exec(const QString &sql) { waitForTask(write(sql)); }

    // What today's list does for one user and day.
    void watchTodayOf(const QString &userId, qint64 day)
    {
        // The day is fixed when the query is built, so a task whose `day_date` changes away from
        // it drops out of the list.
        today = std::make_unique<LiveQuery<QList<Task>>>(&database, [userId, day](SqlConnection &c) {
            return recordsFromRows<Task>(
                c.select(u"SELECT * FROM tasks WHERE user_id = ? AND day_date = ?"_s, { userId, day }));
        });
        gate.setTodayTasksSource(today.get());
    }

    QTemporaryDir dir;
    AppDatabase database;
    StartupGateController gate;
    std::unique_ptr<LiveValue<std::optional<Setting>>> settings;
    std::unique_ptr<LiveValue<QList<Task>>> today;
    QStringList adopted;
    QList<CarryOverMode> rollovers;
    QString rolloverWrite; // what the rollover hook writes; nothing when empty
};

class TestStartupGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signedInWithSettingsShowsShellAfterAdoptAndOneRollover();
    void withoutSettingsShowsOnboardingUntilTheRowExists();
    void switchingUsersAdoptsForTheNewUserButRollsOverOnce();
    void sameUserAgainIsNotAdoptedTwice();
    void nobodySignedInShowsLogin();
    void settingsErrorShowsItsTextUntilRepaired();
    void todaysCountIsKnownOnlyAfterTheRollover();
    void aNewDayRollsOverAgainOnceTheShellShows();
    void shellOpensOnBacklogWhenTheDayStartsEmpty_data();
    void shellOpensOnBacklogWhenTheDayStartsEmpty();
};

void TestStartupGate::signedInWithSettingsShowsShellAfterAdoptAndOneRollover()
{
    GateFixture f;
    f.exec(u"INSERT INTO settings (user_id, carry_over_mode) VALUES ('u1', 'auto')"_s);
    f.signIn(u"u1"_s);
    // Right after sign-in the settings query has not answered yet, so the gate reports `Loading`
    // synchronously.
    QCOMPARE(f.gate.page(), Page::Loading);
    QTRY_COMPARE(f.gate.page(), Page::Shell);
    // The mode passed to the rollover hook comes from the settings row, here 'auto'.
    QTRY_COMPARE(f.rollovers, QList<CarryOverMode>({ CarryOverMode::Auto }));
    QCOMPARE(f.adopted, QStringList({ u"u1"_s }));

    // Any settings change rebuilds the gate's state, and the wait gives a second rollover time to
    // appear if it were going to.
    f.exec(u"UPDATE settings SET daily_limit = 8"_s); // later rebuilds: no second rollover
    QTest::qWait(50);
    QCOMPARE(f.rollovers.size(), 1);
}

void TestStartupGate::withoutSettingsShowsOnboardingUntilTheRowExists()
{
    GateFixture f;
    f.signIn(u"u1"_s);
    QTRY_COMPARE(f.gate.page(), Page::Onboarding);
    QTest::qWait(20);
    QVERIFY(f.rollovers.isEmpty());
    f.exec(u"INSERT INTO settings (user_id) VALUES ('u1')"_s);
    QTRY_COMPARE(f.gate.page(), Page::Shell);
    // A row inserted without `carry_over_mode` yields `Manual`, and the rollover only happens once
    // the shell shows.
    QTRY_COMPARE(f.rollovers, QList<CarryOverMode>({ CarryOverMode::Manual }));
}

void TestStartupGate::switchingUsersAdoptsForTheNewUserButRollsOverOnce()
{
    GateFixture f;
    f.exec(u"INSERT INTO settings (user_id) VALUES ('u1'), ('u2')"_s);
    f.signIn(u"u1"_s);
    QTRY_COMPARE(f.gate.page(), Page::Shell);
    f.signIn(QString());
    // Signing out switches to `Login` synchronously, without waiting for any query.
    QCOMPARE(f.gate.page(), Page::Login);
    f.signIn(u"u2"_s);
    QTRY_COMPARE(f.gate.page(), Page::Shell);
    QTRY_COMPARE(f.adopted, QStringList({ u"u1"_s, u"u2"_s }));
    QTest::qWait(20);
    // The rollover is tied to the app run, not to the user, so signing in as `u2` adopts without
    // rolling over again.
    QCOMPARE(f.rollovers.size(), 1);
}

void TestStartupGate::sameUserAgainIsNotAdoptedTwice()
{
    GateFixture f;
    f.exec(u"INSERT INTO settings (user_id) VALUES ('u1')"_s);
    f.signIn(u"u1"_s);
    QTRY_COMPARE(f.gate.page(), Page::Shell);
    f.signIn(QString());
    f.signIn(u"u1"_s);
    QTRY_COMPARE(f.gate.page(), Page::Shell);
    QTest::qWait(20);
    QCOMPARE(f.adopted, QStringList({ u"u1"_s }));
}

void TestStartupGate::nobodySignedInShowsLogin()
{
    GateFixture f;
    f.gate.setSignedInUser(QString());
    QCOMPARE(f.gate.page(), Page::Login);
    QTest::qWait(20);
    QVERIFY(f.adopted.isEmpty());
    QVERIFY(f.rollovers.isEmpty());
}

void TestStartupGate::settingsErrorShowsItsTextUntilRepaired()
{
    GateFixture f;
    // 'hours' is not a value the `planning_mode` mapping knows, so the settings source reports an
    // error instead of a row.
    f.exec(u"INSERT INTO settings (user_id, planning_mode) VALUES ('u1', 'hours')"_s);
    f.signIn(u"u1"_s);
    QTRY_COMPARE(f.gate.page(), Page::Error);
    QCOMPARE(f.gate.errorText(), u"Unknown value \"hours\" in column planning_mode"_s);
    QVERIFY(f.rollovers.isEmpty());
    f.exec(u"UPDATE settings SET planning_mode = 'time'"_s);
    QTRY_COMPARE(f.gate.page(), Page::Shell);
    // Repairing the row clears the error text as well as leaving the error page.
    QCOMPARE(f.gate.errorText(), QString());
}

void TestStartupGate::todaysCountIsKnownOnlyAfterTheRollover()
{
    GateFixture f;
    f.exec(u"INSERT INTO settings (user_id, carry_over_mode) VALUES ('u1', 'auto')"_s);
    f.exec(
        u"INSERT INTO tasks (id, user_id, title, status, day_date) VALUES ('t', 'u1', 'Left over', 'today', 100)"_s);
    // The rollover moves yesterday's (100) task into today (200).
    f.rolloverWrite = u"UPDATE tasks SET day_date = 200"_s;
    // The counts the shell sees, from the moment it shows.
    QList<int> counts;
    auto record = [&] {
        if (f.gate.page() == Page::Shell)
            counts.append(f.gate.todayTaskCount());
    };
    // Recording on both signals catches every count the shell could see, including the one present
    // when the page turns to `Shell`.
    QObject::connect(&f.gate, &StartupGateController::pageChanged, &f.gate, record);
    QObject::connect(&f.gate, &StartupGateController::todayTaskCountChanged, &f.gate, record);
    f.watchTodayOf(u"u1"_s, 200);
    // The today query has already delivered its pre-rollover result (empty for day 200) before
    // sign-in, so the gate must hold back a value it already has.
    QTRY_VERIFY(!f.today->isLoading());
    f.signIn(u"u1"_s);
    QTRY_COMPARE(f.gate.todayTaskCount(), 1);
    // The list as it was before the rollover (empty) never reaches the shell.
    QCOMPARE(counts, QList<int>({ -1, 1 }));

    // Later changes show at once.
    f.exec(u"UPDATE tasks SET day_date = 300"_s);
    QTRY_COMPARE(f.gate.todayTaskCount(), 0);
}

void TestStartupGate::aNewDayRollsOverAgainOnceTheShellShows()
{
    GateFixture f;
    f.exec(u"INSERT INTO settings (user_id) VALUES ('u1')"_s);
    f.watchTodayOf(u"u1"_s, 200);
    f.signIn(u"u1"_s);
    QTRY_COMPARE(f.rollovers, QList<CarryOverMode>({ CarryOverMode::Manual }));
    QTRY_COMPARE(f.gate.todayTaskCount(), 0);

    f.exec(u"UPDATE settings SET carry_over_mode = 'auto'"_s);
    // The refreshed settings must be visible before the new day starts, otherwise the rollover
    // would receive the old `Manual` mode.
    QTRY_COMPARE(f.settings->value()->value().carryOverMode, CarryOverMode::Auto);
    f.gate.startNewDay();
    // `startNewDay` makes the count unknown synchronously, before the rollover has run.
    QCOMPARE(f.gate.todayTaskCount(), -1);
    QTRY_COMPARE(f.rollovers, QList<CarryOverMode>({ CarryOverMode::Manual, CarryOverMode::Auto }));
    QTRY_COMPARE(f.gate.todayTaskCount(), 0);

    // Signed out at the start of a day: the rollover waits until the shell shows again.
    f.signIn(QString());
    // With nobody signed in, the new day is remembered but no rollover runs, so the count stays at
    // two until the shell shows again.
    f.gate.startNewDay();
    QTest::qWait(20);
    QCOMPARE(f.rollovers.size(), 2);
    f.signIn(u"u1"_s);
    QTRY_COMPARE(f.gate.page(), Page::Shell);
    QTRY_COMPARE(f.rollovers.size(), 3);
}

void TestStartupGate::shellOpensOnBacklogWhenTheDayStartsEmpty_data()
{
    QTest::addColumn<QList<int>>("counts"); // successive values of today's task count
    QTest::addColumn<int>("expectedTab");
    // In each row the first known count after an unknown one decides the tab. It is backlog when
    // that count is 0 and today otherwise. Later counts do not move it.
    QTest::newRow("empty day") << QList<int> { -1, 0 } << HomeShellController::backlogTab;
    QTest::newRow("planned day") << QList<int> { -1, 2 } << HomeShellController::todayTab;
    // A fresh controller starts at today with an unknown count, so its first count of 0 switches
    // to backlog, and the later 1 keeps it there.
    QTest::newRow("task added after switching") << QList<int> { 0, 1 } << HomeShellController::backlogTab;
    QTest::newRow("emptied later") << QList<int> { 3, 0 } << HomeShellController::todayTab;
    // Unknown again: a new day began while the shell was open, and it opens like a fresh start.
    QTest::newRow("new day with tasks") << QList<int> { 0, -1, 2 } << HomeShellController::todayTab;
    QTest::newRow("new day empty") << QList<int> { 2, -1, 0 } << HomeShellController::backlogTab;
}

void TestStartupGate::shellOpensOnBacklogWhenTheDayStartsEmpty()
{
    QFETCH(QList<int>, counts);
    QFETCH(int, expectedTab);
    HomeShellController shell;
    QCOMPARE(shell.currentTab(), HomeShellController::todayTab);
    for (int count : counts) {
        shell.setTodayTaskCount(count);
        // The tab switch is queued rather than done inside the setter, so events are processed
        // after each count and the wait below lets a pending switch land.
        QCoreApplication::processEvents();
    }
    QTest::qWait(10);
    QCOMPARE(shell.currentTab(), expectedTab);

    // A shell that is gone by the next frame does not switch anything.
    auto *gone = new HomeShellController;
    // This queues a switch to the backlog and then deletes the controller before it runs. The
    // queued switch must be dropped with the object rather than run on freed memory.
    gone->setTodayTaskCount(0);
    delete gone;
    QCoreApplication::processEvents();
}

QTEST_GUILESS_MAIN(TestStartupGate)
#include "tst_startup_gate.moc"
