/*
 * Sets up a signed-in device over a scripted network. The constructor answers the password-token
 * request, signs in, then clears the request log, so each test sees only its own traffic. Helpers
 * build the exact request strings the engines send and script answers for them. Others read back
 * what was pushed and store or load records in a real database inside a temporary folder. The
 * members are declared in the order they depend on one another, because that is the order they are
 * initialised in.
 */
#pragma once

#include "data/local/app_database.h"
#include "data/local/record_mapping.h"
#include "data/local/table_writer.h"
#include "data/sync/row_formats.h"
#include "fake_transport.h"
#include "fixed_clock.h"
#include "platform/supabase/auth_client.h"
#include "platform/supabase/rest_client.h"
#include "platform/supabase/secret_store.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

// A signed-in device over a scripted server: a real store in a temporary folder and the backend
// client the engines use.
struct SyncFixture
{
    // The owner of every row built by task(); fetchOf filters reads by this id.
    static inline const QString userId = u"5b3c1f3e-0000-4000-8000-000000000001"_s;
    // A fixed UTC start for the fixture's clock; task() counts its change times in seconds from
    // it.
    static inline const QDateTime base { QDate(2026, 12, 17), QTime(9, 0), Qt::UTC };

    SyncFixture()
    {
        network.answerJson(u"POST /auth/v1/token?grant_type=password"_s, 200,
            QJsonObject { { "access_token"_L1, "a1"_L1 }, { "refresh_token"_L1, "r1"_L1 },
                { "expires_in"_L1, 3600 }, { "user"_L1, QJsonObject { { "id"_L1, userId } } } });
        // waitForTask blocks until sign-in completes, so the auth client holds the scripted tokens
        // before any test runs.
        waitForTask(auth.signInWithPassword(u"ada@example.org"_s, u"pw"_s));
        // Clearing the log after sign-in lets pushed() and request checks see only the requests
        // made by the test.
        network.requests.clear();
    }

    // The request a table read of `table` is sent as.
    static QString fetchOf(const QString &table, bool byUser = true)
    {
        // fetchOf(u"tasks"_s) yields "GET /rest/v1/tasks?select=*&user_id=eq." followed by userId;
        // passing byUser as false leaves the filter off.
        return u"GET /rest/v1/"_s + table + u"?select=*"_s
            + (byUser ? u"&user_id=eq."_s + userId : QString());
    }
    static QString pushOf(const QString &table, const QString &conflictTarget = u"id"_s)
    {
        // For example, pushOf(u"settings"_s, u"user_id"_s) gives "POST
        // /rest/v1/settings?on_conflict=user_id"; the default conflict target is id.
        return u"POST /rest/v1/"_s + table + u"?on_conflict="_s + conflictTarget;
    }

    // Answers the next read of `table` with `rows`, tagged `etag` when given.
    void serve(const QString &request, const QList<QJsonObject> &rows, const QByteArray &etag = {})
    {
        QJsonArray array;
        for (const QJsonObject &row : rows)
            array.append(row);
        // Status 200 with a compact JSON array body; the ETag header is added only when etag is
        // non-empty.
        HttpResponse response { .status = 200, .body = QJsonDocument(array).toJson(QJsonDocument::Compact) };
        if (!etag.isEmpty())
            response.headers.append({ "ETag"_ba, etag });
        network.answer(request, std::move(response));
    }
    void notModified(const QString &request, const QByteArray &etag)
    {
        // A 304 answer carries no body, only the ETag.
        network.answer(request, HttpResponse { .status = 304, .headers = { { "ETag"_ba, etag } } });
    }
    void acceptPush(const QString &request) { network.answer(request, 201); }

    // The rows sent by the last push of `request`, or none.
    QJsonArray pushed(const QString &request) const
    {
        // Scans from the newest request backwards, so the last matching push wins; each request is
        // rebuilt as method, path and query in the form pushOf produces.
        for (qsizetype i = network.requests.size() - 1; i >= 0; --i) {
            const HttpRequest &sent = network.requests.at(i);
            if (u"POST "_s + sent.url.path() + u'?' + sent.url.query() == request)
                return QJsonDocument::fromJson(sent.body).array();
        }
        return {};
    }

    template <typename R> void store(const R &row)
    {
        const RowValues values = recordValues(row);
        // insertOrReplace lets a test store the same key twice and keep only the later row.
        waitForTask(database.write(
            [values](SqlConnection &c) { TableWriter::insertOrReplace(c, tableOf<R>(), values); }));
    }
    template <typename R> QList<R> stored()
    {
        // ORDER BY rowid returns rows in insertion order, and the table name is quoted as an
        // identifier.
        const QString sql = u"SELECT * FROM \""_s + tableOf<R>().name + u"\" ORDER BY rowid"_s;
        return waitForTask(database.read([sql](SqlConnection &c) { return selectRecords<R>(c, sql); }));
    }

    static Task task(const QString &id, int changedAtSeconds, const QString &title = u"A task"_s)
    {
        Task t;
        t.id = id;
        t.userId = userId;
        t.title = title;
        t.createdAt = base.toLocalTime();
        // task(id, 5) gets an updatedAt five seconds after base, turned into local time like
        // createdAt.
        t.updatedAt = base.addSecs(changedAtSeconds).toLocalTime();
        return t;
    }

    FixedClock clock { base.toLocalTime() };
    FakeTransport network;
    MemorySecretStore secrets;
    QTemporaryDir dir;
    // dir is declared before database, so the folder exists when the file path is built from it.
    AppDatabase database { dir.filePath(u"tavrel.sqlite"_s) };
    // std::get throws if parse returned anything other than a BackendConfig.
    BackendConfig config = std::get<BackendConfig>(BackendConfig::parse(
        u"http://127.0.0.1:54321"_s, u"sb_publishable_abcdefghijklmnopqrstuvwxyz01234"_s));
    // auth and rest come last because they take config, network, secrets, clock and auth, all
    // declared above them.
    AuthClient auth { config, network, secrets, clock };
    RestClient rest { config, network, auth };
};
