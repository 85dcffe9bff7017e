/*
 * Tests LoginController over a real AuthClient and AuthRepository, with a FakeTransport for the
 * network and a scripted URL opener in place of the browser. init() rebuilds the transport,
 * opener, client, repository and controller before each test. Tests script answers on the
 * transport, call submit, switchMode or a provider sign-in, and then inspect the requests sent,
 * the signals emitted and whether the client holds a session. The secret store and the database
 * are members built once, so they are not rebuilt between tests.
 */
#include "data/auth/auth_repository.h"
#include "data/local/app_database.h"
#include "fake_transport.h"
#include "features/auth/login_controller.h"
#include "fixed_clock.h"
#include "platform/supabase/auth_client.h"
#include "platform/supabase/secret_store.h"
#include "platform/url_opener.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

const QString signInRequest = u"POST /auth/v1/token?grant_type=password"_s;
const QString signUpRequest = u"POST /auth/v1/signup"_s;

// Records each URL it is asked to open and returns works. A test sets works to false to act as a
// device with no browser.
class ScriptedUrlOpener : public UrlOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return works;
    }
    QList<QUrl> opened;
    bool works = true;
};

// A session answer carrying access and refresh tokens, an expiry of 3600 seconds and a user id.
// Both sign-in and sign-up tests use it.
QJsonObject sessionJson()
{
    return { { "access_token"_L1, "a1"_L1 }, { "refresh_token"_L1, "r1"_L1 }, { "expires_in"_L1, 3600 },
        { "user"_L1, QJsonObject { { "id"_L1, "5b3c1f3e-0000-4000-8000-000000000001"_L1 } } } };
}

} // namespace

class TestLoginController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void sendsTheAddressTrimmedAndThePasswordAsTyped_data();
    void sendsTheAddressTrimmedAndThePasswordAsTyped();
    void oneActionAtATimeAndItsFailureInTheServersTerms();
    void aSignUpWaitingForItsLinkSaysSo();
    void aProviderSignInEndsWhenTheBrowserOpens_data();
    void aProviderSignInEndsWhenTheBrowserOpens();

private:
    // Members are built in declaration order, so m_dir exists before m_database takes a file path
    // inside it.
    FixedClock m_clock { QDateTime::fromString(u"2026-12-17T09:00:00Z"_s, Qt::ISODate) };
    std::unique_ptr<FakeTransport> m_network;
    MemorySecretStore m_secrets;
    QTemporaryDir m_dir;
    AppDatabase m_database { m_dir.filePath(u"tavrel.sqlite"_s) };
    ScriptedUrlOpener m_opener;
    std::unique_ptr<AuthClient> m_client;
    std::unique_ptr<AuthRepository> m_repository;
    std::unique_ptr<LoginController> m_controller;
};

// The controller points at the repository, the repository refers to the client, and the client
// refers to the network. Resetting in this order means nothing is left pointing at an object that
// is already gone.
void TestLoginController::init()
{
    m_controller.reset();
    m_repository.reset();
    m_client.reset();
    m_network = std::make_unique<FakeTransport>();
    // Assigning a default object clears the recorded URLs and sets works back to true.
    m_opener = {};
    // std::get throws std::bad_variant_access if parse returns its other alternative.
    const auto config = std::get<BackendConfig>(BackendConfig::parse(
        u"http://127.0.0.1:54321"_s, u"sb_publishable_abcdefghijklmnopqrstuvwxyz01234"_s));
    m_client = std::make_unique<AuthClient>(config, *m_network, m_secrets, m_clock);
    m_repository = std::make_unique<AuthRepository>(*m_client, m_opener, m_database);
    m_controller = std::make_unique<LoginController>();
    m_controller->setAuthRepository(m_repository.get());
}

void TestLoginController::sendsTheAddressTrimmedAndThePasswordAsTyped_data()
{
    QTest::addColumn<bool>("creatingAccount");
    QTest::addColumn<QString>("request");

    QTest::newRow("sign in") << false << signInRequest;
    QTest::newRow("create account") << true << signUpRequest;
}

// Leading and trailing spaces and the tab are trimmed from the address, but the password's spaces
// are sent as typed. For sign-up, switchMode is called first, and the mode is checked again at the
// end.
void TestLoginController::sendsTheAddressTrimmedAndThePasswordAsTyped()
{
    QFETCH(bool, creatingAccount);
    QFETCH(QString, request);
    m_network->answerJson(request, 200, sessionJson());
    if (creatingAccount)
        m_controller->switchMode();

    m_controller->submit(u"  ada@example.org \t"_s, u" pass word "_s);

    QTRY_VERIFY(m_client->session());
    QCOMPARE(m_network->sent(), QStringList { request });
    QCOMPARE(m_network->bodyOf(0).value("email"_L1), u"ada@example.org"_s);
    QCOMPARE(m_network->bodyOf(0).value("password"_L1), u" pass word "_s);
    QCOMPARE(m_controller->creatingAccount(), creatingAccount);
}

void TestLoginController::oneActionAtATimeAndItsFailureInTheServersTerms()
{
    QSignalSpy failed(m_controller.get(), &LoginController::failed);
    m_network->answer(
        signInRequest, 400, R"({"code":"invalid_credentials","message":"Invalid login credentials"})");
    // hold keeps the scripted 400 answer back until release(), so the controller stays busy while
    // the other calls are made.
    m_network->hold(signInRequest);

    m_controller->submit(u"ada@example.org"_s, u"wrong"_s);
    QVERIFY(m_controller->busy());
    // While busy, a second submit, a Google sign-in and a mode switch all have no effect. The test
    // checks this as one request, no opened URL and an unchanged mode.
    m_controller->submit(u"ada@example.org"_s, u"wrong again"_s);
    m_controller->continueWithGoogle();
    m_controller->switchMode();
    QCOMPARE(m_network->requests.size(), 1);
    QVERIFY(m_opener.opened.isEmpty());
    QVERIFY(!m_controller->creatingAccount());

    m_network->release();
    QTRY_VERIFY(!m_controller->busy());
    QCOMPARE(failed.count(), 1);
    // The invalid_credentials code is shown in the controller's own wording, and no session is
    // created.
    QCOMPARE(failed.first().first().toString(), u"Wrong email address or password."_s);
    QVERIFY(!m_client->session());
}

// The sign-up answer has user fields but no tokens. The test expects confirmationSent once, no
// failure and still no session.
void TestLoginController::aSignUpWaitingForItsLinkSaysSo()
{
    QSignalSpy sent(m_controller.get(), &LoginController::confirmationSent);
    QSignalSpy failed(m_controller.get(), &LoginController::failed);
    m_network->answerJson(signUpRequest, 200,
        QJsonObject {
            { "id"_L1, "5b3c1f3e-0000-4000-8000-000000000002"_L1 }, { "email"_L1, "bo@example.org"_L1 } });
    m_controller->switchMode();

    m_controller->submit(u"bo@example.org"_s, u"a long password"_s);

    QTRY_VERIFY(!m_controller->busy());
    QCOMPARE(sent.count(), 1);
    QCOMPARE(failed.count(), 0);
    QVERIFY(!m_client->session());
}

void TestLoginController::aProviderSignInEndsWhenTheBrowserOpens_data()
{
    QTest::addColumn<bool>("apple");
    QTest::addColumn<bool>("browserWorks");

    QTest::newRow("google") << false << true;
    QTest::newRow("apple") << true << true;
    QTest::newRow("no browser") << false << false;
}

// A provider sign-in opens exactly one URL whose provider query item names the provider. It sends
// no network request, and it counts as done, not busy, once the opener has returned.
void TestLoginController::aProviderSignInEndsWhenTheBrowserOpens()
{
    QFETCH(bool, apple);
    QFETCH(bool, browserWorks);
    m_opener.works = browserWorks;
    QSignalSpy failed(m_controller.get(), &LoginController::failed);

    // Both branches return void, so the conditional expression can serve as a statement.
    apple ? m_controller->continueWithApple() : m_controller->continueWithGoogle();

    QTRY_VERIFY(!m_controller->busy());
    QCOMPARE(m_opener.opened.size(), 1);
    QCOMPARE(
        QUrlQuery(m_opener.opened.first()).queryItemValue(u"provider"_s), apple ? u"apple"_s : u"google"_s);
    QVERIFY(m_network->requests.isEmpty());
    // Only when the opener returns false does the controller emit failed, with the browser
    // message.
    QCOMPARE(failed.count(), browserWorks ? 0 : 1);
    if (!browserWorks)
        QCOMPARE(failed.first().first().toString(), u"The browser could not be opened for the sign-in."_s);
}

QTEST_GUILESS_MAIN(TestLoginController)
#include "tst_login_controller.moc"
