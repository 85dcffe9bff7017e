/*
 * Integration tests that send one user's traffic through both servers of one fixture and check
 * that each server sees what the other did. They cover three cases: a row written through one
 * server reaches a realtime subscriber of the other, a logout through one ends the session on the
 * other, and reusing a refresh token on one ends a session rotated on the other. Index 0 selects
 * url() and index 1 selects autoconfirmUrl(). refresh() and getUser() take that index, so each
 * step names the server it goes through.
 */
#include "realtime_test_client.h"
#include "test_rows.h"
#include "test_server.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

// Two servers on one database, as behind a load balancer without sticky sessions (the fixture's
// two servers share their keys and issuer): what is written or decided through one holds on
// the other.
class TestServerScaleOut : public QObject
{
    Q_OBJECT

private:
    TestServer m_server;

    // Maps a server index to its base URL. 0 gives url() and any other value gives
    // autoconfirmUrl(); the tests only pass 0 or 1.
    QString instance(int index) const { return index == 0 ? m_server.url() : m_server.autoconfirmUrl(); }

    HttpResult refresh(int through, const QString &token)
    {
        // The empty third argument sends the request without an access token; only the refresh
        // token in the body identifies the session.
        return m_server.request("POST", instance(through) + u"/auth/v1/token?grant_type=refresh_token"_s, {},
            jsonBytes(QJsonObject { { u"refresh_token"_s, token } }));
    }
    HttpResult getUser(int through, const QByteArray &accessToken)
    {
        return m_server.request("GET", instance(through) + u"/auth/v1/user"_s, accessToken);
    }
    // A missing field yields an empty string, so a comparison against an expected code fails
    // instead of throwing.
    static QString errorCode(const HttpResult &r) { return r.object().value(u"error_code"_s).toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.isValid(), "TAVREL_TEST_SERVER_INFO does not name the fixture's info");
        // With one URL, every cross-server test would talk to a single server and prove nothing
        // about sharing.
        QVERIFY(m_server.url() != m_server.autoconfirmUrl());
    }

    // The change feed goes through the database (LISTEN/NOTIFY), not through the server that
    // took the write.
    void changesReachSubscribersOfTheOtherServer_data()
    {
        QTest::addColumn<int>("writer");
        QTest::addColumn<int>("listener");
        // Both directions run, so a feed that only crosses one way still fails one row.
        QTest::newRow("written through the first, heard on the second") << 0 << 1;
        QTest::newRow("written through the second, heard on the first") << 1 << 0;
    }
    void changesReachSubscribersOfTheOtherServer()
    {
        QFETCH(int, writer);
        QFETCH(int, listener);
        const TestSession user = m_server.signUp(u"scale"_s);
        // The client subscribes only on the listener while the write goes through the writer, so
        // any change heard here crossed between instances.
        RealtimeTestClient client(instance(listener), m_server.publishableKey());
        QVERIFY(client.isConnected());
        const QString topic = u"realtime:tasks-scale"_s;
        const QJsonObject joined
            = client.join(u"tasks-scale"_s, u"tasks"_s, u"user_id=eq."_s + user.userId, user.accessToken);
        QCOMPARE(joined.value(u"payload"_s).toObject().value(u"status"_s).toString(), u"ok"_s);
        // Writing only after the channel's system message keeps the insert from racing ahead of
        // the subscription.
        QVERIFY(client.waitFor([&](const QJsonObject &m) {
            return m.value(u"topic"_s).toString() == topic && m.value(u"event"_s).toString() == "system"_L1;
        }));

        // The id comes from rowFor. It is the key that picks this change out of the feed below.
        QJsonObject row = rowFor(u"tasks"_s, user.userId, {});
        row.insert(u"title"_s, u"written elsewhere"_s);
        // With return=minimal, a successful insert answers 201 with no body, which is all the
        // status check needs.
        const HttpResult written = m_server.request("POST", instance(writer) + u"/rest/v1/tasks"_s,
            user.accessToken, jsonBytes(QJsonArray { row }), { { "Prefer", "return=minimal" } });
        QCOMPARE(written.status, 201);
        const auto change = client.waitFor([&](const QJsonObject &m) {
            return m.value(u"topic"_s).toString() == topic
                && changedRecord(m).value(u"id"_s).toString() == row.value(u"id"_s).toString();
        });
        QVERIFY2(change.has_value(), "the other server's subscriber heard nothing");
        QCOMPARE(changedRecord(*change).value(u"title"_s).toString(), u"written elsewhere"_s);
    }

    void signingOutThroughOneServerEndsTheSessionOnTheOther()
    {
        const TestSession user = m_server.signUp(u"scale"_s); // through the second server
        QCOMPARE(getUser(0, user.accessToken).status, 200);

        // The refresh token is rotated once on each server, so both servers have written the
        // session's state before the logout.
        const HttpResult rotated = refresh(0, user.refreshToken);
        QCOMPARE(rotated.status, 200);
        const QByteArray access = rotated.object().value(u"access_token"_s).toString().toUtf8();
        const HttpResult rotatedAgain = refresh(1, rotated.object().value(u"refresh_token"_s).toString());
        QCOMPARE(rotatedAgain.status, 200);
        QCOMPARE(getUser(1, access).status, 200);

        // scope=local ends only this session; 204 means server 1 accepted the logout.
        QCOMPARE(
            m_server.request("POST", instance(1) + u"/auth/v1/logout?scope=local"_s, access).status, 204);
        const HttpResult after = getUser(0, access);
        // The same access token passed on server 1 before the logout. A 403 session_not_found here
        // shows that server 0 saw the session end.
        QCOMPARE(after.status, 403);
        QCOMPARE(errorCode(after), u"session_not_found"_s);
        // The newest refresh token is refused too, so the session cannot be revived through either
        // server.
        QCOMPARE(refresh(0, rotatedAgain.object().value(u"refresh_token"_s).toString()).status, 400);
    }

    // A refresh token used again after its reuse interval ends the session, whichever server
    // rotated it.
    void reusingARotatedTokenOnTheOtherServerEndsTheSession()
    {
        const TestSession user = m_server.signUp(u"scale"_s);
        const HttpResult rotated = refresh(0, user.refreshToken);
        QCOMPARE(rotated.status, 200);
        // Waiting past the 3-second window makes the second use of the old token count as reuse,
        // not a tolerated retry.
        QTest::qWait(3500); // the fixture's refresh_reuse_seconds is 3
        const HttpResult reused = refresh(1, user.refreshToken);
        QCOMPARE(reused.status, 400);
        QCOMPARE(errorCode(reused), u"refresh_token_already_used"_s);
        // Both the newer refresh token and its access token stop working, which shows that reuse
        // ended the whole session.
        QCOMPARE(refresh(0, rotated.object().value(u"refresh_token"_s).toString()).status, 400);
        QCOMPARE(getUser(0, rotated.object().value(u"access_token"_s).toString().toUtf8()).status, 403);
    }
};

QTEST_GUILESS_MAIN(TestServerScaleOut)
#include "tst_server_scale_out.moc"
