/*
 * Drives RealtimeClient and its channels against a running tavrel-server. Changes are made over
 * the REST API and counted as changed signals. The shared TestServer serves most tests, while
 * tests that stop, freeze or reconfigure a server start their own ServerProcess. Sessions come
 * from AuthClient, which depends on the test's FixedClock and MemorySecretStore; init resets both
 * before each test. Timing helpers compare exact totals so that extra or missing events both fail.
 */
#include "fixed_clock.h"
#include "platform/http_client.h"
#include "platform/supabase/auth_client.h"
#include "platform/supabase/realtime_client.h"
#include "platform/supabase/secret_store.h"
#include "server_process.h"
#include "test_rows.h"
#include "test_server.h"
#include "wait_for.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <signal.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using State = RealtimeChannel::State;

// The app's realtime client against tavrel-server: channels hear the user's changes, follow the
// session's token and survive a server that goes away.
class TestRealtimeClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fails the whole run at once if the shared server fixture is not running.
    void initTestCase();
    void init();

    void aChannelHearsTheUsersChangesAndNoOneElses();
    void leavingStopsTheChannelAndFreesItsName();
    void aRefusedJoinSaysWhyAndIsNotRetriedAtOnce_data();
    void aRefusedJoinSaysWhyAndIsNotRetriedAtOnce();
    void theChannelHearsWhatTheSessionMayRead();
    void aRefreshedTokenKeepsTheChannelAlive();
    void aServerThatGoesAwayIsRejoinedWhenItIsBack();
    void anUnansweredHeartbeatEndsTheConnection();
    void aConnectionThatNeverOpensIsGivenUp();
    void destroyingTheClientWhileItConnectsIsSafe();

private:
    // std::get throws if parse returns its other alternative, so a bad URL or key ends the test.
    BackendConfig configFor(const QString &url) const;
    // An auth client whose (empty) kept session was read, so it reports every change.
    std::unique_ptr<AuthClient> authFor(const QString &url);
    // A 500 ms heartbeat and reconnect delays of 50–400 ms keep the disconnect and rejoin tests
    // within seconds.
    std::unique_ptr<RealtimeClient> realtimeFor(const QString &url, AuthClient &auth) const;
    // A server of our own on the fixture's database, for what the shared ones must not suffer.
    std::unique_ptr<ServerProcess> startServer(QHash<QString, QString> settings = {});
    // Upserts one task row for userId using the given bearer and returns the HTTP status. The
    // tests expect 201.
    int insertTask(const QString &url, const QString &userId, const QByteArray &token);
    static QString ownRows(const QString &userId) { return u"user_id=eq."_s + userId; }
    // The spy counts are compared with totals: a change may arrive while a request is under way.
    static bool heard(const QSignalSpy &changes, int total, int timeoutMs = 5000)
    {
        // Waits until the count reaches total, then requires it to be exactly total, so one change
        // too many also fails.
        return QTest::qWaitFor([&] { return changes.count() >= total; }, timeoutMs)
            && changes.count() == total;
    }
    static bool stillHeard(const QSignalSpy &changes, int total)
    {
        // By then a change sent to the channel would have arrived.
        QTest::qWait(1000);
        return changes.count() == total;
    }
    QString password() const { return u"correct horse"_s; }

    TestServer m_server;
    HttpClient m_http;
    // A clock that the tests set by hand. AuthClient reads it to decide when a token needs
    // renewing.
    FixedClock m_clock { QDateTime::currentDateTimeUtc() };
    MemorySecretStore m_secrets;
};

void TestRealtimeClient::initTestCase()
{
    QVERIFY2(m_server.isValid(), "the server fixture did not start");
}

void TestRealtimeClient::init()
{
    // Far from any token's end, so nothing is renewed unless a test asks for it.
    m_clock.set(QDateTime::currentDateTimeUtc().addSecs(-3600));
    // A fresh store, so no session from an earlier test is restored.
    m_secrets = {};
}

BackendConfig TestRealtimeClient::configFor(const QString &url) const
{
    return std::get<BackendConfig>(BackendConfig::parse(url, QString::fromLatin1(m_server.publishableKey())));
}

std::unique_ptr<AuthClient> TestRealtimeClient::authFor(const QString &url)
{
    auto auth = std::make_unique<AuthClient>(configFor(url), m_http, m_secrets, m_clock);
    waitForTask(auth->restoreSession());
    return auth;
}

std::unique_ptr<RealtimeClient> TestRealtimeClient::realtimeFor(const QString &url, AuthClient &auth) const
{
    auto client = std::make_unique<RealtimeClient>(configFor(url), auth);
    client->setHeartbeatInterval(500ms);
    client->setReconnectDelays(50ms, 400ms);
    return client;
}

std::unique_ptr<ServerProcess> TestRealtimeClient::startServer(QHash<QString, QString> settings)
{
    // Returns null with a warning if the process fails to start. Callers check the pointer with
    // QVERIFY.
    auto process = std::make_unique<ServerProcess>(std::move(settings));
    QString error;
    if (!process->start(&error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    return process;
}

int TestRealtimeClient::insertTask(const QString &url, const QString &userId, const QByteArray &token)
{
    return m_server
        .request("POST", url + u"/rest/v1/tasks?on_conflict=id"_s, token,
            jsonBytes(QJsonArray { rowFor(u"tasks"_s, userId, {}) }),
            { { "Prefer", "resolution=merge-duplicates" }, { "Content-Profile", "public" } })
        .status;
}

void TestRealtimeClient::aChannelHearsTheUsersChangesAndNoOneElses()
{
    const QString url = m_server.autoconfirmUrl();
    const auto auth = authFor(url);
    QVERIFY(waitForTask(auth->signUp(TestServer::uniqueEmail(u"feed"_s), password())));
    const QString userId = auth->currentUser()->id;
    const TestSession other = m_server.signUp(u"other"_s);
    const auto realtime = realtimeFor(url, *auth);

    // The filter limits the channel to rows whose user_id is this user's.
    RealtimeChannel *channel = realtime->channel(u"tasks-sync-"_s + userId, u"tasks"_s, ownRows(userId));
    QSignalSpy changes(channel, &RealtimeChannel::changed);
    QTRY_COMPARE(channel->state(), State::Joined);
    QVERIFY(realtime->isConnected());

    QCOMPARE(insertTask(url, userId, auth->bearer()), 201);
    QVERIFY(heard(changes, 1));
    // The other user's row, written with their own token, must not reach this channel. The next
    // own insert lets heard() confirm the total is exactly 2.
    QCOMPARE(insertTask(url, other.userId, other.accessToken), 201);
    QCOMPARE(insertTask(url, userId, auth->bearer()), 201);
    QVERIFY(heard(changes, 2));
    QVERIFY(stillHeard(changes, 2));
}

void TestRealtimeClient::leavingStopsTheChannelAndFreesItsName()
{
    const QString url = m_server.autoconfirmUrl();
    const auto auth = authFor(url);
    QVERIFY(waitForTask(auth->signUp(TestServer::uniqueEmail(u"leave"_s), password())));
    const QString userId = auth->currentUser()->id;
    const auto realtime = realtimeFor(url, *auth);
    QSignalSpy connection(realtime.get(), &RealtimeClient::connectedChanged);
    RealtimeChannel *first = realtime->channel(u"tasks"_s, u"tasks"_s, ownRows(userId));
    QTRY_COMPARE(first->state(), State::Joined);
    QSignalSpy firstChanges(first, &RealtimeChannel::changed);

    // After leave, a channel of the same name can be asked for at once and is a new object.
    first->leave();
    // The name is free at once; the server's closing of the old channel is not this one's end.
    RealtimeChannel *second = realtime->channel(u"tasks"_s, u"tasks"_s, ownRows(userId));
    QVERIFY(second != first);
    QSignalSpy secondStates(second, &RealtimeChannel::stateChanged);
    QSignalSpy secondChanges(second, &RealtimeChannel::changed);
    QTRY_COMPARE(second->state(), State::Joined);
    QCOMPARE(insertTask(url, userId, auth->bearer()), 201);
    QVERIFY(heard(secondChanges, 1));

    QCOMPARE(first->state(), State::Closed);
    QCOMPARE(firstChanges.count(), 0);
    // The old channel's close must not show up as an error on the new channel with the same name.
    for (const QList<QVariant> &state : std::as_const(secondStates))
        QVERIFY(state.first().value<State>() != State::Errored);

    // Without channels the socket has no reason to stay open.
    delete second;
    QTRY_COMPARE(connection.count(), 2);
    QCOMPARE(connection.last().first().toBool(), false);
    // Gives a reconnect time to happen, since the delays are 50–400 ms. The count must stay at 2.
    QTest::qWait(300);
    QVERIFY(!realtime->isConnected());
    QCOMPARE(connection.count(), 2);
}

void TestRealtimeClient::aRefusedJoinSaysWhyAndIsNotRetriedAtOnce_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("filter");
    QTest::newRow("unknown table") << u"users"_s << QString();
    // The table exists but the filter names a column it lacks, so the join is refused.
    QTest::newRow("unknown filter column") << u"tasks"_s << u"owner=eq.1"_s;
}

void TestRealtimeClient::aRefusedJoinSaysWhyAndIsNotRetriedAtOnce()
{
    QFETCH(QString, table);
    QFETCH(QString, filter);
    const auto auth = authFor(m_server.autoconfirmUrl());
    const auto realtime = realtimeFor(m_server.autoconfirmUrl(), *auth);

    RealtimeChannel *channel = realtime->channel(u"refused"_s, table, filter);
    QSignalSpy states(channel, &RealtimeChannel::stateChanged);
    QTRY_COMPARE(channel->state(), State::Errored);
    QVERIFY2(channel->errorReason().startsWith(u"Unable to subscribe"_s), qPrintable(channel->errorReason()));

    // 500 ms is longer than the largest reconnect delay, so an immediate retry would add further
    // state changes.
    QTest::qWait(500);
    QCOMPARE(states.count(), 1);
    // A refused join errors only that channel. The socket stays open.
    QVERIFY(realtime->isConnected());
}

void TestRealtimeClient::theChannelHearsWhatTheSessionMayRead()
{
    const QString url = m_server.autoconfirmUrl();
    const TestSession user = m_server.signUp(u"session"_s);
    const auto auth = authFor(url);
    const auto realtime = realtimeFor(url, *auth);
    // Joined before anyone signs in, as the key's anonymous role.
    RealtimeChannel *channel = realtime->channel(u"tasks"_s, u"tasks"_s, ownRows(user.userId));
    QSignalSpy changes(channel, &RealtimeChannel::changed);
    QTRY_COMPARE(channel->state(), State::Joined);
    QCOMPARE(insertTask(url, user.userId, user.accessToken), 201);
    // Before sign-in the channel is joined with the key's anonymous role, which does not see the
    // user's rows.
    QVERIFY(stillHeard(changes, 0));

    // The channel moves to the new session's token without rejoining, and then hears the user's
    // rows.
    waitForTask(auth->signInWithPassword(user.email, password()));
    QCOMPARE(insertTask(url, user.userId, user.accessToken), 201);
    QVERIFY(heard(changes, 1));

    // Signed out, the channel falls back to the key and hears nothing of the user's any more.
    waitForTask(auth->dropSession());
    QCOMPARE(insertTask(url, user.userId, user.accessToken), 201);
    QVERIFY(stillHeard(changes, 1));
    // Signing out changes what the channel hears, but it stays joined.
    QCOMPARE(channel->state(), State::Joined);

    waitForTask(auth->signInWithPassword(user.email, password()));
    QCOMPARE(insertTask(url, user.userId, user.accessToken), 201);
    QVERIFY(heard(changes, 2));
}

void TestRealtimeClient::aRefreshedTokenKeepsTheChannelAlive()
{
    // Tokens that end soon: the server stops serving a channel whose token has ended.
    constexpr int tokenLife = 12;
    // A server of our own whose tokens expire after 12 s.
    const auto server = startServer({ { u"TAVREL_AUTH_JWT_EXPIRY"_s, QString::number(tokenLife) } });
    QVERIFY(server);
    const TestSession user = m_server.signUp(u"refresh"_s);
    const auto auth = authFor(server->url());
    // Checking for renewal every 20 ms lets the clock change below take effect almost at once.
    auth->setRefreshCheckInterval(20ms);
    waitForTask(auth->signInWithPassword(user.email, password()));
    const AuthSession first = *auth->session();
    const auto realtime = realtimeFor(server->url(), *auth);
    QSignalSpy connection(realtime.get(), &RealtimeClient::connectedChanged);
    RealtimeChannel *channel = realtime->channel(u"tasks"_s, u"tasks"_s, ownRows(user.userId));
    QSignalSpy changes(channel, &RealtimeChannel::changed);
    QTRY_COMPARE(channel->state(), State::Joined);

    // Renewed well before the first token ends, so the renewed one outlives it by seconds.
    QTest::qWait(4000);
    // Setting the clock to 100 s before the first token's expiry makes AuthClient renew it. The
    // new token is issued in real time about 4 s later, so it outlives the first.
    m_clock.set(QDateTime::fromSecsSinceEpoch(first.expiresAt - 100));
    QTRY_VERIFY(auth->session()->accessToken != first.accessToken);
    // The clock is set back so that no further renewal happens during the wait.
    m_clock.set(QDateTime::currentDateTimeUtc().addSecs(-3600));
    // Waits in real time until the first token has expired, at most tokenLife + 2 seconds.
    QVERIFY(QTest::qWaitFor(
        [&] { return QDateTime::currentSecsSinceEpoch() > first.expiresAt; }, (tokenLife + 2) * 1000));

    QCOMPARE(insertTask(server->url(), user.userId, auth->bearer()), 201);
    QVERIFY(heard(changes, 1, 4000));
    QCOMPARE(channel->state(), State::Joined);
    // One connection change means the socket was never reopened: the channel switched tokens over
    // the same socket.
    QVERIFY2(connection.count() == 1, "the heartbeat keeps the socket open past the server's idle timeout");
}

void TestRealtimeClient::aServerThatGoesAwayIsRejoinedWhenItIsBack()
{
    // Binds port 0 to get a free port, then closes it so both servers can be started on that same
    // port.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QHash<QString, QString> samePort { { u"TAVREL_SERVER_PORT"_s,
        QString::number(probe.serverPort()) } };
    probe.close();
    auto server = startServer(samePort);
    QVERIFY(server);
    const QString url = server->url();
    const auto auth = authFor(url);
    waitForTask(auth->signInWithPassword(m_server.signUp(u"away"_s).email, password()));
    const QString userId = auth->currentUser()->id;
    const auto realtime = realtimeFor(url, *auth);
    RealtimeChannel *channel = realtime->channel(u"tasks"_s, u"tasks"_s, ownRows(userId));
    QSignalSpy changes(channel, &RealtimeChannel::changed);
    QTRY_COMPARE(channel->state(), State::Joined);

    server.reset();
    // When the server stops, the channel goes back to Joining and not to Errored.
    QTRY_COMPARE(channel->state(), State::Joining);
    QVERIFY(!realtime->isConnected());
    // Several attempts meet a closed port meanwhile.
    QTest::qWait(1500);
    server = startServer(samePort);
    QVERIFY(server);
    // The restarted server must have the same URL so that the client reconnects to the address it
    // already has.
    QCOMPARE(server->url(), url);

    QTRY_COMPARE_WITH_TIMEOUT(channel->state(), State::Joined, 10000);
    QCOMPARE(insertTask(url, userId, auth->bearer()), 201);
    QVERIFY(heard(changes, 1));
}

void TestRealtimeClient::anUnansweredHeartbeatEndsTheConnection()
{
    const auto server = startServer();
    QVERIFY(server);
    const auto auth = authFor(server->url());
    waitForTask(auth->signInWithPassword(m_server.signUp(u"silent"_s).email, password()));
    const QString userId = auth->currentUser()->id;
    const auto realtime = realtimeFor(server->url(), *auth);
    QSignalSpy connection(realtime.get(), &RealtimeClient::connectedChanged);
    RealtimeChannel *channel = realtime->channel(u"tasks"_s, u"tasks"_s, ownRows(userId));
    QSignalSpy changes(channel, &RealtimeChannel::changed);
    QTRY_COMPARE(channel->state(), State::Joined);

    // Frozen, the server keeps its sockets open but answers nothing.
    const auto pid = pid_t(server->processId());
    QCOMPARE(::kill(pid, SIGSTOP), 0);
    // Resumes the server if a check below fails and the test returns early.
    auto thaw = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
    // Within 3 s the client must notice that a 500 ms heartbeat went unanswered and disconnect.
    QTRY_COMPARE_WITH_TIMEOUT(connection.count(), 2, 3000);
    QCOMPARE(connection.last().first().toBool(), false);
    QCOMPARE(channel->state(), State::Joining);
    // The guard is dismissed and the process is resumed here, so it is not sent SIGCONT a second
    // time at the end of the test.
    thaw.dismiss();
    ::kill(pid, SIGCONT);

    QTRY_COMPARE_WITH_TIMEOUT(channel->state(), State::Joined, 10000);
    QCOMPARE(insertTask(server->url(), userId, auth->bearer()), 201);
    QVERIFY(heard(changes, 1));
}

void TestRealtimeClient::aConnectionThatNeverOpensIsGivenUp()
{
    // Something takes the connection but never answers the handshake, like a server hung at start.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    const QString port = QString::number(silent.serverPort());
    const auto auth = authFor(m_server.autoconfirmUrl());
    const auto realtime = realtimeFor(u"http://127.0.0.1:"_s + port, *auth);
    RealtimeChannel *channel = realtime->channel(u"tasks"_s, u"tasks"_s);
    QTRY_VERIFY(silent.hasPendingConnections());
    // The accepted socket is kept open so the handshake waits forever instead of failing.
    const QTcpSocket *held = silent.nextPendingConnection();
    QVERIFY(held);
    // Closing the listener frees the port for the real server started next.
    silent.close();

    const auto server = startServer({ { u"TAVREL_SERVER_PORT"_s, port } });
    QVERIFY(server);
    // To reach Joined, the client must abandon the hung connection and connect again to the new
    // server on the same port.
    QTRY_COMPARE_WITH_TIMEOUT(channel->state(), State::Joined, 10000);
}

void TestRealtimeClient::destroyingTheClientWhileItConnectsIsSafe()
{
    const auto auth = authFor(m_server.autoconfirmUrl());
    // Destroys the client at several points while its connection attempt is still under way.
    for (const int afterMs : { 0, 1, 5, 20 }) {
        auto realtime = realtimeFor(m_server.autoconfirmUrl(), *auth);
        const RealtimeChannel *channel = realtime->channel(u"tasks"_s, u"tasks"_s);
        QTest::qWait(afterMs);
        QVERIFY(channel->state() == State::Joining || channel->state() == State::Joined);
        realtime.reset();
        // Lets queued events from the destroyed client run, so any use of freed objects shows up
        // during this iteration.
        QTest::qWait(50);
    }
    // And while it waits to try again a server that is gone: the channel waits too.
    auto realtime = realtimeFor(u"http://127.0.0.1:9"_s, *auth);
    const RealtimeChannel *channel = realtime->channel(u"tasks"_s, u"tasks"_s);
    QTest::qWait(200);
    QVERIFY(!realtime->isConnected());
    QCOMPARE(channel->state(), State::Joining);
    realtime.reset();
    QTest::qWait(100);
}

QTEST_GUILESS_MAIN(TestRealtimeClient)
#include "tst_realtime_client.moc"
