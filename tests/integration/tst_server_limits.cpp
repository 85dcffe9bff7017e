/*
 * Integration tests that start a server process with small caps set through its environment, then
 * check how it answers once a cap is passed. Each test launches its own ServerProcess. m_server
 * and m_user, made once in initTestCase, supply the request helper and the access token sent to
 * every such process. statusLine drives raw keep-alive sockets for the connection caps. lockTasks
 * holds a table lock on a separate admin connection, so database work blocks until the test rolls
 * it back; the pool and statement-timeout tests depend on this.
 */
#include "admin_sql.h"
#include "server_process.h"
#include "test_server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One request on a socket kept open: the status line of the answer. A socket not yet connected
// connects from the given local address.
QByteArray statusLine(QTcpSocket &socket, const QString &serverUrl, const QHostAddress &from = {})
{
    const QUrl url(serverUrl);
    // A socket that is already connected is reused as it is, so a second call sends another
    // request over the same kept-alive connection instead of opening a new one.
    if (socket.state() != QAbstractSocket::ConnectedState) {
        if (!from.isNull())
            socket.bind(from);
        socket.connectToHost(url.host(), quint16(url.port()));
        // Any timeout returns an empty line, which makes the caller's QCOMPARE fail and show
        // nothing as the status.
        if (!socket.waitForConnected(5000))
            return {};
    }
    // HTTP/1.1 keeps the connection open by default, which is what lets the caps go on counting it
    // after the answer.
    socket.write("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
    if (!socket.waitForReadyRead(5000))
        return {};
    // Only the first line is kept, e.g. "HTTP/1.1 503 Service Unavailable". readAll drops whatever
    // else of the answer has already arrived, so it is not read as the next answer's status line.
    const QByteArray line = socket.readLine().trimmed();
    socket.readAll();
    return line;
}

} // namespace

// Caps that keep a flood from taking the whole server: request bodies by endpoint, open
// connections, requests waiting for the database, and how long one statement may run.
class TestServerLimits : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests: it gives the request helper and the publishable key for requests to
    // each per-test server.
    TestServer m_server;
    // Signed up once; its access token is sent to every server the tests start, and each of them
    // is expected to accept it.
    TestSession m_user;

    // Holds every row of tasks locked until rollback(), so reads of them wait.
    static bool lockTasks(AdminSql &sql)
    {
        // Both statements run on the same admin connection, and if begin fails the lock is not
        // attempted. The lock lasts until that connection's transaction ends, so rollback on the
        // same AdminSql releases it.
        return sql.value("begin") && sql.value("lock table public.tasks in access exclusive mode");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.isValid(), "TAVREL_TEST_SERVER_INFO does not name the fixture's info");
        m_user = m_server.signUp(u"limits"_s);
    }

    void bodyLimitsDependOnTheEndpoint_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("refused");
        // Bodies are built to exactly the given size, so each pair sits 100 bytes either side of
        // the 1000-byte and 2000-byte caps set in the test.
        QTest::newRow("auth, within") << u"/auth/v1/signup"_s << 900 << false;
        QTest::newRow("auth, beyond") << u"/auth/v1/signup"_s << 1100 << true;
        QTest::newRow("functions, within") << u"/functions/v1/ai"_s << 1900 << false;
        QTest::newRow("functions, beyond") << u"/functions/v1/ai"_s << 2100 << true;
        // No cap is set for the table API here; 100000 bytes must not draw 413, whatever other
        // status the insert gets.
        QTest::newRow("table API takes large bodies") << u"/rest/v1/tasks"_s << 100000 << false;
    }
    void bodyLimitsDependOnTheEndpoint()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        QFETCH(bool, refused);
        ServerProcess server({ { u"TAVREL_SERVER_MAX_AUTH_BODY_BYTES"_s, u"1000"_s },
            { u"TAVREL_SERVER_MAX_FUNCTIONS_BODY_BYTES"_s, u"2000"_s } });
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        // '{', size - 2 spaces and '}' make exactly size bytes of valid JSON: for 900 that is 1 +
        // 898 + 1.
        const QByteArray body = '{' + QByteArray(size - 2, ' ') + '}';
        const HttpResult r = m_server.request("POST", server.url() + path, m_user.accessToken, body);
        // Only whether the status is 413 is compared, so a row that is not refused passes with any
        // other status.
        QVERIFY2((r.status == 413) == refused, r.body.constData());
    }

    void openConnectionsAreCapped()
    {
        // A cap of 3 open connections for the whole server.
        ServerProcess server({ { u"TAVREL_SERVER_MAX_CONNECTIONS"_s, u"3"_s } });
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        QTcpSocket first, second, third, fourth;
        // Each of the three sockets stays connected after its answer, which fills the cap.
        for (QTcpSocket *socket : { &first, &second, &third })
            QCOMPARE(statusLine(*socket, server.url()), "HTTP/1.1 200 OK"_ba);
        // The fourth connection gets through at TCP level but is answered 503, because three are
        // still open.
        QCOMPARE(statusLine(fourth, server.url()), "HTTP/1.1 503 Service Unavailable"_ba);
        // Kept-alive connections still work; one that closes makes room.
        QCOMPARE(statusLine(second, server.url()), "HTTP/1.1 200 OK"_ba);
        // abort() closes the socket at once. The server notices this asynchronously, hence the
        // polling below.
        first.abort();
        QVERIFY(QTest::qWaitFor(
            [&] {
                // A fresh socket on each try, closed when the lambda returns, so failed probes do
                // not pile up as open connections from the test.
                QTcpSocket probe;
                return statusLine(probe, server.url()) == "HTTP/1.1 200 OK";
            },
            5000));
    }

    void connectionsAreCappedPerAddress_data()
    {
        QTest::addColumn<QString>("trustedProxies");
        QTest::addColumn<QByteArray>("thirdFromOneAddress");
        // With no trusted proxies, the third connection from one address passes the per-address
        // cap of 2 and is answered 429.
        QTest::newRow("a client") << QString() << "HTTP/1.1 429 Too Many Requests"_ba;
        // A proxy carries many clients; they are told apart only once their requests are read.
        QTest::newRow("a trusted proxy") << u"127.0.0.2"_s << "HTTP/1.1 200 OK"_ba;
    }
    void connectionsAreCappedPerAddress()
    {
        QFETCH(QString, trustedProxies);
        QFETCH(QByteArray, thirdFromOneAddress);
        // A cap of 2 connections per peer address; the proxy list comes from the row.
        ServerProcess server({ { u"TAVREL_SERVER_MAX_CONNECTIONS_PER_ADDRESS"_s, u"2"_s },
            { u"TAVREL_SERVER_TRUSTED_PROXIES"_s, trustedProxies } });
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        const QHostAddress flooding(u"127.0.0.2"_s);
        QTcpSocket first, second, third, elsewhere;
        QCOMPARE(statusLine(first, server.url(), flooding), "HTTP/1.1 200 OK"_ba);
        QCOMPARE(statusLine(second, server.url(), flooding), "HTTP/1.1 200 OK"_ba);
        QCOMPARE(statusLine(third, server.url(), flooding), thirdFromOneAddress);
        QCOMPARE(statusLine(elsewhere, server.url(), QHostAddress(u"127.0.0.3"_s)), "HTTP/1.1 200 OK"_ba);
        // One that closes makes room for the next from its address.
        first.abort();
        // Polled for up to 5 s, because the server frees the slot only once it sees the abort.
        QVERIFY(QTest::qWaitFor(
            [&] {
                QTcpSocket probe;
                return statusLine(probe, server.url(), flooding) == "HTTP/1.1 200 OK";
            },
            5000));
    }

    void requestsWaitingForTheDatabaseAreBounded()
    {
        // One database connection, and at most two requests queued for it.
        ServerProcess server(
            { { u"TAVREL_DATABASE_POOL_SIZE"_s, u"1"_s }, { u"TAVREL_DATABASE_MAX_WAITING"_s, u"2"_s } });
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        AdminSql sql;
        // From here every read of tasks blocks until rollback, so the single pooled connection
        // stays busy.
        QVERIFY2(lockTasks(sql), qPrintable(sql.error()));
        QNetworkAccessManager network;
        QList<QNetworkReply *> replies;
        // Five requests: 1 runs, 2 queue, and 5 - 1 - 2 = 2 are turned away at once.
        for (int i = 0; i < 5; ++i) {
            QNetworkRequest request(QUrl(server.url() + u"/rest/v1/tasks?select=id"_s));
            request.setRawHeader("apikey", m_server.publishableKey());
            request.setRawHeader("Authorization", "Bearer " + m_user.accessToken);
            replies.append(network.get(request));
        }
        // Counts the replies done so far, whatever status they had.
        const auto finished = [&] {
            return std::count_if(
                replies.cbegin(), replies.cend(), [](QNetworkReply *r) { return r->isFinished(); });
        };
        // One runs (and waits for the lock), two wait for the connection, the rest are turned away.
        QTRY_COMPARE_WITH_TIMEOUT(finished(), 2, 10000);
        // Waiting a little longer and still counting 2 shows the other three are really held, not
        // just slow to answer.
        QTest::qWait(300);
        QCOMPARE(finished(), 2);
        for (QNetworkReply *reply : std::as_const(replies)) {
            if (!reply->isFinished())
                continue;
            // Every reply finished at this point is a refusal: 503, a retry hint of one second,
            // and the error code in the JSON body.
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
            QCOMPARE(reply->rawHeader("Retry-After"), "1"_ba);
            QCOMPARE(QJsonDocument::fromJson(reply->readAll()).object().value(u"code"_s).toString(),
                u"PGRST003"_s);
        }
        // Releasing the lock lets the running request finish and the two queued ones take the
        // connection in turn.
        QVERIFY(sql.value("rollback"));
        QTRY_COMPARE_WITH_TIMEOUT(finished(), 5, 10000);
        const auto ok = std::count_if(replies.cbegin(), replies.cend(), [](QNetworkReply *r) {
            return r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        });
        // The one that ran and the two that queued succeed; the two refused earlier stay at 503.
        QCOMPARE(ok, 3);
        // The replies were created by network.get and are deleted here before the test returns.
        qDeleteAll(replies);
    }

    void longStatementsAreStopped()
    {
        // Statements that run longer than 300 ms are cancelled.
        ServerProcess server({ { u"TAVREL_DATABASE_STATEMENT_TIMEOUT_MS"_s, u"300"_s } });
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        AdminSql sql;
        QVERIFY2(lockTasks(sql), qPrintable(sql.error()));
        // The request runs into the held lock and waits there until the 300 ms timeout cancels its
        // statement.
        const HttpResult r
            = m_server.request("GET", server.url() + u"/rest/v1/tasks?select=id"_s, m_user.accessToken);
        // Rolled back before the checks: a failing QCOMPARE returns from the test and would
        // otherwise leave tasks locked for the tests after it.
        QVERIFY(sql.value("rollback"));
        QCOMPARE(r.status, 500);
        QCOMPARE(r.object().value(u"code"_s).toString(), u"57014"_s); // canceling statement due to timeout
        // The connection it ran on serves the next request.
        QCOMPARE(
            m_server.request("GET", server.url() + u"/rest/v1/tasks?select=id"_s, m_user.accessToken).status,
            200);
    }
};

QTEST_GUILESS_MAIN(TestServerLimits)
#include "tst_server_limits.moc"
