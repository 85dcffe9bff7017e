/*
 * Starts the whole app from the states a user can leave it in and checks what the window shows
 * first. Most tests seed the store through AppFixture's SQL and then wait on the gate's page, the
 * visible tab, the theme or translated labels. The two store tests build the engine and
 * TavrelApplication themselves, because they need the store file prepared before start or held by
 * a second open database. The last test drives a FixedClock past midnight and calls checkDay(), so
 * one run covers a fresh start and a day change.
 */
#include "app_fixture.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Page = StartupGateController::Page;

// What the window shows at start: the page the gate chooses, a damaged store, the stored
// appearance and language.
class TestAppStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }
    void localModeWithSettingsShowsTheShellOnBacklogWhenTodayIsEmpty();
    void localModeWithoutSettingsShowsOnboarding();
    void damagedStoreShowsTheErrorAndKeepsTheFile();
    void storeOpenElsewhereShowsTheError();
    void edelIsDarkWithItsSurface();
    void storedEnglishLocaleShowsEnglishTexts_data();
    void storedEnglishLocaleShowsEnglishTexts();
    void eachDayStartsWithItsRolloverThenChoosesTheTab_data();
    void eachDayStartsWithItsRolloverThenChoosesTheTab();
};

void TestAppStart::localModeWithSettingsShowsTheShellOnBacklogWhenTodayIsEmpty()
{
    // A settings row but no tasks: today is empty, so the shell opens on the backlog.
    AppFixture f(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
    QVERIFY(f.loaded);
    QCOMPARE(f.window()->title(), u"tavrel"_s);
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    QTRY_VERIFY(f.find(u"backlogPage"_s) && f.find(u"backlogPage"_s)->isVisible());
    QVERIFY(!f.find(u"todayPage"_s)->isVisible());
}

void TestAppStart::localModeWithoutSettingsShowsOnboarding()
{
    // No settings row, so the gate stops at onboarding and the shell, with its today page, is
    // never built.
    AppFixture f;
    QVERIFY(f.loaded);
    QTRY_COMPARE(f.app->gate().page(), Page::Onboarding);
    QVERIFY(!f.find(u"todayPage"_s));
}

void TestAppStart::damagedStoreShowsTheErrorAndKeepsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tavrel.sqlite"_s);
    // 4096 bytes with no database header; the file is closed at the end of the block, before the
    // app opens it.
    const QByteArray garbage(4096, '#');
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    {
        // Engine and app live in this block, so both are destroyed before the file is read back,
        // and any write while closing would show.
        QQmlApplicationEngine engine;
        TavrelApplication app(AppConfig {}, path);
        QVERIFY(app.load(engine));
        QTRY_COMPARE(app.gate().page(), Page::Error);
        QVERIFY2(app.gate().errorText().contains(u"not a database"_s), qPrintable(app.gate().errorText()));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Byte for byte the same: the app neither repaired nor replaced the damaged file.
    QCOMPARE(file.readAll(), garbage);
}

// A start that the hand-over missed meets the store's lock: an error page, not a second writer.
void TestAppStart::storeOpenElsewhereShowsTheError()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"tavrel.sqlite"_s);
    AppDatabase running(path);
    // An empty read that is waited on makes sure the first database has opened the store before
    // the second app starts.
    waitForTask(running.read([](SqlConnection &) {}));
    QQmlApplicationEngine engine;
    TavrelApplication second(AppConfig {}, path);
    QVERIFY(second.load(engine));
    QTRY_COMPARE(second.gate().page(), Page::Error);
    // Translated with the same context as the app, so the comparison holds whatever the test
    // system's language.
    QCOMPARE(second.gate().errorText(),
        QCoreApplication::translate("TavrelApplication",
            "Tavrel is already open with this data folder, perhaps in another session. Close it there, then "
            "start Tavrel again."));
}

void TestAppStart::edelIsDarkWithItsSurface()
{
    AppFixture f(u"INSERT INTO settings (user_id, appearance) VALUES ('local-user', 'edel')"_s);
    // With no animation the window colour settles to its final value instead of fading towards it.
    f.app->theme().setProperty("animationDuration", 0);
    QTRY_VERIFY(f.app->theme().property("dark").toBool());
    QTRY_COMPARE(f.window()->color(), QColor(0xFF14181C));
}

void TestAppStart::storedEnglishLocaleShowsEnglishTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("todayLabel");
    // Quoted, because the value is spliced straight into the seed's SQL.
    QTest::newRow("en") << u"'en'"_s << u"Today"_s;
    QTest::newRow("de") << u"'de'"_s << u"Heute"_s;
}

void TestAppStart::storedEnglishLocaleShowsEnglishTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, todayLabel);
    AppFixture f(u"INSERT INTO settings (user_id, locale) VALUES ('local-user', "_s + locale + u')');
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    // The translation for the destination labels must be installed before the label itself is
    // compared.
    QTRY_COMPARE(QCoreApplication::translate("NavigationDestinations", "Today"), todayLabel);
    QTRY_VERIFY(f.find(u"destination0"_s));
    QTRY_COMPARE(f.find(u"destination0"_s)->property("label").toString(), todayLabel);
}

void TestAppStart::eachDayStartsWithItsRolloverThenChoosesTheTab_data()
{
    QTest::addColumn<QString>("carryOver");
    QTest::addColumn<QString>("page"); // the tab shown at the start of both days
    QTest::addColumn<int>("todayCount"); // today's tasks after each day's rollover
    // With auto, yesterday's open task is carried to today: 1 task and the today tab. With manual
    // it stays behind: 0 tasks and the backlog.
    QTest::newRow("auto") << u"auto"_s << u"todayPage"_s << 1;
    QTest::newRow("manual") << u"manual"_s << u"backlogPage"_s << 0;
}

// A task left open yesterday; the app starts on the 12th and stays open past midnight.
void TestAppStart::eachDayStartsWithItsRolloverThenChoosesTheTab()
{
    QFETCH(QString, carryOver);
    QFETCH(QString, page);
    QFETCH(int, todayCount);
    // Midnight at the start of day d, the form the seed and the checks use for a task's day.
    const auto day = [](int d) { return QDateTime(QDate(2026, 3, d), QTime(0, 0)); };
    FixedClock clock(QDateTime(QDate(2026, 3, 12), QTime(8, 0)));
    // The task is still marked for today but dated to the day before the clock's, so the start's
    // rollover has to deal with it.
    AppFixture f(u"INSERT INTO settings (user_id, carry_over_mode) VALUES ('local-user', '%1');"
                 u"INSERT INTO tasks (id, user_id, title, status, day_date) "
                 u"VALUES ('t', 'local-user', 'Left open', 'today', %2)"_s.arg(carryOver)
                     .arg(day(11).toSecsSinceEpoch()),
        clock);
    // Counts today's list as the provider holds it; 0 while the list is not known yet.
    const auto todayTasks
        = [&f] { return f.app->providers().taskLists().todayTasks().value_or(QList<Task>()).size(); };
    QTRY_COMPARE(f.app->gate().page(), Page::Shell);
    QTRY_COMPARE(f.app->gate().todayTaskCount(), todayCount);
    QTRY_VERIFY(f.find(page) && f.find(page)->isVisible());
    QTest::qWait(20); // the tab is chosen once and stays
    QVERIFY(f.find(page)->isVisible());

    // Plan a task for the 12th and look at the other tab, then midnight passes.
    TaskRepository &tasks = *f.app->providers().taskRepository();
    waitForTask(tasks.moveToToday(waitForTask(tasks.createInBacklog({ .title = u"Planned"_s }))));
    // One more than after the rollover: 2 with auto, 1 with manual.
    QTRY_COMPARE(todayTasks(), qsizetype(todayCount + 1));
    const QString other = page == u"todayPage"_s ? u"backlogPage"_s : u"todayPage"_s;
    // Leave the tab the start chose, so seeing it again after midnight proves the new day chose it
    // anew.
    showTab(f, other == u"todayPage"_s ? u"destination0"_s : u"destination1"_s, other);
    // Two seconds past the next midnight.
    clock.set(QDateTime(QDate(2026, 3, 13), QTime(0, 0, 2)));
    // Makes the app notice the new date now instead of waiting for its own check.
    f.app->providers().checkDay();

    // The 13th begins as a fresh start would: its rollover, then the tab.
    QTRY_COMPARE(f.app->gate().todayTaskCount(), todayCount == 0 ? 0 : todayCount + 1);
    QTRY_VERIFY(f.find(page)->isVisible());
    QTRY_COMPARE(todayTasks(), qsizetype(todayCount == 0 ? 0 : todayCount + 1));
    // Each task now in today belongs to the new day.
    for (const Task &task : f.app->providers().taskLists().todayTasks().value_or(QList<Task>()))
        QCOMPARE(task.dayDate, std::optional(day(13)));
}

QTEST_MAIN(TestAppStart)
#include "tst_app_start.moc"
