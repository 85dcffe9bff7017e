/*
 * Tests UpdateBannerController against an UpdateFixture. The fixture has a local server answering
 * manifest requests, a preferences-backed UpdateStore, a URL opener that records addresses, and a
 * clock the test sets. setUpdates hands the banner its context, and check() is a coroutine that
 * may ask the server, records lastCheck and shows a newer, unsnoozed version. snooze() and
 * download() act on the version shown. The cases cover the 24-hour schedule, snoozing for the rest
 * of a calendar day, deletion or shutdown during a check, a missing context and the wiring from
 * the environment.
 */
#include "core/update/update_banner_controller.h"
#include "platform/preferences.h"
#include "update_fixture.h"
#include "wait_for.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a local time on the given day of a fixed month; only the relative days and times matter.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

} // namespace

class TestUpdateBannerController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void showsANewerVersion();
    void staysHiddenWithoutAnUpdate_data();
    void staysHiddenWithoutAnUpdate();
    void checksAtMostOncePer24Hours();
    void checksOncePerBanner();
    void laterHidesThatVersionForTheDay_data();
    void laterHidesThatVersionForTheDay();
    void laterRemembersAndHides();
    void downloadOpensTheAddressAndStays();
    void bannerGoneDuringTheCheck();
    void closingTheClientEndsTheCheckAtOnce();
    void withoutContextNothingHappens();
    void defaultWiringFollowsTheEnvironment();

private:
    // Runs one check() to completion before the test goes on.
    void runBanner(UpdateBannerController &banner) { waitForTask(banner.check()); }

    // Recreated in init before every test, so server answers, stored state and clock do not carry
    // over between tests.
    std::unique_ptr<UpdateFixture> m_f;
};

void TestUpdateBannerController::init()
{
    m_f = std::make_unique<UpdateFixture>();
    // The fixture needs its temporary directory and a listening server.
    QVERIFY(m_f->dir.isValid());
    QVERIFY(m_f->server.isListening());
}

void TestUpdateBannerController::showsANewerVersion()
{
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"));
    UpdateBannerController banner;
    banner.setUpdates(&m_f->context);
    QSignalSpy changed(&banner, &UpdateBannerController::updateChanged);
    // The banner stays hidden until a check has finished.
    QVERIFY(!banner.visible());

    runBanner(banner);

    QVERIFY(banner.visible());
    QCOMPARE(banner.version(), u"1.0.6"_s);
    // One updateChanged when the offered version appears.
    QCOMPARE(changed.count(), 1);
    // The check time stored is the fixture's clock, not the real one.
    QCOMPARE(m_f->store.read().lastCheck, m_f->now);
}

void TestUpdateBannerController::staysHiddenWithoutAnUpdate_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("up to date") << 200 << UpdateFixture::manifest("1.0.5");
    // A 404 hides the banner even with a newer manifest in the body.
    QTest::newRow("not found") << 404 << UpdateFixture::manifest("1.0.6");
    QTest::newRow("bad JSON") << 200 << "{"_ba;
}

// The check still counts for the schedule, whatever it found.
void TestUpdateBannerController::staysHiddenWithoutAnUpdate()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_f->server.answer(status, body);
    UpdateBannerController banner;
    banner.setUpdates(&m_f->context);

    runBanner(banner);

    QVERIFY(!banner.visible());
    QCOMPARE(m_f->server.requestCount(), 1);
    QCOMPARE(m_f->store.read().lastCheck, m_f->now);
}

void TestUpdateBannerController::checksAtMostOncePer24Hours()
{
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"));
    // Each call stands for one app start at now: a fresh banner that runs one check.
    const auto startApp = [this](const QDateTime &now) {
        m_f->now = now;
        UpdateBannerController banner;
        banner.setUpdates(&m_f->context);
        runBanner(banner);
        return banner.visible();
    };

    QVERIFY(startApp(at(10, 10)));
    // 12 hours after the first check no request is made, and nothing is shown.
    QVERIFY(!startApp(at(10, 22)));
    // 23:59 after the first check is still inside the window. At exactly 24 hours, the next line
    // checks again.
    QVERIFY(!startApp(at(11, 9, 59)));
    QCOMPARE(m_f->server.requestCount(), 1);
    QVERIFY(startApp(at(11, 10)));
    QCOMPARE(m_f->server.requestCount(), 2);
    // The clock went back: check again rather than wait for a day that already passed.
    QVERIFY(startApp(at(5, 10)));
    QCOMPARE(m_f->server.requestCount(), 3);
}

void TestUpdateBannerController::checksOncePerBanner()
{
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"));
    // A check two days old makes the first check due.
    m_f->store.markChecked(m_f->now.addDays(-2));
    UpdateBannerController banner;
    banner.setUpdates(&m_f->context);
    runBanner(banner);
    // Even with the schedule due again (another window reset it), one banner checks once.
    m_f->store.markChecked(m_f->now.addDays(-2));
    runBanner(banner);
    QCOMPARE(m_f->server.requestCount(), 1);
}

void TestUpdateBannerController::laterHidesThatVersionForTheDay_data()
{
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("shown");

    // The snooze was at 09:00 on day 10. The same version stays hidden at 23:30 that day, but
    // shows at 00:30 the next day even though under 24 hours have passed. A newer version shows at
    // once.
    QTest::newRow("same version, same day") << "1.0.6"_ba << at(10, 23, 30) << false;
    QTest::newRow("same version, next day") << "1.0.6"_ba << at(11, 0, 30) << true;
    QTest::newRow("newer version, same day") << "1.0.7"_ba << at(10, 23, 30) << true;
}

// Put off 1.0.6 on the 10th at 09:00; the last automatic check was long before.
void TestUpdateBannerController::laterHidesThatVersionForTheDay()
{
    QFETCH(QByteArray, offered);
    QFETCH(QDateTime, now);
    QFETCH(bool, shown);
    // The last check is two days back, so every row asks the server.
    m_f->store.markChecked(at(8, 9));
    m_f->store.snooze(u"1.0.6"_s, at(10, 9));
    m_f->server.answer(200, UpdateFixture::manifest(offered));
    m_f->now = now;
    UpdateBannerController banner;
    banner.setUpdates(&m_f->context);

    runBanner(banner);

    // A snooze affects only what is shown, never whether the server is asked.
    QCOMPARE(m_f->server.requestCount(), 1);
    QCOMPARE(banner.visible(), shown);
}

void TestUpdateBannerController::laterRemembersAndHides()
{
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"));
    UpdateBannerController banner;
    banner.setUpdates(&m_f->context);
    runBanner(banner);
    QVERIFY(banner.visible());
    QSignalSpy changed(&banner, &UpdateBannerController::updateChanged);

    // 90 seconds later, so snoozedOn differs from the check time and proves it records the snooze
    // moment.
    m_f->now = m_f->now.addSecs(90);
    banner.snooze();

    QVERIFY(!banner.visible());
    QCOMPARE(changed.count(), 1);
    const UpdateState state = m_f->store.read();
    QCOMPARE(state.snoozedVersion, u"1.0.6"_s);
    QCOMPARE(state.snoozedOn, m_f->now);
    // Snoozing opens no address.
    QVERIFY(m_f->opener.opened.isEmpty());
}

void TestUpdateBannerController::downloadOpensTheAddressAndStays()
{
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"));
    UpdateBannerController banner;
    banner.setUpdates(&m_f->context);
    runBanner(banner);

    banner.download();

    // Opens exactly one address, for the offered version. The banner stays visible, and no snooze
    // is recorded.
    QCOMPARE(m_f->opener.opened, QList { QUrl(u"https://tavrel.app/download/tavrel-1.0.6.exe"_s) });
    QVERIFY(banner.visible());
    QVERIFY(!m_f->store.read().snoozedVersion);
}

// The home shell may close while the manifest is on its way; the check must still be counted
// and nothing may touch the vanished banner.
void TestUpdateBannerController::bannerGoneDuringTheCheck()
{
    // The 200 ms delay keeps the request pending while the banner is deleted.
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"), std::chrono::milliseconds(200));
    auto *banner = new UpdateBannerController;
    banner->setUpdates(&m_f->context);
    // The coroutine is held here, and its banner is deleted before it finishes.
    QCoro::Task<void> running = banner->check();
    delete banner;

    // The task still completes after the delete, counting the check without the banner.
    waitForTask(std::move(running));

    QCOMPARE(m_f->server.requestCount(), 1);
    QCOMPARE(m_f->store.read().lastCheck, m_f->now);
}

// The app may close while the manifest is on its way: the check ends there and then, without an
// event loop to finish it, and does not count as done.
void TestUpdateBannerController::closingTheClientEndsTheCheckAtOnce()
{
    // The delay is longer than the test lets run, so the request is still pending when the client
    // goes.
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"), std::chrono::seconds(5));
    // A client of the test's own, so it can be destroyed in the middle of the request.
    auto http = std::make_unique<HttpClient>();
    UpdateService service(*http, m_f->server.url());
    UpdateContext context(&service, &m_f->store, &m_f->opener, [this] { return m_f->now; });
    UpdateBannerController banner;
    banner.setUpdates(&context);
    QCoro::Task<void> running = banner.check();
    // Waits until the request has reached the server.
    QTRY_COMPARE(m_f->server.requestCount(), 1);

    http.reset();

    // The task is already finished without any event loop running, and no lastCheck was stored.
    QVERIFY(running.isReady());
    QVERIFY(!banner.visible());
    QVERIFY(!m_f->store.read().lastCheck);
}

void TestUpdateBannerController::withoutContextNothingHappens()
{
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"));
    UpdateBannerController banner;
    // Without setUpdates, check, download and snooze do nothing, and the server is never asked.
    runBanner(banner);
    banner.download();
    banner.snooze();
    QVERIFY(!banner.visible());
    QCOMPARE(m_f->server.requestCount(), 0);
}

// The production wiring: manifest address from $TAVREL_UPDATE_URL, preferences in $TAVREL_DATA_DIR.
void TestUpdateBannerController::defaultWiringFollowsTheEnvironment()
{
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"));
    QTemporaryDir dataDir;
    qputenv("TAVREL_DATA_DIR", dataDir.path().toUtf8());
    qputenv("TAVREL_UPDATE_URL", m_f->server.url().toEncoded());
    // createDefault reads both variables while it builds the context. They are unset right after,
    // so the check below relies on what was read.
    const std::unique_ptr<UpdateContext> context(UpdateContext::createDefault());
    qunsetenv("TAVREL_DATA_DIR");
    qunsetenv("TAVREL_UPDATE_URL");
    UpdateBannerController banner;
    banner.setUpdates(context.get());

    runBanner(banner);

    QVERIFY(banner.visible());
    QCOMPARE(m_f->server.requestCount(), 1);
    // Reads back the preferences file that the default wiring wrote into the data directory.
    Preferences preferences(dataDir.filePath(u"preferences.ini"_s));
    const UpdateState stored = UpdateStore(preferences).read();
    QVERIFY(stored.lastCheck);
    // The default context uses the real clock, so lastCheck lies within a minute of now.
    QVERIFY(qAbs(stored.lastCheck->secsTo(QDateTime::currentDateTime())) < 60);
}

QTEST_GUILESS_MAIN(TestUpdateBannerController)
#include "tst_update_banner_controller.moc"
