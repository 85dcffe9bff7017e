/*
 * Drives AuthClient directly against the fixture's servers, one test per way a user signs in or
 * loses a session. All clients share one HttpClient, one FixedClock and one MemorySecretStore.
 * init resets the clock to now and empties the store, so a session kept by one test does not reach
 * the next. Tests move the clock to make a session look close to its end while the server keeps
 * real time. autoconfirmUrl is the server that confirms sign-ups at once; url is the one that
 * sends a confirmation mail first.
 */
#include "fixed_clock.h"
#include "platform/http_client.h"
#include "platform/supabase/auth_client.h"
#include "platform/supabase/auth_error.h"
#include "platform/supabase/secret_store.h"
#include "test_server.h"
#include "wait_for.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

// The app's backend client against tavrel-server: every sign-in path as a user meets it.
class TestBackendAuth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void signUpSignsInAtOnceWhenTheServerConfirmsByItself();
    void signUpWaitsForTheLinkWhenTheServerAsksForIt();
    void aWrongPasswordSaysSo();
    void theKeptSessionServesTheNextStart();
    void theSessionIsRenewedBeforeItExpires();
    void aSessionEndedElsewhereSignsOutHere();
    void theAccountTakesANameAndSignsOutOthers();
    void providerSignInThroughTheReturningLink();

private:
    std::unique_ptr<AuthClient> clientFor(const QString &url);
    QString password() const { return u"correct horse battery"_s; }

    TestServer m_server;
    HttpClient m_http;
    // Starts at the real UTC time; tests move it forward to change the client's view of session
    // expiry.
    FixedClock m_clock { QDateTime::currentDateTimeUtc() };
    MemorySecretStore m_secrets;
};

void TestBackendAuth::initTestCase()
{
    QVERIFY2(m_server.isValid(), "the server fixture did not start");
}

void TestBackendAuth::init()
{
    m_clock.set(QDateTime::currentDateTimeUtc());
    // Sessions saved by the previous test's clients are dropped, so restoreSession only finds what
    // this test stored.
    m_secrets = {};
}

std::unique_ptr<AuthClient> TestBackendAuth::clientFor(const QString &url)
{
    // parse returns a variant, and anything other than a BackendConfig makes clientFor return
    // null.
    const auto config = BackendConfig::parse(url, QString::fromLatin1(m_server.publishableKey()));
    if (!std::holds_alternative<BackendConfig>(config))
        return nullptr;
    return std::make_unique<AuthClient>(std::get<BackendConfig>(config), m_http, m_secrets, m_clock);
}

void TestBackendAuth::signUpSignsInAtOnceWhenTheServerConfirmsByItself()
{
    const auto client = clientFor(m_server.autoconfirmUrl());
    QVERIFY(client);
    const QString email = TestServer::uniqueEmail(u"auto"_s);

    // true means the sign-up came back with a session.
    QVERIFY(waitForTask(client->signUp(email, password())));
    QCOMPARE(client->currentUser()->email, email);
    waitForTask(client->signOut());
    QVERIFY(!client->session());
    // A fresh password sign-in after sign-out must also set lastSignInAt.
    waitForTask(client->signInWithPassword(email, password()));

    QCOMPARE(client->currentUser()->email, email);
    QVERIFY(client->currentUser()->lastSignInAt.isValid());
}

void TestBackendAuth::signUpWaitsForTheLinkWhenTheServerAsksForIt()
{
    // This server asks for confirmation by mail before an account can sign in.
    const auto client = clientFor(m_server.url());
    const QString email = TestServer::uniqueEmail(u"confirm"_s);

    // false means the account was created but no session was opened before the link is followed.
    QVERIFY(!waitForTask(client->signUp(email, password())));
    QVERIFY(!client->session());
    try {
        waitForTask(client->signInWithPassword(email, password()));
        QFAIL("an unconfirmed account must not sign in");
    } catch (const AuthError &error) {
        QCOMPARE(error.code(), u"email_not_confirmed"_s);
    }
    // The confirmation mail is read from the outbox directory the fixture's server writes into.
    const QString link = m_server.lastLinkTo(email);
    QVERIFY(!link.isEmpty());

    // The confirmed link comes back to the app with a code for this device alone.
    const QUrl back(QString::fromUtf8(m_server.request("GET", link).header("Location")));
    // request does not follow redirects, so Location holds the app link with the code, which
    // signInWithReturnedLink exchanges for a session.
    waitForTask(client->signInWithReturnedLink(back));
    QCOMPARE(client->currentUser()->email, email);
    waitForTask(client->signOut());
    waitForTask(client->signInWithPassword(email, password()));
    QCOMPARE(client->currentUser()->email, email);
}

void TestBackendAuth::aWrongPasswordSaysSo()
{
    const auto client = clientFor(m_server.autoconfirmUrl());
    const QString email = TestServer::uniqueEmail(u"wrong"_s);
    QVERIFY(waitForTask(client->signUp(email, password())));
    waitForTask(client->signOut());

    // A known address and an unknown one must get the same message for a wrong password.
    for (const QString &who : { email, TestServer::uniqueEmail(u"nobody"_s) }) {
        try {
            waitForTask(client->signInWithPassword(who, u"not the password"_s));
            QFAIL("a wrong password must not sign in");
        } catch (const AuthError &error) {
            QCOMPARE(error.text(), u"Wrong email address or password."_s);
        }
    }
    QVERIFY(!client->session());
}

void TestBackendAuth::theKeptSessionServesTheNextStart()
{
    QString userId;
    {
        // The first client lives only inside this block, and its session stays in m_secrets after
        // the client is destroyed.
        const auto first = clientFor(m_server.autoconfirmUrl());
        QVERIFY(waitForTask(first->signUp(TestServer::uniqueEmail(u"kept"_s), password())));
        userId = first->currentUser()->id;
    }
    const auto next = clientFor(m_server.autoconfirmUrl());

    // The second client reads the kept session, and the server must still accept its bearer.
    waitForTask(next->restoreSession());

    QCOMPARE(next->currentUser()->id, userId);
    const HttpResult user
        = m_server.request("GET", m_server.autoconfirmUrl() + u"/auth/v1/user"_s, next->bearer());
    QCOMPARE(user.status, 200);
    QCOMPARE(user.object().value("id"_L1).toString(), userId);
}

void TestBackendAuth::theSessionIsRenewedBeforeItExpires()
{
    const auto client = clientFor(m_server.autoconfirmUrl());
    // A 20 ms check interval lets the refresh check notice the moved clock well within QTRY's
    // polling time.
    client->setRefreshCheckInterval(std::chrono::milliseconds(20));
    QVERIFY(waitForTask(client->signUp(TestServer::uniqueEmail(u"renew"_s), password())));
    const AuthSession before = *client->session();
    QSignalSpy changes(client.get(), &AuthClient::changed);

    // Within two minutes of the end, as the device sees it.
    m_clock.set(QDateTime::fromSecsSinceEpoch(before.expiresAt - 100));

    // expiresAt is in seconds since the epoch, so setting the clock 100 s before it puts the
    // session inside the two-minute window: an expiry of 10000 makes device time 9900. The server
    // keeps real time, so it still grants the refresh and a new refresh token comes back.
    QTRY_VERIFY(client->session()->refreshToken != before.refreshToken);
    // The first changed signal must report the refresh.
    QCOMPARE(changes.first().first().value<AuthClient::Event>(), AuthClient::Event::TokenRefreshed);
    QCOMPARE(m_server.request("GET", m_server.autoconfirmUrl() + u"/auth/v1/user"_s, client->bearer()).status,
        200);
}

void TestBackendAuth::aSessionEndedElsewhereSignsOutHere()
{
    const auto client = clientFor(m_server.autoconfirmUrl());
    client->setRefreshCheckInterval(std::chrono::milliseconds(20));
    QVERIFY(waitForTask(client->signUp(TestServer::uniqueEmail(u"ended"_s), password())));
    QSignalSpy lost(client.get(), &AuthClient::sessionLost);
    // Global logout ends every session of this user on the server without the client knowing.
    const HttpResult logout = m_server.request(
        "POST", m_server.autoconfirmUrl() + u"/auth/v1/logout?scope=global"_s, client->bearer());
    QCOMPARE(logout.status, 204);

    m_clock.set(QDateTime::fromSecsSinceEpoch(client->session()->expiresAt - 100));

    // Moving the clock near expiry makes the client try a refresh, which the server now refuses;
    // that must emit sessionLost once and clear the session.
    QTRY_COMPARE(lost.count(), 1);
    QVERIFY(!client->session());
}

void TestBackendAuth::theAccountTakesANameAndSignsOutOthers()
{
    const auto client = clientFor(m_server.autoconfirmUrl());
    const QString email = TestServer::uniqueEmail(u"named"_s);
    QVERIFY(waitForTask(client->signUp(email, password())));
    // The second device needs its own secret store, so its session does not overwrite the first
    // client's.
    MemorySecretStore otherDevice;
    const auto config = std::get<BackendConfig>(
        BackendConfig::parse(m_server.autoconfirmUrl(), QString::fromLatin1(m_server.publishableKey())));
    AuthClient other(config, m_http, otherDevice, m_clock);
    waitForTask(other.signInWithPassword(email, password()));

    // display_name is sent inside data, and displayName() must read it back from the updated user.
    waitForTask(client->updateUser({ { "data"_L1, QJsonObject { { "display_name"_L1, u"Ada"_s } } } }));
    waitForTask(client->signOutOtherDevices());

    QCOMPARE(client->currentUser()->displayName(), u"Ada"_s);
    const QString userUrl = m_server.autoconfirmUrl() + u"/auth/v1/user"_s;
    QCOMPARE(m_server.request("GET", userUrl, client->bearer()).status, 200);
    // The other device's refresh token must now be refused with 400, while the first client's
    // bearer still works.
    const HttpResult renewal = m_server.request("POST",
        m_server.autoconfirmUrl() + u"/auth/v1/token?grant_type=refresh_token"_s, {},
        QJsonDocument(QJsonObject { { "refresh_token"_L1, other.session()->refreshToken } }).toJson());
    QCOMPARE(renewal.status, 400);
}

void TestBackendAuth::providerSignInThroughTheReturningLink()
{
    const auto client = clientFor(m_server.url());
    // Yields the authorize URL the app would open in a browser.
    const QUrl authorize = waitForTask(client->startProviderSignIn(u"google"_s));

    // The browser's part: the provider's page, then back through the server's callback.
    const QByteArray providerPage = m_server.request("GET", authorize.toString()).header("Location");
    // The provider page is the Location of the authorize redirect, and its state query item is
    // passed to the server's callback.
    const QString state = QUrlQuery(QUrl(QString::fromUtf8(providerPage))).queryItemValue(u"state"_s);
    const QByteArray back
        = m_server.request("GET", m_server.url() + u"/auth/v1/callback?state="_s + state).header("Location");
    const QUrl link(u"tavrel://auth-callback?"_s + QUrl(QString::fromUtf8(back)).query());
    // On failure, the message shows the redirect target that the callback returned.
    QVERIFY2(QUrlQuery(link).hasQueryItem(u"code"_s), back.constData());

    waitForTask(client->signInWithReturnedLink(link));

    QCOMPARE(client->currentUser()->email, m_server.testProviderEmail());
    waitForTask(client->signOut());
    // A code works only once, so reusing the link must fail with LinkRefused and leave no session.
    try {
        waitForTask(client->signInWithReturnedLink(link));
        QFAIL("a used link must not sign in again");
    } catch (const AuthError &error) {
        QCOMPARE(error.kind(), AuthError::Kind::LinkRefused);
    }
    QVERIFY(!client->session());
}

QTEST_GUILESS_MAIN(TestBackendAuth)
#include "tst_backend_auth.moc"
