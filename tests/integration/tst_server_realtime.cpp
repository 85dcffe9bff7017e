/*
 * Integration tests of the server's realtime WebSocket feed, run mostly against the shared
 * TestServer fixture and, in two cases, against a fresh ServerProcess started with its own
 * environment. Each test signs users up, opens RealtimeTestClient sockets, and joins channels on a
 * table with an optional filter and token. It then writes rows through the REST endpoint (upsert
 * or DELETE) and waits for postgres_changes events, or rules them out. Raw QTcpSocket requests
 * cover the HTTP upgrade itself: status codes for bad keys or paths, and socket caps. Negative
 * checks rely on timed waits that let late events arrive before a channel's changes are counted.
 */
#include "auth/jwt.h"
#include "realtime_test_client.h"
#include "server_process.h"
#include "test_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTcpSocket>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// A fresh random id makes the first upsert of a row an insert (201); sending the same id again
// turns it into a merge (200).
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Matches a decoded message on both topic and event; callers check ref or payload separately where
// they need to.
bool isEvent(const QJsonObject &m, const QString &topic, const QString &event)
{
    return m.value(u"topic"_s).toString() == topic && m.value(u"event"_s).toString() == event;
}

// A WebSocket upgrade by hand, as a proxy forwards it for `client`; the status of the answer.
int upgrade(QTcpSocket &socket, const QString &serverUrl, const QByteArray &apikey, const QByteArray &client)
{
    const QUrl url(serverUrl);
    socket.connectToHost(url.host(), quint16(url.port()));
    // Returns 0 on a connect or read timeout, so callers comparing against 101, 429 or 503 fail
    // instead of hanging.
    if (!socket.waitForConnected(5000))
        return 0;
    socket.write("GET /realtime/v1/websocket?vsn=1.0.0&apikey=" + apikey
        + " HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nX-Forwarded-For: " + client
        + "\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    if (!socket.waitForReadyRead(5000))
        return 0;
    // Only the status line is read, e.g. "HTTP/1.1 101 Switching Protocols" splits to "101" at
    // index 1. A short line gives an empty value and so 0; the rest of the response stays unread
    // in the socket.
    return socket.readLine().split(' ').value(1).toInt();
}

} // namespace

// The realtime feed: the Phoenix protocol, and delivery only to those who may read the row.
class TestServerRealtime : public QObject
{
    Q_OBJECT

private:
    // Shared by every test function, so rows and users accumulate across tests. Each test signs up
    // its own users and filters on their ids rather than assuming an empty table.
    TestServer m_server;

    // Posts a one-element array with on_conflict=id and merge-duplicates. A new id gives 201 and a
    // repeated id gives 200, as changesReachOnlyThoseWhoMayReadThem checks.
    HttpResult upsert(const QString &table, const QJsonObject &row, const QByteArray &token)
    {
        return m_server.request("POST", m_server.url() + u"/rest/v1/"_s + table + u"?on_conflict=id"_s, token,
            jsonBytes(QJsonArray { row }), { { "Prefer", "resolution=merge-duplicates" } });
    }
    // Builds a full tasks row with a fresh id; tests vary only the title, which sawTitle then uses
    // to recognise the resulting event.
    QJsonObject task(const QString &userId, const QString &title)
    {
        return { { u"id"_s, newId() }, { u"user_id"_s, userId }, { u"title"_s, title },
            { u"status"_s, u"today"_s }, { u"important"_s, false }, { u"urgent"_s, false } };
    }
    // Waits for a change on the topic whose record has the given title.
    static bool sawTitle(
        RealtimeTestClient &client, const QString &topic, const QString &title, int timeoutMs)
    {
        // A false result only means no match within timeoutMs, so negative checks always spend the
        // whole timeout.
        return client
            .waitFor(
                [&](const QJsonObject &m) {
                    return isEvent(m, topic, u"postgres_changes"_s)
                        && changedRecord(m).value(u"title"_s).toString() == title;
                },
                timeoutMs)
            .has_value();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Failing here stops the run before any test talks to an unreachable server.
        QVERIFY2(m_server.isValid(), "TAVREL_TEST_SERVER_INFO does not name the fixture's info");
    }

    void upgradeNeedsAKeyAndTheRightPath_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("status");
        // Missing and wrong keys both expect 401. Only the "other path" row carries KEY, which is
        // replaced by the real key, so its 404 is due to the path alone.
        QTest::newRow("no key") << "/realtime/v1/websocket?vsn=1.0.0"_ba
                                << "401"_ba;
        QTest::newRow("wrong key") << "/realtime/v1/websocket?apikey=sb_publishable_nope"_ba
                                   << "401"_ba;
        QTest::newRow("other path") << "/realtime/v2/socket?apikey=KEY"_ba
                                    << "404"_ba;
    }
    void upgradeNeedsAKeyAndTheRightPath()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, status);
        target.replace("KEY", m_server.publishableKey());
        const QUrl url(m_server.url());
        QTcpSocket socket;
        socket.connectToHost(url.host(), quint16(url.port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write("GET " + target
            + " HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QVERIFY(socket.waitForReadyRead(5000));
        // Only the status line prefix is compared, e.g. "HTTP/1.1 401"; headers and body are
        // ignored.
        QVERIFY(socket.readAll().startsWith(QByteArray("HTTP/1.1 " + status)));
    }

    void joinHeartbeatAndLeave()
    {
        const TestSession user = m_server.signUp();
        RealtimeTestClient client(m_server.url(), m_server.publishableKey());
        QVERIFY(client.isConnected());
        // The channel name "tasks-sync" appears on the wire as topic "realtime:tasks-sync", as the
        // later checks show.
        const QJsonObject reply
            = client.join(u"tasks-sync"_s, u"tasks"_s, u"user_id=eq."_s + user.userId, user.accessToken);
        const QJsonObject payload = reply.value(u"payload"_s).toObject();
        QCOMPARE(payload.value(u"status"_s).toString(), u"ok"_s);
        const QJsonArray changes
            = payload.value(u"response"_s).toObject().value(u"postgres_changes"_s).toArray();
        // One postgres_changes binding is requested per join, so the reply echoes exactly one
        // entry, with a positive id.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].toObject().value(u"table"_s).toString(), u"tasks"_s);
        QVERIFY(changes[0].toObject().value(u"id"_s).toInt() > 0);
        // After the join reply, the server also sends a system message confirming the
        // subscription.
        const auto system = client.waitFor(
            [](const QJsonObject &m) { return isEvent(m, u"realtime:tasks-sync"_s, u"system"_s); });
        QVERIFY(system.has_value());
        QCOMPARE(system->value(u"payload"_s).toObject().value(u"message"_s).toString(),
            u"Subscribed to PostgreSQL"_s);

        // Ref 7 is sent as a number but compared below as the string "7".
        client.send(u"phoenix"_s, u"heartbeat"_s, {}, 7);
        const auto beat = client.waitFor([](const QJsonObject &m) {
            return isEvent(m, u"phoenix"_s, u"phx_reply"_s) && m.value(u"ref"_s).toString() == "7"_L1;
        });
        QVERIFY(beat.has_value());
        QCOMPARE(beat->value(u"payload"_s).toObject().value(u"status"_s).toString(), u"ok"_s);

        // Leaving is confirmed by phx_close on the same topic.
        client.send(u"realtime:tasks-sync"_s, u"phx_leave"_s, {}, 8);
        QVERIFY(client.waitFor(
            [](const QJsonObject &m) { return isEvent(m, u"realtime:tasks-sync"_s, u"phx_close"_s); }));
        const QString title = u"after leaving"_s;
        QCOMPARE(upsert(u"tasks"_s, task(user.userId, title), user.accessToken).status, 201);
        // The row matches the old filter, so seeing it within 1.5 s would mean the left channel is
        // still fed.
        QVERIFY(!sawTitle(client, u"realtime:tasks-sync"_s, title, 1500));
    }

    void joinRefusesWhatItCannotServe_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QByteArray>("token");
        // Each row fails in exactly one way: a table that isn't served, a filter column tasks
        // lacks, a filter without the "column=op.value" form, or a token that cannot be verified.
        // An empty token means an anonymous join.
        QTest::newRow("unknown table") << u"users"_s << QString() << QByteArray();
        QTest::newRow("unknown filter column") << u"tasks"_s << u"owner=eq.1"_s << QByteArray();
        QTest::newRow("malformed filter") << u"tasks"_s << u"user_id~1"_s << QByteArray();
        QTest::newRow("forged token") << u"tasks"_s << QString() << "a.b.c"_ba;
    }
    void joinRefusesWhatItCannotServe()
    {
        QFETCH(QString, table);
        QFETCH(QString, filter);
        QFETCH(QByteArray, token);
        RealtimeTestClient client(m_server.url(), m_server.publishableKey());
        const QJsonObject reply = client.join(u"c"_s, table, filter, token);
        // A refusal must carry status error and a non-empty reason, not just any reply.
        QCOMPARE(reply.value(u"payload"_s).toObject().value(u"status"_s).toString(), u"error"_s);
        QVERIFY(!reply.value(u"payload"_s)
                     .toObject()
                     .value(u"response"_s)
                     .toObject()
                     .value(u"reason"_s)
                     .toString()
                     .isEmpty());
    }

    void changesReachOnlyThoseWhoMayReadThem()
    {
        const TestSession owner = m_server.signUp(u"owner"_s);
        const TestSession other = m_server.signUp(u"other"_s);
        RealtimeTestClient ownerFeed(m_server.url(), m_server.publishableKey());
        RealtimeTestClient snoop(m_server.url(), m_server.publishableKey());
        RealtimeTestClient anon(m_server.url(), m_server.publishableKey());
        const QString filter = u"user_id=eq."_s + owner.userId;
        // Only the owner's join is checked; the snoop and anon replies are ignored because the
        // test holds whether those joins are accepted or refused.
        QCOMPARE(ownerFeed.join(u"t"_s, u"tasks"_s, filter, owner.accessToken)
                     .value(u"payload"_s)
                     .toObject()
                     .value(u"status"_s)
                     .toString(),
            u"ok"_s);
        // Another user may ask for the owner's filter, or for no filter at all: neither helps.
        snoop.join(u"t"_s, u"tasks"_s, filter, other.accessToken);
        // A second channel on the same snoop socket, with no filter at all.
        snoop.join(u"all"_s, u"tasks"_s, {}, other.accessToken);
        // An empty token joins as anonymous.
        anon.join(u"t"_s, u"tasks"_s, filter, {});

        QJsonObject row = task(owner.userId, u"first"_s);
        QCOMPARE(upsert(u"tasks"_s, row, owner.accessToken).status, 201);
        const auto inserted = ownerFeed.waitFor(
            [](const QJsonObject &m) { return isEvent(m, u"realtime:t"_s, u"postgres_changes"_s); });
        QVERIFY(inserted.has_value());
        const QJsonObject data = inserted->value(u"payload"_s).toObject().value(u"data"_s).toObject();
        QCOMPARE(data.value(u"type"_s).toString(), u"INSERT"_s);
        QCOMPARE(data.value(u"schema"_s).toString(), u"public"_s);
        QCOMPARE(data.value(u"table"_s).toString(), u"tasks"_s);
        QCOMPARE(data.value(u"record"_s).toObject().value(u"id"_s).toString(), row.value(u"id"_s).toString());
        QVERIFY(!data.value(u"commit_timestamp"_s).toString().isEmpty());
        // columns describes the table's columns, so it exceeds the six fields task() sends.
        QVERIFY(data.value(u"columns"_s).toArray().size() > 10);
        QCOMPARE(inserted->value(u"payload"_s).toObject().value(u"ids"_s).toArray().size(), 1);

        row.insert(u"title"_s, u"second"_s);
        // Same id as before, so the upsert merges and reports 200, and the event should carry the
        // new title.
        QCOMPARE(upsert(u"tasks"_s, row, owner.accessToken).status, 200);
        QVERIFY(sawTitle(ownerFeed, u"realtime:t"_s, u"second"_s, 5000));

        const QString byId = m_server.url() + u"/rest/v1/tasks?id=eq."_s + row.value(u"id"_s).toString();
        QCOMPARE(m_server.request("DELETE", byId, owner.accessToken).status, 204);
        // Matched on type alone, without a topic, because ownerFeed joined only realtime:t.
        const auto deleted = ownerFeed.waitFor([](const QJsonObject &m) {
            return m.value(u"payload"_s).toObject().value(u"data"_s).toObject().value(u"type"_s).toString()
                == "DELETE"_L1;
        });
        QVERIFY(deleted.has_value());
        // A delete carries the removed row in old_record rather than record.
        QCOMPARE(deleted->value(u"payload"_s)
                     .toObject()
                     .value(u"data"_s)
                     .toObject()
                     .value(u"old_record"_s)
                     .toObject()
                     .value(u"id"_s)
                     .toString(),
            row.value(u"id"_s).toString());

        // By now every event for the others would have arrived too.
        QTest::qWait(500);
        // A predicate that never matches just pumps the socket for 300 ms, so queued messages
        // reach changes() before counting.
        snoop.waitFor([](const QJsonObject &) { return false; }, 300);
        anon.waitFor([](const QJsonObject &) { return false; }, 300);
        QCOMPARE(snoop.changes(u"realtime:t"_s).size(), 0);
        QCOMPARE(snoop.changes(u"realtime:all"_s).size(), 0);
        QCOMPARE(anon.changes(u"realtime:t"_s).size(), 0);

        // The other user's own rows do reach the channel without a filter.
        QCOMPARE(upsert(u"tasks"_s, task(other.userId, u"mine"_s), other.accessToken).status, 201);
        QVERIFY(sawTitle(snoop, u"realtime:all"_s, u"mine"_s, 5000));
        // The owner's filter still excludes the other user's row on snoop's filtered channel.
        QCOMPARE(snoop.changes(u"realtime:t"_s).size(), 0);
    }

    void subtasksWithoutAFilterReachOnlyTheTaskOwner()
    {
        const TestSession owner = m_server.signUp(u"owner"_s);
        const TestSession other = m_server.signUp(u"other"_s);
        RealtimeTestClient ownerFeed(m_server.url(), m_server.publishableKey());
        RealtimeTestClient otherFeed(m_server.url(), m_server.publishableKey());
        ownerFeed.join(u"s"_s, u"subtasks"_s, {}, owner.accessToken);
        otherFeed.join(u"s"_s, u"subtasks"_s, {}, other.accessToken);
        const QJsonObject parent = task(owner.userId, u"parent"_s);
        QCOMPARE(upsert(u"tasks"_s, parent, owner.accessToken).status, 201);
        // Subtasks have no user_id; the step is tied to its owner only through task_id and the
        // parent task.
        const QJsonObject step { { u"id"_s, newId() }, { u"task_id"_s, parent.value(u"id"_s) },
            { u"title"_s, u"step one"_s }, { u"done"_s, false } };
        QCOMPARE(upsert(u"subtasks"_s, step, owner.accessToken).status, 201);
        QVERIFY(sawTitle(ownerFeed, u"realtime:s"_s, u"step one"_s, 5000));
        // The other user's unfiltered channel must not see a step belonging to the owner's task
        // within 1 s.
        QVERIFY(!sawTitle(otherFeed, u"realtime:s"_s, u"step one"_s, 1000));
        QCOMPARE(otherFeed.changes(u"realtime:s"_s).size(), 0);
    }

    // Deleting a task deletes its steps too, and by then nothing tells whose they were.
    void deletesOfRowsWithoutAKnownOwnerReachNoAnonymousChannel()
    {
        const TestSession owner = m_server.signUp(u"owner"_s);
        RealtimeTestClient ownerFeed(m_server.url(), m_server.publishableKey());
        RealtimeTestClient anon(m_server.url(), m_server.publishableKey());
        ownerFeed.join(u"t"_s, u"tasks"_s, u"user_id=eq."_s + owner.userId, owner.accessToken);
        // An anonymous, unfiltered subtasks channel: the one that could leak the cascaded deletes.
        anon.join(u"s"_s, u"subtasks"_s, {}, {});
        const QJsonObject parent = task(owner.userId, u"parent"_s);
        QCOMPARE(upsert(u"tasks"_s, parent, owner.accessToken).status, 201);
        const QJsonObject step { { u"id"_s, newId() }, { u"task_id"_s, parent.value(u"id"_s) },
            { u"title"_s, u"step"_s }, { u"done"_s, false } };
        QCOMPARE(upsert(u"subtasks"_s, step, owner.accessToken).status, 201);

        const QString byId = m_server.url() + u"/rest/v1/tasks?id=eq."_s + parent.value(u"id"_s).toString();
        QCOMPARE(m_server.request("DELETE", byId, owner.accessToken).status, 204);
        // Waiting for the owner's DELETE ensures the parent delete, and with it the steps, has
        // been processed before anon is checked.
        QVERIFY(ownerFeed.waitFor([](const QJsonObject &m) {
            return m.value(u"payload"_s).toObject().value(u"data"_s).toObject().value(u"type"_s).toString()
                == "DELETE"_L1;
        }));
        // Pumps anon for 1 s so any cascaded delete event would be recorded before counting.
        anon.waitFor([](const QJsonObject &) { return false; }, 1000);
        QCOMPARE(anon.changes(u"realtime:s"_s).size(), 0);
    }

    void tokenUpdates()
    {
        const TestSession user = m_server.signUp();
        RealtimeTestClient client(m_server.url(), m_server.publishableKey());
        // Joined as anon first, the channel sees the user's rows only after the token arrives.
        client.join(u"t"_s, u"tasks"_s, u"user_id=eq."_s + user.userId, {});
        QCOMPARE(upsert(u"tasks"_s, task(user.userId, u"before"_s), user.accessToken).status, 201);
        // The row is written with the user's token, but the channel is still anonymous and must
        // not see it.
        QVERIFY(!sawTitle(client, u"realtime:t"_s, u"before"_s, 1000));
        // Swaps the channel's token in place, with ref 20; no reply to it is awaited.
        client.send(u"realtime:t"_s, u"access_token"_s,
            { { u"access_token"_s, QString::fromUtf8(user.accessToken) } }, 20);
        // The heartbeat's reply with ref 21 serves as a barrier: the test relies on it coming
        // after the token has been applied, before the next insert.
        client.send(u"phoenix"_s, u"heartbeat"_s, {}, 21);
        QVERIFY(client.waitFor([](const QJsonObject &m) { return m.value(u"ref"_s).toString() == "21"_L1; }));
        QCOMPARE(upsert(u"tasks"_s, task(user.userId, u"after"_s), user.accessToken).status, 201);
        QVERIFY(sawTitle(client, u"realtime:t"_s, u"after"_s, 5000));

        // A bad token on a joined channel yields a system error followed by phx_close, checked in
        // that order.
        client.send(u"realtime:t"_s, u"access_token"_s, { { u"access_token"_s, u"not.a.token"_s } }, 22);
        const auto error = client.waitFor([](const QJsonObject &m) {
            return isEvent(m, u"realtime:t"_s, u"system"_s)
                && m.value(u"payload"_s).toObject().value(u"status"_s).toString() == "error"_L1;
        });
        QVERIFY(error.has_value());
        QVERIFY(
            client.waitFor([](const QJsonObject &m) { return isEvent(m, u"realtime:t"_s, u"phx_close"_s); }));
    }

    void arrayFramingForVersionTwo()
    {
        // Version 2.0.0 frames each message as an array: join ref, ref, topic, event, payload.
        RealtimeTestClient client(m_server.url(), m_server.publishableKey(), u"2.0.0"_s);
        QVERIFY(client.isConnected());
        // Sent raw so the client's own framing is bypassed.
        client.sendRaw(uR"([null,"5","phoenix","heartbeat",{}])"_s);
        QVERIFY(QTest::qWaitFor([&] { return !client.rawMessages().isEmpty(); }, 5000));
        // Compared as exact text, so key order and spacing of the server's reply are part of the
        // check.
        QCOMPARE(client.rawMessages().value(0),
            uR"([null,"5","phoenix","phx_reply",{"response":{},"status":"ok"}])"_s);
    }

    // Only the owner's channels (and the service role's) may see a row, so only theirs cost a
    // read of it; anonymous channels and other users' cost nothing, however many there are.
    void changesAreReadAgainOnlyForTheirOwner()
    {
        // A separate process with the realtime debug category enabled, so its log can be searched.
        // Sessions and key come from m_server, while sockets go to this process.
        ServerProcess server({ { u"QT_LOGGING_RULES"_s, u"tavrel.server.realtime.debug=true"_s } });
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        const TestSession owner = m_server.signUp(u"owner"_s);
        const TestSession other = m_server.signUp(u"other"_s);
        RealtimeTestClient ownerFeed(server.url(), m_server.publishableKey());
        RealtimeTestClient crowd(server.url(), m_server.publishableKey());
        ownerFeed.join(u"mine"_s, u"tasks"_s, {}, owner.accessToken);
        // 40 extra channels on one socket: 20 anonymous and 20 as the other user, all unfiltered
        // on tasks.
        for (int i = 0; i < 20; ++i) {
            crowd.join(u"anon%1"_s.arg(i), u"tasks"_s, {}, {});
            crowd.join(u"other%1"_s.arg(i), u"tasks"_s, {}, other.accessToken);
        }

        QCOMPARE(upsert(u"tasks"_s, task(owner.userId, u"counted"_s), owner.accessToken).status, 201);
        QVERIFY(sawTitle(ownerFeed, u"realtime:mine"_s, u"counted"_s, 5000));
        crowd.waitFor([](const QJsonObject &) { return false; }, 500);
        QCOMPARE(crowd.changes(u"realtime:other0"_s).size(), 0);
        // Of 41 channels, only realtime:mine may read the owner's row, so exactly one "reading 1
        // changed rows" line is expected.
        QCOMPARE(server.log().count("reading 1 changed rows of tasks for realtime:"), 1);
        QVERIFY(server.log().contains("reading 1 changed rows of tasks for realtime:mine"));
    }

    void socketsAreCappedPerAddressAndInTotal()
    {
        // The total cap is 3 and the per-address cap is 2, with loopback trusted so
        // X-Forwarded-For decides each address.
        ServerProcess server({ { u"TAVREL_SERVER_TRUSTED_PROXIES"_s, u"127.0.0.1"_s },
            { u"TAVREL_REALTIME_MAX_SOCKETS"_s, u"3"_s },
            { u"TAVREL_REALTIME_MAX_SOCKETS_PER_ADDRESS"_s, u"2"_s } });
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        const QByteArray key = m_server.publishableKey();
        QTcpSocket first, second, third, fourth, fifth;
        // Trace: .1 gets 101 twice, then 429 at its per-address cap of 2. .2 brings the total to
        // 3, so .3 gets 503 from the total cap.
        QCOMPARE(upgrade(first, server.url(), key, "198.51.100.1"), 101);
        QCOMPARE(upgrade(second, server.url(), key, "198.51.100.1"), 101);
        QCOMPARE(upgrade(third, server.url(), key, "198.51.100.1"), 429);
        QCOMPARE(upgrade(fourth, server.url(), key, "198.51.100.2"), 101);
        QCOMPARE(upgrade(fifth, server.url(), key, "198.51.100.3"), 503);
        // A socket that ends gives its place back.
        first.disconnectFromHost();
        // Retried until the server has released the slot. Each probe socket is destroyed when the
        // lambda returns, and a probe that gets 101 frees its own place the same way.
        QVERIFY(QTest::qWaitFor(
            [&] {
                QTcpSocket probe;
                return upgrade(probe, server.url(), key, "198.51.100.3") == 101;
            },
            5000));
    }

    void silentSocketsAreClosed()
    {
        RealtimeTestClient client(m_server.url(), m_server.publishableKey());
        QVERIFY(client.isConnected());
        // Shows that an idle client is dropped by the server and is not left open until the
        // client's own timeout.
        QVERIFY(client.waitForDisconnect(15000)); // the fixture closes after 8 s without a message
        // The server goes on serving.
        QCOMPARE(m_server.request("GET", m_server.url() + u"/health"_s).status, 200);
    }
};

// Runs every private slot in declaration order, feeding each _data function's rows to its test
// without a GUI event loop.
QTEST_GUILESS_MAIN(TestServerRealtime)
#include "tst_server_realtime.moc"
