/*
 * Tests UpdateTileController, which runs an update check on request through the fixture's context
 * and exposes checking, checked, updateAvailable and version, emitting stateChanged as they move.
 * Each test gets a fresh UpdateFixture with a temporary directory, a store, a manifest server and
 * an opener that records the URLs it is asked to open. A new controller is linked to it with
 * setUpdates before anything else. A requested check ignores the automatic schedule and snooze,
 * leaves the stored last-check time as it was, and drops a second request made while one is
 * running. Downloads go through context.openDownload, which opens only addresses that pass the
 * address rule.
 */
#include "core/update/update_tile_controller.h"
#include "update_fixture.h"
#include "wait_for.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestUpdateTileController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void startsUnchecked();
    void findsAnUpdateDespiteScheduleAndLater();
    void upToDateAfterNothingOrAFailure_data();
    void upToDateAfterNothingOrAFailure();
    void showsCheckingWhileRunning();
    void secondRequestWhileCheckingIsIgnored();
    void downloadOpensTheAddress();
    void unsafeAddressesAreNeverOpened_data();
    void unsafeAddressesAreNeverOpened();

private:
    std::unique_ptr<UpdateFixture> m_f;
};

void TestUpdateTileController::init()
{
    m_f = std::make_unique<UpdateFixture>();
    QVERIFY(m_f->dir.isValid());
    QVERIFY(m_f->server.isListening());
}

void TestUpdateTileController::startsUnchecked()
{
    UpdateTileController tile;
    tile.setUpdates(&m_f->context);
    QVERIFY(!tile.checking());
    QVERIFY(!tile.checked());
    QVERIFY(!tile.updateAvailable());
    // Linking the context must not start a check by itself.
    QCOMPARE(m_f->server.requestCount(), 0);
}

// A check the user asks for: the automatic schedule is neither consulted nor moved.
void TestUpdateTileController::findsAnUpdateDespiteScheduleAndLater()
{
    // The last check was ten minutes ago and the offered version was snoozed five minutes ago, so
    // the automatic rules would both stay silent.
    const QDateTime lastCheck = m_f->now.addSecs(-600);
    m_f->store.markChecked(lastCheck);
    m_f->store.snooze(u"1.0.6"_s, m_f->now.addSecs(-300));
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"));
    UpdateTileController tile;
    tile.setUpdates(&m_f->context);

    waitForTask(tile.check());

    QVERIFY(tile.checked());
    QVERIFY(tile.updateAvailable());
    QCOMPARE(tile.version(), u"1.0.6"_s);
    // The requested check leaves the stored last-check time exactly as it was.
    QCOMPARE(m_f->store.read().lastCheck, lastCheck);
}

void TestUpdateTileController::upToDateAfterNothingOrAFailure_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("same version") << 200 << UpdateFixture::manifest("1.0.5");
    // A server error and an empty object end the same way as an up-to-date answer: checked, with
    // no update available.
    QTest::newRow("server error") << 503 << UpdateFixture::manifest("1.0.6");
    QTest::newRow("missing keys") << 200 << "{}"_ba;
}

void TestUpdateTileController::upToDateAfterNothingOrAFailure()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_f->server.answer(status, body);
    UpdateTileController tile;
    tile.setUpdates(&m_f->context);

    waitForTask(tile.check());

    QVERIFY(tile.checked());
    QVERIFY(!tile.checking());
    QVERIFY(!tile.updateAvailable());
    // lastCheck stays unset whatever the outcome.
    QVERIFY(!m_f->store.read().lastCheck);
}

void TestUpdateTileController::showsCheckingWhileRunning()
{
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"));
    UpdateTileController tile;
    tile.setUpdates(&m_f->context);
    QSignalSpy changed(&tile, &UpdateTileController::stateChanged);

    // By the time check() returns its task, the controller is already checking, before any answer
    // has arrived.
    QCoro::Task<void> running = tile.check();
    QVERIFY(tile.checking());
    QVERIFY(!tile.checked());
    waitForTask(std::move(running));

    QVERIFY(!tile.checking());
    QVERIFY(tile.checked());
    // Two changes: one into checking, and one out of it with the result.
    QCOMPARE(changed.count(), 2);
}

void TestUpdateTileController::secondRequestWhileCheckingIsIgnored()
{
    // The 100 ms delay keeps the first check running while requestCheck is called.
    m_f->server.answer(200, UpdateFixture::manifest("1.0.6"), std::chrono::milliseconds(100));
    UpdateTileController tile;
    tile.setUpdates(&m_f->context);

    QCoro::Task<void> running = tile.check();
    tile.requestCheck();
    waitForTask(std::move(running));

    // A single request reached the server, so the second was dropped rather than queued.
    QCOMPARE(m_f->server.requestCount(), 1);
    QVERIFY(tile.updateAvailable());
}

void TestUpdateTileController::downloadOpensTheAddress()
{
    m_f->server.answer(200, UpdateFixture::manifest("1.0.7"));
    UpdateTileController tile;
    tile.setUpdates(&m_f->context);
    // Before any check there is no offered address, so download opens nothing.
    tile.download();
    QVERIFY(m_f->opener.opened.isEmpty());

    waitForTask(tile.check());
    tile.download();

    QCOMPARE(m_f->opener.opened, QList { QUrl(u"https://tavrel.app/download/tavrel-1.0.7.exe"_s) });
}

// The last gate before the browser, whatever a caller hands in.
void TestUpdateTileController::unsafeAddressesAreNeverOpened_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << u"https://tavrel.app/d"_s << true;
    QTest::newRow("http to loopback") << u"http://127.0.0.1:8080/d"_s << true;
    QTest::newRow("http to a remote host") << u"http://tavrel.app/d"_s << false;
    QTest::newRow("file") << u"file:///C:/Windows/System32/calc.exe"_s << false;
    QTest::newRow("not an address") << u"::::"_s << false;
}

void TestUpdateTileController::unsafeAddressesAreNeverOpened()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    // Called directly on the context, bypassing the controller and manifest parsing, so the
    // address rule is applied at this point as well.
    m_f->context.openDownload(address);
    QCOMPARE(m_f->opener.opened.size(), opened ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestUpdateTileController)
#include "tst_update_tile_controller.moc"
