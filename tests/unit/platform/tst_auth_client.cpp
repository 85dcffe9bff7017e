/*
 * Unit tests drive AuthClient against a FakeTransport that replays queued HTTP answers by request
 * line, a MemorySecretStore that keeps the session, and a FixedClock whose time the tests move by
 * hand. init builds a fresh transport, store and client before each test, so queued answers and
 * kept secrets never carry over between tests. The refresh check and retry delays are cut to
 * milliseconds, so background renewal runs inside QTRY waits and short qWait calls. The tests
 * cover configuration parsing, sign-in and sign-up, error wording, restoring a kept session,
 * renewal with its retries and refusals, sign-out, user updates, the provider flow with its code
 * verifier, and keeping tokens, passwords and the email out of the log.
 */
#include "fake_transport.h"
#include "fixed_clock.h"
#include "platform/supabase/auth_client.h"
#include "platform/supabase/auth_error.h"
#include "platform/supabase/secret_store.h"
#include "wait_for.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using Event = AuthClient::Event;
using Kind = AuthError::Kind;
// Registers Kind so it can serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Kind)

namespace {

// Request lines are method plus path and query; the fake transport keys queued answers on these
// exact strings, and tests count sends with them.
const QString signInRequest = u"POST /auth/v1/token?grant_type=password"_s;
const QString refreshRequest = u"POST /auth/v1/token?grant_type=refresh_token"_s;
// Must equal what config() yields for the loopback host, as the "loopback" row of
// parsesTheConfiguration checks, because the tests read and write the store under this key
// directly.
const QString sessionKey = u"sb-127-auth-token"_s;
// Every expiry in these tests is start in epoch seconds plus an offset, so how long a session has
// left depends only on how far the fixed clock has moved.
const QDateTime start = QDateTime::fromString(u"2026-12-17T09:00:00Z"_s, Qt::ISODate);

BackendConfig config()
{
    // std::get throws if parse returns a Problem, so a parsing regression fails every test that
    // builds a client, not just the parsing test.
    return std::get<BackendConfig>(BackendConfig::parse(
        u"http://127.0.0.1:54321"_s, u"sb_publishable_abcdefghijklmnopqrstuvwxyz01234"_s));
}

// expires_in stays 3600 while expires_at varies; renewsTheSessionBeforeItExpires passes only if
// renewal follows expires_at, because expires_in alone would leave a full hour in every case. The
// default refresh token "r1" is what the refresh body and log checks look for.
QJsonObject sessionJson(const QString &accessToken, qint64 expiresAt, const QString &refreshToken = u"r1"_s)
{
    return {
        { "access_token"_L1, accessToken },
        { "token_type"_L1, "bearer"_L1 },
        { "expires_in"_L1, 3600 },
        { "expires_at"_L1, expiresAt },
        { "refresh_token"_L1, refreshToken },
        { "user"_L1,
            QJsonObject { { "id"_L1, "5b3c1f3e-0000-4000-8000-000000000001"_L1 },
                { "email"_L1, "ada@example.org"_L1 },
                { "last_sign_in_at"_L1, "2026-12-17T08:59:00.123Z"_L1 } } },
    };
}

// One listener callback: the event and the session's access token, or an empty string when the
// callback got no session.
struct Recorded
{
    Event event;
    QString accessToken;
};

} // namespace

class TestAuthClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void parsesTheConfiguration_data();
    void parsesTheConfiguration();
    void signInKeepsTheSessionAndTellsListeners();
    void failuresReadAsTheUserShouldSeeThem_data();
    void failuresReadAsTheUserShouldSeeThem();
    void signUpSignsInOnlyWhenTheServerGivesASession();
    void restoresAKeptSession_data();
    void restoresAKeptSession();
    void aListenerBeforeTheRestoreHearsTheInitialSessionOnce();
    void renewsTheSessionBeforeItExpires();
    void aPassingFailureRetriesWithoutSigningOut();
    void aRefusedRenewalSignsOut();
    void aRenewalFromBeforeASignOutIsDropped();
    void signOut_data();
    void signOut();
    void updateUserKeepsTheNewRecord();
    void providerSignInTakesItsOwnLinkOnce();
    void refusesLinksItDidNotStart_data();
    void refusesLinksItDidNotStart();
    void noSecretReachesTheLog();

private:
    void signIn(const QString &accessToken = u"a1"_s, qint64 expiresAt = 0);
    std::unique_ptr<AuthClient> newClient();

    // Built at start, and init sets it back there because some tests advance it.
    FixedClock m_clock { start };
    // Held by pointer so init can replace it for each test; cleanup drops the client first, so no
    // client outlives the transport and store it was built over.
    std::unique_ptr<FakeTransport> m_network;
    std::unique_ptr<MemorySecretStore> m_secrets;
    std::unique_ptr<AuthClient> m_client;
    // Filled only by the tests that register a listener; init empties it.
    QList<Recorded> m_heard;
};

void TestAuthClient::init()
{
    m_clock.set(start);
    m_network = std::make_unique<FakeTransport>();
    m_secrets = std::make_unique<MemorySecretStore>();
    m_client = newClient();
    m_heard.clear();
}

void TestAuthClient::cleanup()
{
    m_client.reset();
}

std::unique_ptr<AuthClient> TestAuthClient::newClient()
{
    // The client is built over the fixture's transport, store and clock, so every request and
    // every read of the time in a test goes through objects the test controls.
    auto client = std::make_unique<AuthClient>(config(), *m_network, *m_secrets, m_clock);
    // A 5 ms check means a renewal that is due starts within a few milliseconds of the clock being
    // moved.
    client->setRefreshCheckInterval(5ms);
    // With retry delays of 5 and 40 ms, three retries finish well inside the default QTRY timeout.
    client->setRetryDelays(5ms, 40ms);
    return client;
}

void TestAuthClient::signIn(const QString &accessToken, qint64 expiresAt)
{
    // Zero means one hour after start; for example, signIn(u"b1"_s) stores a session that expires
    // at start + 3600 s, which is too far off to start a renewal during a test.
    const qint64 expiry = expiresAt ? expiresAt : start.toSecsSinceEpoch() + 3600;
    // Queues exactly one answer, so a second sign-in needs another answer queued by the caller.
    m_network->answerJson(signInRequest, 200, sessionJson(accessToken, expiry));
    waitForTask(m_client->signInWithPassword(u"ada@example.org"_s, u"pw"_s));
}

void TestAuthClient::parsesTheConfiguration_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("key");
    // Problem values are stored as int so that success can be written as -1.
    QTest::addColumn<int>("problem"); // -1: none
    QTest::addColumn<QString>("sessionKey");

    const QString key = u"sb_publishable_abcdefghijklmnopqrstuvwxyz01234"_s;
    QTest::newRow("loopback") << u"http://127.0.0.1:54321"_s << key << -1 << u"sb-127-auth-token"_s;
    // A trailing slash is accepted, and the session key takes the first label of the host, as in
    // "abcd" here.
    QTest::newRow("hosted, trailing slash")
        << u"https://abcd.supabase.co/"_s << key << -1 << u"sb-abcd-auth-token"_s;
    QTest::newRow("not an address") << u"127.0.0.1 54321"_s << key
                                    << int(BackendConfig::Problem::MalformedUrl) << QString();
    QTest::newRow("no scheme we speak")
        << u"ftp://example.org"_s << key << int(BackendConfig::Problem::MalformedUrl) << QString();
    // Any path after the host is refused, not only unknown schemes.
    QTest::newRow("a path") << u"https://example.org/rest"_s << key
                            << int(BackendConfig::Problem::MalformedUrl) << QString();
    // A well-formed key of the secret kind is refused as a malformed key, just like a key that is
    // too short.
    QTest::newRow("a secret key") << u"https://example.org"_s
                                  << u"sb_secret_abcdefghijklmnopqrstuvwxyz0123456789"_s
                                  << int(BackendConfig::Problem::MalformedKey) << QString();
    QTest::newRow("key too short") << u"https://example.org"_s << u"sb_publishable_abc"_s
                                   << int(BackendConfig::Problem::MalformedKey) << QString();
}

void TestAuthClient::parsesTheConfiguration()
{
    QFETCH(QString, url);
    QFETCH(QString, key);
    QFETCH(int, problem);
    QFETCH(QString, sessionKey);

    const auto parsed = BackendConfig::parse(url, key);

    if (problem >= 0) {
        // If parse unexpectedly succeeded, std::get throws here, and the row fails as well.
        QCOMPARE(int(std::get<BackendConfig::Problem>(parsed)), problem);
        return;
    }
    const BackendConfig &config = std::get<BackendConfig>(parsed);
    QCOMPARE(config.sessionKey(), sessionKey);
    // Joining the base with a path that starts with a slash must not double the slash; with the
    // "hosted, trailing slash" row, a careless join would give ".co//auth/v1/user".
    QVERIFY(!config.endpoint(u"/auth/v1/user"_s).toString().contains(u"//auth"_s));
}

void TestAuthClient::signInKeepsTheSessionAndTellsListeners()
{
    // Restoring from an empty store before listening shows that a listener added after the restore
    // still gets InitialSession at once, with no session.
    waitForTask(m_client->restoreSession());
    m_client->listen(this, [this](Event event, const std::optional<AuthSession> &session) {
        m_heard.append({ event, session ? session->accessToken : QString() });
    });

    signIn(u"a1"_s);

    // Exactly one request: the sign-in sends nothing before or after the token call.
    QCOMPARE(m_network->sent(), QStringList { signInRequest });
    QCOMPARE(m_network->bodyOf(0),
        (QJsonObject { { "email"_L1, "ada@example.org"_L1 }, { "password"_L1, "pw"_L1 } }));
    // The publishable key travels in the apikey header of the token request.
    QCOMPARE(m_network->headerOf(0, "apikey"), config().publishableKey.toUtf8());
    QCOMPARE(m_heard.size(), 2);
    QCOMPARE(m_heard.at(0).event, Event::InitialSession);
    QCOMPARE(m_heard.at(0).accessToken, QString());
    QCOMPARE(m_heard.at(1).event, Event::SignedIn);
    QCOMPARE(m_heard.at(1).accessToken, u"a1"_s);
    QCOMPARE(m_client->currentUser()->email, u"ada@example.org"_s);
    QCOMPARE(m_client->bearer(), "a1"_ba);
    // The stored session is the server's JSON, so the test can read access_token back out of it.
    const auto kept = waitForTask(m_secrets->read(sessionKey));
    QVERIFY(kept);
    QCOMPARE(QJsonDocument::fromJson(*kept).object().value("access_token"_L1), u"a1"_s);
}

void TestAuthClient::failuresReadAsTheUserShouldSeeThem_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    // Kind is registered above with Q_DECLARE_METATYPE, which this column needs.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("retryable");
    QTest::addColumn<QString>("text");

    // Newer bodies carry a string code and a message, and a known code maps to fixed wording.
    QTest::newRow("wrong password, newer body")
        << 400 << R"({"code":"invalid_credentials","message":"Invalid login credentials"})"_ba
        << Kind::Refused << false << u"Wrong email address or password."_s;
    // Older bodies carry a numeric code, with the string code in error_code and the message in
    // msg; the same known-code wording applies.
    QTest::newRow("older body")
        << 400 << R"({"code":400,"error_code":"email_not_confirmed","msg":"Email not confirmed"})"_ba
        << Kind::Refused << false
        << u"Please confirm your email address first: the link is in the mail we sent you."_s;
    // An unknown code keeps the server's message as it is.
    QTest::newRow("unknown code keeps the server's words")
        << 422 << R"({"code":"captcha_failed","message":"captcha verification process failed"})"_ba
        << Kind::Refused << false << u"captcha verification process failed"_s;
    // OAuth-style bodies give their text in error_description.
    QTest::newRow("OAuth-style body")
        << 400 << R"({"error":"invalid_grant","error_description":"Bad grant"})"_ba << Kind::Refused << false
        << u"Bad grant"_s;
    // A non-JSON 5xx body is still Refused, but it is retryable, and the text names the status.
    QTest::newRow("a gateway failure passes") << 502 << "<html>bad gateway</html>"_ba << Kind::Refused << true
                                              << u"The server refused the request (HTTP 502)."_s;
    // With no answer queued, the request is expected to read as Unreachable and retryable.
    QTest::newRow("no server") << 0 << QByteArray() << Kind::Unreachable << true
                               << u"No connection to the server."_s;
}

void TestAuthClient::failuresReadAsTheUserShouldSeeThem()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(Kind, kind);
    QFETCH(bool, retryable);
    QFETCH(QString, text);
    // Status 0 leaves the request unanswered on purpose.
    if (status)
        m_network->answer(signInRequest, status, body);

    try {
        waitForTask(m_client->signInWithPassword(u"ada@example.org"_s, u"wrong"_s));
        QFAIL("the sign-in should fail");
    } catch (const AuthError &error) {
        QCOMPARE(error.kind(), kind);
        QCOMPARE(error.isRetryable(), retryable);
        QCOMPARE(error.text(), text);
    }
    // A failed sign-in leaves no session and writes nothing to the store.
    QVERIFY(!m_client->session());
    QVERIFY(!m_secrets->contains(sessionKey));
}

void TestAuthClient::signUpSignsInOnlyWhenTheServerGivesASession()
{
    const QJsonObject bareUser { { "id"_L1, "5b3c1f3e-0000-4000-8000-000000000002"_L1 },
        { "email"_L1, "bo@example.org"_L1 }, { "confirmation_sent_at"_L1, "2026-12-17T09:00:00Z"_L1 } };
    // Two answers are queued for the same request line and used in order: first a user with no
    // tokens, then a full session.
    m_network->answerJson(u"POST /auth/v1/signup"_s, 200, bareUser);
    m_network->answerJson(
        u"POST /auth/v1/signup"_s, 200, sessionJson(u"a2"_s, start.toSecsSinceEpoch() + 3600));

    // A user without tokens means signing up succeeded but did not sign in, so the call returns
    // false and sets no session.
    QCOMPARE(waitForTask(m_client->signUp(u"bo@example.org"_s, u"a long password"_s)), false);
    QVERIFY(!m_client->session());
    QCOMPARE(waitForTask(m_client->signUp(u"bo@example.org"_s, u"a long password"_s)), true);
    QCOMPARE(m_client->session()->accessToken, u"a2"_s);
    // Request 0 is the first sign-up; the password is sent as given.
    QCOMPARE(m_network->bodyOf(0).value("password"_L1), u"a long password"_s);
}

void TestAuthClient::restoresAKeptSession_data()
{
    QTest::addColumn<QByteArray>("kept");
    // The exact list of requests expected during the restore; an empty list means the restore must
    // send nothing.
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("accessToken"); // empty: signed out

    // In these rows, 3000 s left counts as fresh and 60 s left as about to expire, which is
    // consistent with renewsTheSessionBeforeItExpires, where 600 s is not yet due and 100 s is.
    const qint64 now = start.toSecsSinceEpoch();
    const auto json = [](const QJsonObject &object) { return QJsonDocument(object).toJson(); };
    QTest::newRow("fresh: used as it is")
        << json(sessionJson(u"kept"_s, now + 3000)) << QStringList() << u"kept"_s;
    QTest::newRow("about to expire: renewed first")
        << json(sessionJson(u"kept"_s, now + 60)) << QStringList { refreshRequest } << u"renewed"_s;
    QTest::newRow("unreadable: dropped") << "{not json"_ba << QStringList() << QString();
    QTest::newRow("nothing kept") << QByteArray() << QStringList() << QString();
}

void TestAuthClient::restoresAKeptSession()
{
    QFETCH(QByteArray, kept);
    QFETCH(QStringList, requests);
    QFETCH(QString, accessToken);
    // An empty value means nothing is written, so the store has no entry at all.
    if (!kept.isEmpty())
        waitForTask(m_secrets->write(sessionKey, kept));
    // The refresh answer is queued in every row, but the check on sent() makes sure it is used
    // only in the row that expects a renewal.
    m_network->answerJson(
        refreshRequest, 200, sessionJson(u"renewed"_s, start.toSecsSinceEpoch() + 3600, u"r2"_s));

    waitForTask(m_client->restoreSession());

    QCOMPARE(m_network->sent(), requests);
    QCOMPARE(m_client->session() ? m_client->session()->accessToken : QString(), accessToken);
    // A key stays in the store exactly when a session survives the restore.
    QCOMPARE(m_secrets->contains(sessionKey), !accessToken.isEmpty());
}

void TestAuthClient::aListenerBeforeTheRestoreHearsTheInitialSessionOnce()
{
    // A session with 3000 s left is kept, so the restore uses it without a request.
    waitForTask(m_secrets->write(
        sessionKey, QJsonDocument(sessionJson(u"kept"_s, start.toSecsSinceEpoch() + 3000)).toJson()));
    m_client->listen(this, [this](Event event, const std::optional<AuthSession> &session) {
        m_heard.append({ event, session ? session->accessToken : QString() });
    });
    // Registering a listener before the restore fires nothing at once.
    QVERIFY(m_heard.isEmpty());

    waitForTask(m_client->restoreSession());
    m_network->answer(u"POST /auth/v1/logout?scope=local"_s, 204);
    waitForTask(m_client->signOut());

    // Exactly two events: one InitialSession from the restore, then the sign-out, so the early
    // listener is not told about the initial session twice.
    QCOMPARE(m_heard.size(), 2);
    QCOMPARE(m_heard.at(0).event, Event::InitialSession);
    QCOMPARE(m_heard.at(0).accessToken, u"kept"_s);
    QCOMPARE(m_heard.at(1).event, Event::SignedOut);
}

void TestAuthClient::renewsTheSessionBeforeItExpires()
{
    // Signs in with 600 s left.
    signIn(u"a1"_s, start.toSecsSinceEpoch() + 600);
    m_network->answerJson(
        refreshRequest, 200, sessionJson(u"a2"_s, start.toSecsSinceEpoch() + 4200, u"r2"_s));
    // The spy starts after the sign-in, so its first entry is the renewal and not SignedIn.
    QSignalSpy changes(m_client.get(), &AuthClient::changed);

    // About six 5 ms checks pass with 600 s left and send no refresh.
    QTest::qWait(30);
    QCOMPARE(m_network->sent().count(refreshRequest), 0); // ten minutes left: not yet
    // 500 000 ms is 500 s, so 600 - 500 leaves 100 s, which is close enough that the next check
    // renews.
    m_clock.advanceMs(500'000); // 100 s left
    QTRY_COMPARE(m_client->session()->accessToken, u"a2"_s);

    // Request 0 is the sign-in; the refresh sends only the old refresh token.
    QCOMPARE(m_network->bodyOf(1), (QJsonObject { { "refresh_token"_L1, "r1"_L1 } }));
    QCOMPARE(changes.first().first().value<Event>(), Event::TokenRefreshed);
    QCOMPARE(
        QJsonDocument::fromJson(*waitForTask(m_secrets->read(sessionKey))).object().value("refresh_token"_L1),
        u"r2"_s);
}

void TestAuthClient::aPassingFailureRetriesWithoutSigningOut()
{
    // With 60 s left, renewal is due at the first check.
    signIn(u"a1"_s, start.toSecsSinceEpoch() + 60);
    QSignalSpy lost(m_client.get(), &AuthClient::sessionLost);
    // Answers for one request line are used in order: unreachable, 503, timed out, then success.
    // The first three count as passing failures.
    m_network->unreachable(refreshRequest);
    m_network->answer(refreshRequest, 503, "{}");
    m_network->failWith(refreshRequest, HttpResponse::Outcome::TimedOut);
    m_network->answerJson(
        refreshRequest, 200, sessionJson(u"a2"_s, start.toSecsSinceEpoch() + 3600, u"r2"_s));

    QTRY_COMPARE(m_client->session()->accessToken, u"a2"_s);

    // Four refresh requests: three failures each retried, then the success.
    QCOMPARE(m_network->sent().count(refreshRequest), 4);
    QCOMPARE(lost.count(), 0);
}

void TestAuthClient::aRefusedRenewalSignsOut()
{
    signIn(u"a1"_s, start.toSecsSinceEpoch() + 60);
    QSignalSpy lost(m_client.get(), &AuthClient::sessionLost);
    QSignalSpy changes(m_client.get(), &AuthClient::changed);
    // A 400 with refresh_token_not_found is a refusal, not a passing failure.
    m_network->answer(refreshRequest, 400,
        R"({"code":"refresh_token_not_found","message":"Invalid Refresh Token: Refresh Token Not Found"})");

    QTRY_COMPARE(lost.count(), 1);

    QVERIFY(!m_client->session());
    // The last change is SignedOut, which follows the sessionLost signal.
    QCOMPARE(changes.last().first().value<Event>(), Event::SignedOut);
    QVERIFY(!m_secrets->contains(sessionKey));
    // Several check intervals pass, and no further refresh is sent after the refusal.
    QTest::qWait(30);
    QCOMPARE(m_network->sent().count(refreshRequest), 1);
}

void TestAuthClient::aRenewalFromBeforeASignOutIsDropped()
{
    signIn(u"a1"_s, start.toSecsSinceEpoch() + 60);
    m_network->answerJson(
        refreshRequest, 200, sessionJson(u"stale"_s, start.toSecsSinceEpoch() + 3600, u"r2"_s));
    m_network->answer(u"POST /auth/v1/logout?scope=local"_s, 204);
    // The refresh answer is held back, so the renewal that starts for a1 stays in flight across
    // the sign-out and the new sign-in.
    m_network->hold(refreshRequest);
    // Waits until the renewal has really been sent before signing out, so its answer truly arrives
    // late.
    QTRY_COMPARE(m_network->sent().count(refreshRequest), 1);

    waitForTask(m_client->signOut());
    signIn(u"b1"_s);
    // The released answer carries "stale"; it must neither replace b1 nor overwrite the stored
    // session.
    m_network->release();
    QTest::qWait(30);

    QCOMPARE(m_client->session()->accessToken, u"b1"_s);
    QCOMPARE(
        QJsonDocument::fromJson(*waitForTask(m_secrets->read(sessionKey))).object().value("access_token"_L1),
        u"b1"_s);
}

void TestAuthClient::signOut_data()
{
    // Status 0 queues no answer, so the logout finds no server.
    QTest::addColumn<int>("status"); // 0: no server
    QTest::addColumn<bool>("signedOut");

    // 204, 403 and 404 all end the session locally; 403 and 404 mean the server had already lost
    // it.
    QTest::newRow("done") << 204 << true;
    QTest::newRow("session already gone") << 403 << true;
    QTest::newRow("user already gone") << 404 << true;
    QTest::newRow("no server: still signed in") << 0 << false;
    QTest::newRow("server failure: still signed in") << 500 << false;
}

void TestAuthClient::signOut()
{
    QFETCH(int, status);
    QFETCH(bool, signedOut);
    signIn(u"a1"_s);
    if (status)
        m_network->answer(u"POST /auth/v1/logout?scope=local"_s, status, "{}");

    // A failed sign-out throws AuthError, keeps the session, and keeps the stored copy.
    bool failed = false;
    try {
        waitForTask(m_client->signOut());
    } catch (const AuthError &) {
        failed = true;
    }

    QCOMPARE(failed, !signedOut);
    QCOMPARE(m_client->session().has_value(), !signedOut);
    QCOMPARE(m_secrets->contains(sessionKey), !signedOut);
    // In every row, including no server, request 1 is the logout and carries the bearer of the
    // session being ended.
    QCOMPARE(m_network->headerOf(1, "Authorization"), "Bearer a1"_ba);
}

void TestAuthClient::updateUserKeepsTheNewRecord()
{
    signIn(u"a1"_s);
    // The spy starts after the sign-in, so its first entry comes from the update.
    QSignalSpy changes(m_client.get(), &AuthClient::changed);
    // The server returns display_name with spaces around it, and the test expects displayName() to
    // give it trimmed.
    m_network->answerJson(u"PUT /auth/v1/user"_s, 200,
        QJsonObject { { "id"_L1, "5b3c1f3e-0000-4000-8000-000000000001"_L1 },
            { "email"_L1, "ada@example.org"_L1 }, { "new_email"_L1, "ada@example.net"_L1 },
            { "user_metadata"_L1, QJsonObject { { "display_name"_L1, " Ada "_L1 } } } });

    waitForTask(m_client->updateUser({ { "data"_L1, QJsonObject { { "display_name"_L1, "Ada"_L1 } } } }));

    // The body goes out as given; request 0 was the sign-in.
    QCOMPARE(m_network->bodyOf(1),
        (QJsonObject { { "data"_L1, QJsonObject { { "display_name"_L1, "Ada"_L1 } } } }));
    QCOMPARE(m_client->currentUser()->displayName(), u"Ada"_s);
    QCOMPARE(m_client->currentUser()->newEmail, u"ada@example.net"_s);
    // Updating the user leaves the tokens as they were.
    QCOMPARE(m_client->session()->accessToken, u"a1"_s);
    QCOMPARE(changes.first().first().value<Event>(), Event::UserUpdated);
    const auto kept = QJsonDocument::fromJson(*waitForTask(m_secrets->read(sessionKey))).object();
    // The stored session carries the new user record, including new_email.
    QCOMPARE(kept.value("user"_L1).toObject().value("new_email"_L1), u"ada@example.net"_s);
}

void TestAuthClient::providerSignInTakesItsOwnLinkOnce()
{
    const QUrl address = waitForTask(m_client->startProviderSignIn(u"google"_s));
    const QUrlQuery query(address);
    QCOMPARE(address.path(), u"/auth/v1/authorize"_s);
    QCOMPARE(query.queryItemValue(u"provider"_s), u"google"_s);
    QCOMPARE(query.queryItemValue(u"code_challenge_method"_s), u"s256"_s);
    // The verifier is kept in the store under the session key plus "-code-verifier", so the
    // returned link can be exchanged later.
    const QByteArray verifier = *waitForTask(m_secrets->read(sessionKey + u"-code-verifier"_s));
    QCOMPARE(verifier.size(), 112);
    // The challenge must be the SHA-256 of the verifier in unpadded base64url, matching the s256
    // method named in the link.
    const QByteArray challenge
        = QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
              .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    QCOMPARE(query.queryItemValue(u"code_challenge"_s).toLatin1(), challenge);
    m_network->answerJson(
        u"POST /auth/v1/token?grant_type=pkce"_s, 200, sessionJson(u"a1"_s, start.toSecsSinceEpoch() + 3600));
    // Only the code in the query is used for the exchange.
    const QUrl link(u"tavrel://auth-callback?code=c0de"_s);

    waitForTask(m_client->signInWithReturnedLink(link));

    // Request 0 is the exchange, which sends the code together with the kept verifier.
    QCOMPARE(m_network->bodyOf(0),
        (QJsonObject {
            { "auth_code"_L1, "c0de"_L1 }, { "code_verifier"_L1, QString::fromLatin1(verifier) } }));
    QCOMPARE(m_client->session()->accessToken, u"a1"_s);
    // The same link is refused a second time without reaching the server, so request count stays
    // at 1.
    QVERIFY_THROWS_EXCEPTION(AuthError, waitForTask(m_client->signInWithReturnedLink(link)));
    QCOMPARE(m_network->requests.size(), 1);
}

void TestAuthClient::refusesLinksItDidNotStart_data()
{
    // Whether a provider sign-in was started first, which stores a verifier.
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("link");
    // An empty value means the link is refused without any request.
    QTest::addColumn<QByteArray>("serverAnswer"); // to the exchange, when it is asked
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");

    const QString refused = u"This sign-in link is not valid or was used before. Start the sign-in again."_s;
    // With no stored verifier, the link is refused locally.
    QTest::newRow("never started here")
        << false << u"tavrel://auth-callback?code=c0de"_s << QByteArray() << Kind::LinkRefused << refused;
    // A started flow whose link has no code is also refused locally.
    QTest::newRow("no code") << true << u"tavrel://auth-callback"_s << QByteArray() << Kind::LinkRefused
                             << refused;
    // The server's bad_code_verifier answer is reported with the same LinkRefused text.
    QTest::newRow("a code of another flow")
        << true << u"tavrel://auth-callback?code=other"_s
        << R"({"code":"bad_code_verifier","message":"code challenge does not match previously saved code verifier"})"_ba
        << Kind::LinkRefused << refused;
    // An error in the link itself is Refused, not LinkRefused; the decoded error_description
    // becomes the text, and no exchange is sent.
    QTest::newRow("the provider said no")
        << true
        << u"tavrel://auth-callback?error=access_denied&error_code=provider_denied&error_description=User%20cancelled"_s
        << QByteArray() << Kind::Refused << u"User cancelled"_s;
}

void TestAuthClient::refusesLinksItDidNotStart()
{
    QFETCH(bool, started);
    QFETCH(QString, link);
    QFETCH(QByteArray, serverAnswer);
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    if (started)
        waitForTask(m_client->startProviderSignIn(u"apple"_s));
    if (!serverAnswer.isEmpty())
        m_network->answer(u"POST /auth/v1/token?grant_type=pkce"_s, 400, serverAnswer);

    try {
        waitForTask(m_client->signInWithReturnedLink(QUrl(link)));
        QFAIL("the link should be refused");
    } catch (const AuthError &error) {
        QCOMPARE(error.kind(), kind);
        QCOMPARE(error.text(), text);
    }
    QVERIFY(!m_client->session());
    // No request when the link is refused locally, and one when the server was asked.
    QCOMPARE(m_network->requests.size(), serverAnswer.isEmpty() ? 0 : 1);
}

void TestAuthClient::noSecretReachesTheLog()
{
    QStringList logged;
    // The handler must be a captureless lambda to convert to QtMessageHandler, so it reaches the
    // list through a static pointer.
    static QStringList *sink = nullptr;
    sink = &logged;
    // Turns on every category under the client's prefix, debug included, so as much as possible is
    // logged.
    QLoggingCategory::setFilterRules(u"tavrel.*=true"_s);
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { sink->append(text); });
    // The guard puts back the handler and the rules even when a check below returns early.
    const auto restore = qScopeGuard([previous] {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
    });
    // With 60 s left, the renewal runs at once and is refused by the next queued answer, which
    // signs out.
    signIn(u"access-secret"_s, start.toSecsSinceEpoch() + 60);
    m_network->answer(refreshRequest, 400, R"({"code":"session_not_found","message":"Session not found"})");
    m_network->answer(
        signInRequest, 400, R"({"code":"invalid_credentials","message":"Invalid login credentials"})");
    QTRY_VERIFY(!m_client->session());
    QVERIFY_THROWS_EXCEPTION(
        AuthError, waitForTask(m_client->signInWithPassword(u"ada@example.org"_s, u"password-secret"_s)));

    // An empty log would let the loop below pass without checking anything.
    QVERIFY(!logged.isEmpty());
    for (const QString &line : std::as_const(logged)) {
        // The access token, the password, the default refresh token from sessionJson, and the
        // email must not appear in any log line.
        for (const QString &secret :
            { u"access-secret"_s, u"password-secret"_s, u"r1"_s, u"ada@example.org"_s })
            QVERIFY2(!line.contains(secret), qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(TestAuthClient)
#include "tst_auth_client.moc"
