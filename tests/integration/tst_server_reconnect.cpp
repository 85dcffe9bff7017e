#include "admin_sql.h"
#include "realtime_test_client.h"
#include "server_process.h"
#include "test_rows.h"
#include "test_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkReply>
#include <QSet>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The test's own server logs in as this role, which has the grants of the authenticator role:
// cutting its connections, or refusing it, leaves the fixture's shared servers alone.
constexpr char kRole[] = "tavrel_reconnect_test";
constexpr char kPassword[] = "reconnect-test-password";

bool isTaskEventTitled(const QJsonObject &m, const QString &title)
{
    return m.value(u"event"_s).toString() == "postgres_changes"_L1
        && changedRecord(m).value(u"title"_s).toString() == title;
}

} // namespace

// The database ends the server's connections (an administrator's pg_terminate_backend, a
// restart): requests go on being answered, nothing acknowledged is lost, realtime resumes.
class TestServerReconnect : public QObject
{
    Q_OBJECT

private:
    TestServer m_server;
    AdminSql m_admin;
    std::unique_ptr<ServerProcess> m_process;
    QString m_url;
    TestSession m_user;

    QString rest(const QString &pathAndQuery) const { return m_url + u"/rest/v1/"_s + pathAndQuery; }

    HttpResult upsert(const QJsonArray &rows)
    {
        return m_server.request("POST", rest(u"tasks?on_conflict=id"_s), m_user.accessToken, jsonBytes(rows),
            { { "Prefer", "resolution=merge-duplicates,return=minimal" }, { "Content-Profile", "public" } });
    }

    QJsonObject task(const QString &title) const
    {
        QJsonObject row = rowFor(u"tasks"_s, m_user.userId, {});
        row.insert(u"title"_s, title);
        return row;
    }

    QSet<QString> storedTaskIds()
    {
        const auto ids = m_admin.column(
            "select id::text from public.tasks where user_id = $1", { m_user.userId.toUtf8() });
        QSet<QString> out;
        for (const QByteArray &id : ids.value_or(QList<QByteArray> {}))
            out.insert(QString::fromUtf8(id));
        return out;
    }

    // Ends every connection of the test's server, as an administrator would; returns how many.
    int cutConnections()
    {
        return m_admin
            .value(
                "select count(pg_terminate_backend(pid)) from pg_stat_activity where usename = $1", { kRole })
            .value_or("-1")
            .toInt();
    }

    // Cuts and waits until the backends are gone, so the server meets closed connections only
    // when it next uses them.
    bool cutIdleConnections()
    {
        const auto pids
            = m_admin.column("select pid::text from pg_stat_activity where usename = $1", { kRole });
        if (!pids || pids->isEmpty() || cutConnections() < 1)
            return false;
        const QByteArray list = '{' + pids->join(',') + '}';
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            if (m_admin.value("select count(*) from pg_stat_activity where pid = any($1::int[])", { list })
                == "0")
                return true;
            QTest::qWait(10);
        }
        return false;
    }

    // Writes a row now and then until the change of one arrives.
    bool changesArrive(RealtimeTestClient &client, const QString &prefix)
    {
        for (int i = 0; i < 50; ++i) {
            const QString title = prefix + u' ' + QString::number(i);
            if (upsert({ task(title) }).status != 201)
                return false;
            if (client.waitFor([&](const QJsonObject &m) { return isTaskEventTitled(m, title); }, 200))
                return true;
        }
        return false;
    }

    QByteArray serverLog() const { return m_process ? m_process->log().right(3000) : QByteArray(); }
    QByteArray failure(int status, const QByteArray &body) const
    {
        return "answered " + QByteArray::number(status) + ": " + body.left(500) + "\nserver log:\n"
            + serverLog();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.isValid(), "TAVREL_TEST_SERVER_INFO does not name the fixture's info");
        QVERIFY2(m_admin.isValid(), qPrintable(m_admin.error()));
        QVERIFY2(m_admin.value(
                     "do $$ begin "
                     "if not exists (select 1 from pg_roles where rolname = 'tavrel_reconnect_test') then "
                     "create role tavrel_reconnect_test login noinherit; end if; end $$"),
            qPrintable(m_admin.error()));
        QVERIFY(m_admin.value(
            "grant anon, authenticated, service_role, supabase_auth_admin to tavrel_reconnect_test"));
        QVERIFY(
            m_admin.value("alter role tavrel_reconnect_test login password '" + QByteArray(kPassword) + "'"));

        const QFileInfo info(qEnvironmentVariable("TAVREL_TEST_SERVER_INFO"));
        const QSettings settings(info.dir().filePath(u"main.ini"_s), QSettings::IniFormat);
        QString url = settings.value(u"database/url"_s).toString();
        QVERIFY(url.contains(u"user=authenticator"_s));
        url.replace(u"user=authenticator"_s, u"user="_s + QLatin1StringView(kRole));
        // Two connections for many clients: jobs queue, and a cut meets work in flight.
        m_process
            = std::make_unique<ServerProcess>(QHash<QString, QString> { { u"TAVREL_DATABASE_URL"_s, url },
                { u"TAVREL_DATABASE_PASSWORD"_s, QString::fromLatin1(kPassword) },
                { u"TAVREL_DATABASE_POOL_SIZE"_s, u"2"_s } });
        QString error;
        QVERIFY2(m_process->start(&error), qPrintable(error));
        m_url = m_process->url();
        m_user = m_server.signUp(u"reconnect"_s);
        QVERIFY(!m_user.accessToken.isEmpty());
    }

    void cleanupTestCase()
    {
        m_process.reset();
        m_admin.value("alter role tavrel_reconnect_test login");
    }

    // Whatever the first request after the cut is, it is answered as if nothing happened.
    void firstRequestAfterIdleConnectionsWereCut_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind : { "select", "upsert", "update", "delete", "sign-in" })
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void firstRequestAfterIdleConnectionsWereCut()
    {
        QFETCH(QString, kind);
        const QJsonObject row = task(u"before the cut"_s);
        QCOMPARE(upsert({ row }).status, 201);
        const QString byId = u"tasks?id=eq."_s + row.value(u"id"_s).toString();

        QVERIFY2(cutIdleConnections(), qPrintable(m_admin.error()));
        if (kind == "select"_L1) {
            const HttpResult r = m_server.request("GET", rest(byId + u"&select=title"_s), m_user.accessToken);
            QVERIFY2(r.status == 200, failure(r.status, r.body).constData());
            QCOMPARE(r.array().size(), 1);
        } else if (kind == "upsert"_L1) {
            const QJsonObject next = task(u"after the cut"_s);
            const HttpResult r = upsert({ next });
            QVERIFY2(r.status == 201, failure(r.status, r.body).constData());
            QVERIFY(storedTaskIds().contains(next.value(u"id"_s).toString()));
        } else if (kind == "update"_L1) {
            const HttpResult r = m_server.request("PATCH", rest(byId), m_user.accessToken,
                jsonBytes(QJsonObject { { u"title"_s, u"renamed"_s } }));
            QVERIFY2(r.status == 204, failure(r.status, r.body).constData());
            QCOMPARE(m_admin
                         .value("select title from public.tasks where id = $1",
                             { row.value(u"id"_s).toString().toUtf8() })
                         .value_or(QByteArray()),
                "renamed"_ba);
        } else if (kind == "delete"_L1) {
            const HttpResult r = m_server.request("DELETE", rest(byId), m_user.accessToken);
            QVERIFY2(r.status == 204, failure(r.status, r.body).constData());
            QVERIFY(!storedTaskIds().contains(row.value(u"id"_s).toString()));
        } else {
            const HttpResult r = m_server.request("POST", m_url + u"/auth/v1/token?grant_type=password"_s, {},
                jsonBytes(
                    QJsonObject { { u"email"_s, m_user.email }, { u"password"_s, u"correct horse"_s } }));
            QVERIFY2(r.status == 200, failure(r.status, r.body).constData());
            QVERIFY(r.object().contains(u"access_token"_s));
        }
    }

    // Many requests in flight while the connections are cut again and again. Each one is answered
    // either normally or, at worst, with the retry error; every write acknowledged is stored.
    void connectionsCutUnderLoad()
    {
        QNetworkAccessManager network;
        struct Sent
        {
            QNetworkReply *reply;
            QString id; // the row an upsert writes; empty for a read
        };
        QList<Sent> sent;
        for (int i = 0; i < 80; ++i) {
            QNetworkRequest request(QUrl(rest(
                i % 2 == 0 ? u"tasks?on_conflict=id"_s : u"tasks?select=id&user_id=eq."_s + m_user.userId)));
            request.setRawHeader("apikey", m_server.publishableKey());
            request.setRawHeader("Authorization", "Bearer " + m_user.accessToken);
            if (i % 2 == 0) {
                const QJsonObject row = task(u"load %1"_s.arg(i));
                request.setRawHeader("Content-Type", "application/json");
                request.setRawHeader("Prefer", "resolution=merge-duplicates,return=minimal");
                sent.append(
                    { network.post(request, jsonBytes(QJsonArray { row })), row.value(u"id"_s).toString() });
            } else {
                sent.append({ network.get(request), QString() });
            }
        }
        const auto pending = [&] {
            return std::any_of(
                sent.cbegin(), sent.cend(), [](const Sent &s) { return !s.reply->isFinished(); });
        };
        int cut = 0;
        for (int round = 0; round < 5 && pending(); ++round) {
            QTest::qWait(40);
            cut += std::max(0, cutConnections());
        }
        QVERIFY(cut > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!pending(), 60000);

        int retryErrors = 0;
        QSet<QString> acknowledged;
        for (const Sent &s : std::as_const(sent)) {
            const int status = s.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QByteArray body = s.reply->readAll();
            if (status == 503) {
                // The documented answer when a connection ended under a job that may have committed.
                QCOMPARE(QJsonDocument::fromJson(body).object().value(u"code"_s).toString(), u"PGRST001"_s);
                ++retryErrors;
                continue;
            }
            QVERIFY2(status == (s.id.isEmpty() ? 200 : 201), failure(status, body).constData());
            if (!s.id.isEmpty())
                acknowledged.insert(s.id);
        }
        qInfo("%d connections cut, %d of %lld requests answered with the retry error", cut, retryErrors,
            qlonglong(sent.size()));
        const QSet<QString> stored = storedTaskIds();
        for (const QString &id : std::as_const(acknowledged))
            QVERIFY2(stored.contains(id), qPrintable(u"acknowledged row %1 is missing"_s.arg(id)));

        // Afterwards everything works again.
        for (int i = 0; i < 5; ++i) {
            const QJsonObject row = task(u"after the storm"_s);
            QCOMPARE(upsert({ row }).status, 201);
            QCOMPARE(m_server
                         .request("GET", rest(u"tasks?select=id&id=eq."_s + row.value(u"id"_s).toString()),
                             m_user.accessToken)
                         .array()
                         .size(),
                1);
        }
    }

    // The change feed listens on its own connection; once cut, it listens again and changes
    // reach subscribers as before. Changes made while it is away may be missed (the protocol
    // promises no delivery), so the test writes until one arrives.
    void realtimeResumesAfterItsConnectionWasCut()
    {
        RealtimeTestClient client(m_url, m_server.publishableKey());
        QVERIFY(client.isConnected());
        const QJsonObject joined
            = client.join(u"reconnect"_s, u"tasks"_s, u"user_id=eq."_s + m_user.userId, m_user.accessToken);
        QCOMPARE(joined.value(u"payload"_s).toObject().value(u"status"_s).toString(), u"ok"_s);
        // An earlier test may have cut the listener a moment ago.
        QVERIFY2(changesArrive(client, u"before"_s), serverLog().constData());

        QVERIFY2(cutIdleConnections(), qPrintable(m_admin.error()));
        QVERIFY2(changesArrive(client, u"probe"_s), serverLog().constData());
        for (int i = 0; i < 3; ++i) {
            const QString title = u"after %1"_s.arg(i);
            QCOMPARE(upsert({ task(title) }).status, 201);
            QVERIFY(client.waitFor([&](const QJsonObject &m) { return isTaskEventTitled(m, title); }));
        }
        QVERIFY(client.isConnected());
    }

    // While the database refuses the server, requests fail promptly with the retry error rather
    // than hang; once it lets the server in again, they succeed without a restart.
    void databaseRefusesThenAcceptsAgain()
    {
        QVERIFY(m_admin.value("alter role tavrel_reconnect_test nologin"));
        QVERIFY(cutIdleConnections());
        QElapsedTimer timer;
        timer.start();
        HttpResult r = m_server.request("GET", rest(u"tasks?select=id"_s), m_user.accessToken);
        QCOMPARE(r.status, 503);
        QCOMPARE(r.object().value(u"code"_s).toString(), u"PGRST001"_s);
        QCOMPARE(
            r.object().value(u"message"_s).toString(), u"Database client error. Retrying the connection."_s);
        QVERIFY(timer.elapsed() < 10000);

        QVERIFY(m_admin.value("alter role tavrel_reconnect_test login"));
        timer.restart();
        do {
            QTest::qWait(100);
            r = m_server.request("GET", rest(u"tasks?select=id"_s), m_user.accessToken);
        } while (r.status == 503 && timer.elapsed() < 15000);
        QVERIFY2(r.status == 200, failure(r.status, r.body).constData());
        const QJsonObject row = task(u"after the refusal"_s);
        QCOMPARE(upsert({ row }).status, 201);
        QVERIFY(storedTaskIds().contains(row.value(u"id"_s).toString()));
    }
};

QTEST_GUILESS_MAIN(TestServerReconnect)
#include "tst_server_reconnect.moc"
