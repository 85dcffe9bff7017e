/*
 * Runs TavrelApplication without a window against the fixture's servers and checks what one device
 * keeps across sign-out, account deletion and refused deletions. init drops the previous app,
 * empties the secret store, starts a fresh app on the auto-confirming server and waits for the
 * startup gate to show Login. Every start opens the same database file in m_dir, so a restart
 * against another address reopens the same local data. rowsOnDevice counts rows across all of the
 * app's tables through the running app's database.
 */
#include "app/tavrel_application.h"
#include "data/local/tables.h"
#include "data/task_repository.h"
#include "features/auth/account_deletion_controller.h"
#include "platform/supabase/auth_error.h"
#include "platform/supabase/secret_store.h"
#include "test_server.h"
#include "wait_for.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using State = AccountDeletionController::State;

// The whole app (without its window) against tavrel-server: what a device keeps of an account.
class TestAppAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void aSecondAccountFindsNothingOfTheFirst();
    void deletingTheAccountEndsItEverywhere();
    void aDeletionTheServerRefusesChangesNothing_data();
    void aDeletionTheServerRefusesChangesNothing();

private:
    void start(const QString &url);
    QString signUp(const QString &prefix);
    int rowsOnDevice();

    // Reads the fixture's server description when the test object is built; initTestCase fails at
    // once if it is missing.
    TestServer m_server;
    QTemporaryDir m_dir;
    MemorySecretStore m_secrets;
    std::unique_ptr<TavrelApplication> m_app;
    QString m_password = u"correct horse battery"_s;
};

void TestAppAccount::initTestCase()
{
    QVERIFY2(m_server.isValid(), "the server fixture did not start");
}

void TestAppAccount::init()
{
    // Each test starts as a device nobody signed in on yet.
    m_app.reset();
    // A fresh store means no kept session, so the new app has nobody to restore and lands on
    // Login.
    m_secrets = MemorySecretStore();
    start(m_server.autoconfirmUrl());
    // QTRY_ polls while running the event loop, which gives the app's startup work time to finish.
    QTRY_COMPARE(m_app->gate().page(), StartupGateController::Page::Login);
}

void TestAppAccount::cleanup()
{
    m_app.reset();
}

void TestAppAccount::start(const QString &url)
{
    // The old app is destroyed before the new one opens the same database file.
    m_app.reset();
    const AppConfig config { .backendUrl = url,
        .backendKey = QString::fromLatin1(m_server.publishableKey()),
        .supportAddress = u"help@example.org"_s };
    m_app = std::make_unique<TavrelApplication>(
        config, m_dir.filePath(u"tavrel.sqlite"_s), Clock::system(), &m_secrets);
}

QString TestAppAccount::signUp(const QString &prefix)
{
    const QString email = TestServer::uniqueEmail(prefix);
    // A false result, meaning no session came back, gives an empty email, which the callers check.
    if (!waitForTask(m_app->backend()->authRepository().signUp(email, m_password)))
        return {};
    return email;
}

int TestAppAccount::rowsOnDevice()
{
    int rows = 0;
    // Adds up COUNT(*) over every table the app defines, so a leftover row in any table shows up.
    for (const TableSpec *table : Tables::all()) {
        const QString sql = u"SELECT COUNT(*) FROM "_s + table->name;
        rows += waitForTask(m_app->providers().database()->read(
            [sql](SqlConnection &c) { return c.select(sql).first().at(0).toInt(); }));
    }
    return rows;
}

void TestAppAccount::aSecondAccountFindsNothingOfTheFirst()
{
    QVERIFY(!signUp(u"first"_s).isEmpty());
    QTRY_COMPARE(m_app->gate().page(), StartupGateController::Page::Onboarding);
    waitForTask(m_app->providers().taskRepository()->createInBacklog({ .title = u"The first one's task"_s }));
    QVERIFY(rowsOnDevice() > 0);

    waitForTask(m_app->backend()->authRepository().signOut());

    // The local tables must already be empty when the sign-out task ends, checked before waiting
    // for the gate.
    QCOMPARE(rowsOnDevice(), 0);
    QTRY_COMPARE(m_app->gate().page(), StartupGateController::Page::Login);
    QVERIFY(!signUp(u"second"_s).isEmpty());
    QTRY_COMPARE(m_app->gate().page(), StartupGateController::Page::Onboarding);
    // Waits for the second account's backlog to finish loading; it must be empty even though the
    // first account's task was stored in the same file.
    const LiveValue<QList<Task>> *backlog = m_app->providers().taskLists().backlogTasksProvider();
    QTRY_VERIFY(backlog->value() && !backlog->isLoading());
    QVERIFY(backlog->value()->isEmpty());
}

void TestAppAccount::deletingTheAccountEndsItEverywhere()
{
    const QString email = signUp(u"leaving"_s);
    QVERIFY(!email.isEmpty());
    waitForTask(m_app->providers().taskRepository()->createInBacklog({ .title = u"Soon gone"_s }));
    // The controller works on the running app's providers, and its state ends as Deleted or
    // Failed.
    AccountDeletionController deletion;
    deletion.setProviders(&m_app->providers());

    deletion.start();

    // Deletion goes through the server, so the limit is 15 seconds instead of the QTRY default of
    // 5.
    QTRY_COMPARE_WITH_TIMEOUT(deletion.state(), State::Deleted, 15000);
    QCOMPARE(rowsOnDevice(), 0);
    QTRY_COMPARE(m_app->gate().page(), StartupGateController::Page::Login);
    // Signing in again must throw AuthError with the invalid_credentials code; returning normally
    // fails the test.
    try {
        waitForTask(m_app->backend()->authRepository().signIn(email, m_password));
        QFAIL("a deleted account must not sign in");
    } catch (const AuthError &error) {
        QCOMPARE(error.code(), u"invalid_credentials"_s);
    }
}

void TestAppAccount::aDeletionTheServerRefusesChangesNothing_data()
{
    // serverAway selects the failure case, and failure holds the exact text the controller must
    // show for it.
    QTest::addColumn<bool>("serverAway");
    QTest::addColumn<QString>("failure");

    // In German, the app's language on a system that speaks neither German nor English.
    QTest::newRow("session revoked")
        << false << u"Deine Anmeldung gilt nicht mehr. Melde dich neu an und versuch es erneut."_s;
    QTest::newRow("server away")
        << true
        << u"Keine Verbindung zum Server. Es wurde nichts gelöscht — versuch es später noch einmal."_s;
}

void TestAppAccount::aDeletionTheServerRefusesChangesNothing()
{
    QFETCH(bool, serverAway);
    QFETCH(QString, failure);
    QVERIFY(!signUp(u"staying"_s).isEmpty());
    waitForTask(m_app->providers().taskRepository()->createInBacklog({ .title = u"Still here"_s }));
    // The bearer is taken before anything changes, so the global logout below ends this very
    // session on the server.
    const QByteArray token = m_app->backend()->auth().bearer();
    if (serverAway) {
        // The same device and session, started against an address where nothing answers.
        start(u"http://127.0.0.1:9"_s);
        // The restarted app must still pick up the session kept in m_secrets, even though no
        // server answers.
        QTRY_VERIFY(m_app->backend()->auth().session());
    } else {
        // Global logout revokes the session on the server while the app still holds it locally;
        // 204 confirms the revocation.
        QCOMPARE(
            m_server.request("POST", m_server.autoconfirmUrl() + u"/auth/v1/logout?scope=global"_s, token)
                .status,
            204);
    }
    // Counted after the setup of either case, so the final comparison covers only what the
    // deletion attempt did.
    const int rowsBefore = rowsOnDevice();
    AccountDeletionController deletion;
    deletion.setProviders(&m_app->providers());

    deletion.start();

    // Both failures must end in Failed with the expected text, and leave the local rows and the
    // local session as they were.
    QTRY_COMPARE_WITH_TIMEOUT(deletion.state(), State::Failed, 15000);
    QCOMPARE(deletion.failureText(), failure);
    QCOMPARE(rowsOnDevice(), rowsBefore);
    QVERIFY(m_app->backend()->auth().session());
}

QTEST_MAIN(TestAppAccount)
#include "tst_app_account.moc"
