/*
 * Integration tests of the table API under /rest/v1, run against the fixture's server reached
 * through TestServer, which signs users up and sends each request. Each test signs up its own
 * users and seeds its own rows, so tests never read each other's data. Answers are checked for
 * status, PostgREST error code, Content-Range and body; where the exact bytes matter, the expected
 * body is computed by PostgreSQL itself through AdminSql with json_agg over the equivalent select.
 * Header parsing and size limits are probed over a raw QTcpSocket, so each head reaches the server
 * exactly as written.
 */
#include "admin_sql.h"
#include "auth/jwt.h"
#include "test_rows.h"
#include "test_server.h"

#include <QDateTime>
#include <QTcpSocket>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

// The table API: row-level security for every table, and PostgREST's answers and errors.
class TestServerRest : public QObject
{
    Q_OBJECT

private:
    // The fixture's running server: every request, sign-up, key and JWT secret used below comes
    // from it, and initTestCase fails first if it is not valid.
    TestServer m_server;

    // The path and query are appended as given, so callers write PostgREST filters directly, e.g.
    // "tasks?select=id" becomes the server URL plus "/rest/v1/tasks?select=id".
    QString rest(const QString &pathAndQuery) const { return m_server.url() + u"/rest/v1/"_s + pathAndQuery; }

    // Writes rows through POST with on_conflict on the table's key. With merge, merge-duplicates
    // turns a row whose key already exists into an update of it; with merge false the POST is a
    // plain insert, so an existing key becomes a conflict instead of an overwrite. return=minimal
    // asks for no body, so callers look only at the status.
    HttpResult upsert(
        const QString &table, const QJsonArray &rows, const QByteArray &bearer, bool merge = true)
    {
        // settings has one row per user and is keyed by user_id; every other table by id. This
        // must agree with keyOf, which the read and filter helpers use.
        const QString target = table == "settings"_L1 ? u"user_id"_s : u"id"_s;
        // Names the schema the write goes to.
        QList<QPair<QByteArray, QByteArray>> headers { { "Content-Profile", "public" } };
        if (merge)
            headers.append(
                qMakePair(QByteArray("Prefer"), QByteArray("resolution=merge-duplicates,return=minimal")));
        return m_server.request(
            "POST", rest(table + u"?on_conflict="_s + target), bearer, jsonBytes(rows), headers);
    }

    // The column that identifies a row in eq. filters, chosen the same way as upsert's conflict
    // target.
    QString keyOf(const QString &table) const { return table == "settings"_L1 ? u"user_id"_s : u"id"_s; }

    // The row as its owner sees it, or an empty object.
    QJsonObject ownerView(const QString &table, const QJsonObject &row, const QByteArray &ownerToken)
    {
        // Reads with the owner's token, filtered on the row's own key, so at most one row can come
        // back.
        const QString key = keyOf(table);
        const HttpResult r = m_server.request(
            "GET", rest(table + u"?select=*&"_s + key + u"=eq."_s + row.value(key).toString()), ownerToken);
        // An empty array, because the row was deleted or is not visible to the token, gives an
        // empty object; callers test for that with isEmpty.
        return r.array().isEmpty() ? QJsonObject {} : r.array().first().toObject();
    }

    // Stores a task for the user and returns its id, which rowFor takes as its third argument so
    // rows of tables that point at a task can be built.
    QString createTask(const TestSession &user)
    {
        const QJsonObject task = rowFor(u"tasks"_s, user.userId, {});
        upsert(u"tasks"_s, { task }, user.accessToken);
        return task.value(u"id"_s).toString();
    }

    // A user with five tasks T0..T4: priority 1..5, an estimate on every other one.
    TestSession userWithFiveTasks()
    {
        // Estimates go on even indexes only: T0 = 10, T2 = 30, T4 = 50, while T1 and T3 stay null.
        // Several filter cases below are worked out from these values and from priority = index +
        // 1.
        const TestSession user = m_server.signUp();
        QJsonArray rows;
        for (int i = 0; i < 5; ++i) {
            QJsonObject row = rowFor(u"tasks"_s, user.userId, {});
            row.insert(u"title"_s, u"T%1"_s.arg(i));
            row.insert(u"priority_level"_s, i + 1);
            row.insert(
                u"estimated_minutes"_s, i % 2 ? QJsonValue(QJsonValue::Null) : QJsonValue((i + 1) * 10));
            rows.append(row);
        }
        const int status = upsert(u"tasks"_s, rows, user.accessToken).status;
        // A warning instead of a failed check, because QVERIFY and QCOMPARE return from the
        // function and so can only be used in functions returning void.
        if (status != 201)
            qWarning() << "seeding the five tasks answered" << status;
        return user;
    }

    // Keeps the answer's order, so comparing the list also checks any order= clause.
    static QStringList titlesOf(const QJsonArray &rows)
    {
        QStringList titles;
        for (const QJsonValue &row : rows)
            titles.append(row.toObject().value(u"title"_s).toString());
        return titles;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without the fixture's info there is no server to test, so every later test would fail
        // for that reason alone.
        QVERIFY2(m_server.isValid(), "TAVREL_TEST_SERVER_INFO does not name the fixture's info");
    }

    // One run of rowLevelSecurity per table listed by allTables.
    void rowLevelSecurity_data()
    {
        QTest::addColumn<QString>("table");
        for (const QString &table : allTables())
            QTest::newRow(qPrintable(table)) << table;
    }
    // For one table: the owner writes a row; a second user and anon, whose bearer is the
    // publishable key, try to read, insert, overwrite, update and delete it; the owner then fails
    // to hand it away and finally deletes it. The stored value of the table's mutable column is
    // compared after each attempt.
    void rowLevelSecurity()
    {
        QFETCH(QString, table);
        const TestSession owner = m_server.signUp(u"owner"_s);
        const TestSession other = m_server.signUp(u"other"_s);
        const QByteArray anon = m_server.publishableKey();
        const QString key = keyOf(table);
        const QString column = mutableColumn(table);
        // The row points at a fresh task of the owner, so tables whose rows need a task have a
        // valid one.
        const QJsonObject row = rowFor(table, owner.userId, createTask(owner));

        QCOMPARE(upsert(table, { row }, owner.accessToken).status, 201);
        const QJsonObject stored = ownerView(table, row, owner.accessToken);
        // Confirms the write happened, so the later checks that nothing changed compare against a
        // stored value.
        QCOMPARE(stored.value(column), row.value(column));

        // Reading: the other user and anon see nothing, with or without a filter.
        for (const QByteArray &stranger : { other.accessToken, anon }) {
            // Hidden rows give 200 with an empty array rather than an error, both for an
            // unfiltered read and for a read filtered on the row's key.
            HttpResult r = m_server.request("GET", rest(table + u"?select=*"_s), stranger);
            QCOMPARE(r.status, 200);
            QCOMPARE(r.array().size(), 0);
            r = m_server.request(
                "GET", rest(table + u"?select=*&"_s + key + u"=eq."_s + row.value(key).toString()), stranger);
            QCOMPARE(r.array().size(), 0);
        }

        // Inserting rows that belong to the owner.
        QJsonObject foreign = rowFor(table, owner.userId, row.value(u"task_id"_s).toString());
        // settings is keyed by user_id, so the owner's existing row is the settings row this
        // insert targets.
        if (table == "settings"_L1)
            foreign = row;
        // A plain insert, without merge: a signed-in stranger gets 403 and anon 401, both with
        // 42501, PostgreSQL's insufficient_privilege.
        HttpResult r = upsert(table, { foreign }, other.accessToken, false);
        QCOMPARE(r.status, table == "settings"_L1 ? 403 : 403);
        QCOMPARE(r.object().value(u"code"_s).toString(), u"42501"_s);
        r = upsert(table, { foreign }, anon, false);
        QCOMPARE(r.status, 401);
        QCOMPARE(r.object().value(u"code"_s).toString(), u"42501"_s);

        // Overwriting the owner's row through an upsert on its key.
        QJsonObject hijack = row;
        hijack.insert(column, u"taken over"_s);
        // Outside settings the row is also handed to the stranger, so the new row would pass a
        // check on its own owner; for settings user_id is the key, so changing it would name a
        // different row.
        if (hijack.contains(u"user_id"_s) && table != "settings"_L1)
            hijack.insert(u"user_id"_s, other.userId);
        r = upsert(table, { hijack }, other.accessToken);
        QCOMPARE(r.status, 403);
        QCOMPARE(upsert(table, { hijack }, anon).status, 401);

        // Updating and deleting by key: no error, but nothing happens.
        const QString byKey = table + u"?"_s + key + u"=eq."_s + row.value(key).toString();
        // Strangers match no visible row, so PATCH and DELETE succeed while changing nothing; the
        // owner's view right after shows the original value.
        for (const QByteArray &stranger : { other.accessToken, anon }) {
            QVERIFY(m_server
                        .request("PATCH", rest(byKey), stranger,
                            jsonBytes(QJsonObject { { column, u"changed"_s } }))
                        .status
                < 300);
            QVERIFY(m_server.request("DELETE", rest(byKey), stranger).status < 300);
        }
        QCOMPARE(ownerView(table, row, owner.accessToken).value(column), row.value(column));

        // The owner cannot hand the row to someone else.
        const QJsonObject move = table == "subtasks"_L1 ? QJsonObject { { u"task_id"_s, createTask(other) } }
                                                        : QJsonObject { { u"user_id"_s, other.userId } };
        r = m_server.request("PATCH", rest(byKey), owner.accessToken, jsonBytes(move));
        // The new value fails the row check, so the update is refused with 42501 instead of
        // silently changing nothing.
        QCOMPARE(r.status, 403);
        QCOMPARE(r.object().value(u"code"_s).toString(), u"42501"_s);
        // Skipped for settings and subtasks: everywhere else a new row in another user's name is
        // refused to the owner.
        if (table != "settings"_L1 && table != "subtasks"_L1) {
            QCOMPARE(upsert(table, { rowFor(table, other.userId, {}) }, owner.accessToken).status, 403);
        }
        QCOMPARE(ownerView(table, row, owner.accessToken).value(column), row.value(column));

        // The owner can delete it.
        QCOMPARE(m_server.request("DELETE", rest(byKey), owner.accessToken).status, 204);
        QVERIFY(ownerView(table, row, owner.accessToken).isEmpty());
    }

    // merge-duplicates overwrites the whole row with the values sent: a column sent as null
    // becomes null instead of being kept, and timestamps are stored as sent.
    void upsertInsertsThenOverwritesWhole()
    {
        const TestSession user = m_server.signUp();
        QJsonObject first = rowFor(u"tasks"_s, user.userId, {});
        first.insert(u"note"_s, u"keep?"_s);
        first.insert(u"due_date"_s, u"2026-05-01"_s);
        first.insert(u"updated_at"_s, u"2026-05-01T08:30:00.123456Z"_s);
        QJsonObject second = rowFor(u"tasks"_s, user.userId, {});
        second.insert(u"note"_s, u"second"_s);
        second.insert(u"due_date"_s, QJsonValue::Null);
        // Reading the response status: 201 when at least one row was created.
        QCOMPARE(upsert(u"tasks"_s, { first }, user.accessToken).status, 201);

        // One new row among existing ones: 201; only existing rows: 200.
        QJsonObject changed = first;
        changed.insert(u"note"_s, QJsonValue::Null);
        changed.insert(u"title"_s, u"Renamed"_s);
        // changed already exists and second is new, so the batch answers 201; sent again, both
        // exist and it answers 200.
        QCOMPARE(upsert(u"tasks"_s, { changed, second }, user.accessToken).status, 201);
        QCOMPARE(upsert(u"tasks"_s, { changed, second }, user.accessToken).status, 200);

        // Both of the user's rows come back; the renamed one is read as the first in title order.
        const HttpResult r = m_server.request("GET",
            rest(u"tasks?select=*&user_id=eq."_s + user.userId + u"&order=title.asc"_s), user.accessToken);
        QCOMPARE(r.status, 200);
        const QJsonArray rows = r.array();
        QCOMPARE(rows.size(), 2);
        const QJsonObject stored = rows[0].toObject();
        QCOMPARE(stored.value(u"title"_s).toString(), u"Renamed"_s);
        QVERIFY(stored.value(u"note"_s).isNull());
        QCOMPARE(stored.value(u"due_date"_s).toString(), u"2026-05-01"_s);
        // Stored as sent, to the microsecond: the app compares its own timestamps after a copy.
        const auto instant
            = [](const QJsonValue &v) { return QDateTime::fromString(v.toString(), Qt::ISODateWithMs); };
        QCOMPARE(instant(stored.value(u"updated_at"_s)).toMSecsSinceEpoch(),
            instant(first.value(u"updated_at"_s)).toMSecsSinceEpoch());
        QVERIFY(stored.value(u"updated_at"_s).toString().contains(u".123456"_s));
        // created_at from the sent row is kept, not replaced by the server.
        QCOMPARE(instant(stored.value(u"created_at"_s)), instant(first.value(u"created_at"_s)));
        // select=* returns every column, so this count pins the number of columns in tasks.
        QCOMPARE(stored.keys().size(), 24);
    }

    // The rows leave the database one by one and are joined by the server; the answer must still
    // be, byte for byte, what json_agg over the same select gives: the clients parse
    // PostgreSQL's own JSON forms (timestamps, numbers, escapes) and nothing else.
    void selectAnswersAsJsonAggDoes_data()
    {
        // query is sent to the API with USER replaced by the user's id; sql is the same select run
        // directly with that id bound as $1; rows is the count both must return.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<int>("rows");
        QTest::newRow("all columns") << u"select=*&user_id=eq.USER"_s
                                     << "select * from public.tasks where user_id = $1"_ba << 3;
        QTest::newRow("chosen columns, ordered")
            << u"select=title,done_at,day_position,due_date&user_id=eq.USER&order=backlog_position.desc"_s
            << "select title, done_at, day_position, due_date from public.tasks where user_id = $1 "
               "order by backlog_position desc"_ba
            << 3;
        QTest::newRow("one row") << u"select=*&user_id=eq.USER&order=title&limit=1"_s
                                 << "select * from public.tasks where user_id = $1 order by title limit 1"_ba
                                 << 1;
        // The SQL side writes the literal 'nothing' because only the user's id is passed as a
        // parameter.
        QTest::newRow("no rows") << u"select=*&user_id=eq.USER&title=eq.nothing"_s
                                 << "select * from public.tasks where user_id = $1 and title = 'nothing'"_ba
                                 << 0;
    }
    // Stores three tasks chosen to stress JSON output, reads them through the API, then compares
    // the body byte for byte with json_agg over the same select computed by PostgreSQL.
    void selectAnswersAsJsonAggDoes()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, sql);
        QFETCH(int, rows);
        AdminSql admin;
        QVERIFY2(admin.isValid(), qPrintable(admin.error()));
        const TestSession user = m_server.signUp();

        // The title mixes quotes, backslash, slash, control characters, non-ASCII and a character
        // outside the basic plane, so every escaping rule of the JSON output is exercised.
        QJsonObject escapes = rowFor(u"tasks"_s, user.userId, {});
        escapes.insert(u"title"_s,
            u"Quote \" backslash \\ slash / newline \n tab \t bell \u0007 \u00e4\u00df\u20ac \U0001F600 <b>&amp;"_s);
        escapes.insert(u"done_at"_s, u"2026-05-01T08:30:00.123456+02:00"_s);
        escapes.insert(u"due_date"_s, u"2026-12-31"_s);
        escapes.insert(u"backlog_position"_s, 0.1);
        // Numbers that JSON writers often print differently: 0.1, 1e21, -0.5 and the largest
        // 32-bit integer.
        escapes.insert(u"day_position"_s, 1e21);
        escapes.insert(u"actual_minutes"_s, -0.5);
        escapes.insert(u"estimated_minutes"_s, 2147483647);
        // Only the columns the insert needs, so every other column shows its stored default.
        QJsonObject defaults { { u"id"_s, newId() }, { u"user_id"_s, user.userId },
            { u"title"_s, u"Defaults"_s }, { u"status"_s, u"backlog"_s } };
        QJsonObject nested = rowFor(u"tasks"_s, user.userId, {});
        nested.insert(u"title"_s, u"Nested"_s);
        nested.insert(u"recurrence"_s, u"{\"every\":[1,2]}"_s);
        nested.insert(u"backlog_position"_s, 3);
        for (const QJsonObject &row : { escapes, defaults, nested })
            QCOMPARE(upsert(u"tasks"_s, { row }, user.accessToken).status, 201);

        const HttpResult r = m_server.request(
            "GET", rest(u"tasks?"_s + QString(query).replace(u"USER"_s, user.userId)), user.accessToken);
        QCOMPARE(r.status, 200);
        QCOMPARE(r.array().size(), rows);
        // Timestamps leave the server in UTC; ask for the same.
        QVERIFY2(admin.value("set timezone = 'UTC'"), qPrintable(admin.error()));
        // json_agg over zero rows yields NULL, while the API answers [], so coalesce makes the "no
        // rows" case compare equal.
        const auto expected = admin.value(
            "select coalesce(json_agg(_row), '[]')::text from (" + sql + ") _row", { user.userId.toUtf8() });
        QVERIFY2(expected, qPrintable(admin.error()));
        QCOMPARE(r.body, *expected);
        QCOMPARE(r.header("Content-Range"),
            rows > 0 ? "0-" + QByteArray::number(rows - 1) + "/*" : QByteArray("*/*"));
    }

    // return=representation shows the rows as stored, in the same JSON as a select.
    void upsertWithRepresentationAnswersTheStoredRows()
    {
        // Admin connection of its own, used only to compute the expected JSON.
        AdminSql admin;
        QVERIFY2(admin.isValid(), qPrintable(admin.error()));
        const TestSession user = m_server.signUp();
        QJsonObject first = rowFor(u"tasks"_s, user.userId, {});
        first.insert(u"title"_s, u"A"_s);
        // An offset and half a second, so the answer must show the stored value converted to UTC
        // rather than the text sent.
        first.insert(u"done_at"_s, u"2026-05-01T08:30:00.5+02:00"_s);
        first.insert(u"day_position"_s, 0.1);
        QJsonObject second = rowFor(u"tasks"_s, user.userId, {});
        second.insert(u"title"_s, u"B"_s);
        second.insert(u"done_at"_s, QJsonValue::Null);
        second.insert(u"day_position"_s, 1e21);
        // return=representation makes the POST answer with the stored rows instead of an empty
        // body.
        const HttpResult r = m_server.request("POST", rest(u"tasks?on_conflict=id"_s), user.accessToken,
            jsonBytes(QJsonArray { first, second }),
            { { "Prefer", "resolution=merge-duplicates,return=representation" } });
        QCOMPARE(r.status, 201);
        QVERIFY2(admin.value("set timezone = 'UTC'"), qPrintable(admin.error()));
        // A before B both in the order sent and in title order, so the ordered json_agg is the
        // exact expected body; no coalesce because two rows exist.
        const auto expected = admin.value("select json_agg(_row)::text from (select * from public.tasks "
                                          "where user_id = $1 order by title) _row",
            { user.userId.toUtf8() });
        QVERIFY2(expected, qPrintable(admin.error()));
        QCOMPARE(r.body, *expected);
    }

    // Upserts on user_id: the first write creates the user's settings row (201), the second merges
    // into it (200), and one row with the new limit remains.
    void settingsUpsertOnUserId()
    {
        const TestSession user = m_server.signUp();
        QJsonObject settings = rowFor(u"settings"_s, user.userId, {});
        QCOMPARE(upsert(u"settings"_s, { settings }, user.accessToken).status, 201);
        settings.insert(u"daily_limit"_s, 7);
        QCOMPARE(upsert(u"settings"_s, { settings }, user.accessToken).status, 200);
        const HttpResult r = m_server.request(
            "GET", rest(u"settings?select=*&user_id=eq."_s + user.userId), user.accessToken);
        QCOMPARE(r.array().size(), 1);
        QCOMPARE(r.array().first().toObject().value(u"daily_limit"_s).toInt(), 7);
    }

    // Each row gives the method, path, body, expected status and expected error code; an empty
    // code means a success that is not inspected. In bodies USER and ID are placeholders, and
    // EXISTING is swapped in badRequests for a row already stored.
    void badRequests_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        const QByteArray task = R"([{"id":"ID","user_id":"USER","title":"t","status":"backlog"}])";
        QTest::newRow("malformed JSON") << "POST"_ba << u"tasks"_s << "[{\"id\":"_ba << 400 << u"PGRST102"_s;
        // Rows of one batch must carry the same keys; the second row lacks two of them.
        QTest::newRow("keys differ")
            << "POST"_ba << u"tasks"_s
            << R"([{"id":"ID","user_id":"USER","title":"a","status":"backlog"},{"id":"ID","title":"b"}])"_ba
            << 400 << u"PGRST102"_s;
        QTest::newRow("unknown column")
            << "POST"_ba << u"tasks"_s
            << R"([{"id":"ID","user_id":"USER","title":"t","status":"backlog","colour":"red"}])"_ba << 400
            << u"PGRST204"_s;
        QTest::newRow("filter on unknown column")
            << "GET"_ba << u"tasks?select=*&owner=eq.1"_s << QByteArray() << 400 << u"42703"_s;
        QTest::newRow("unknown column selected")
            << "GET"_ba << u"tasks?select=id,secret"_s << QByteArray() << 400 << u"42703"_s;
        QTest::newRow("unknown operator")
            << "GET"_ba << u"tasks?select=*&title=near.x"_s << QByteArray() << 400 << u"PGRST100"_s;
        QTest::newRow("unknown table")
            << "GET"_ba << u"users?select=*"_s << QByteArray() << 404 << u"PGRST205"_s;
        QTest::newRow("table of another schema")
            << "GET"_ba << u"auth.users?select=*"_s << QByteArray() << 404 << u"PGRST205"_s;
        // The text is not a uuid, so PostgreSQL's 22P02, invalid_text_representation, comes back.
        QTest::newRow("not a uuid") << "GET"_ba << u"tasks?select=*&user_id=eq.local-user"_s << QByteArray()
                                    << 400 << u"22P02"_s;
        // Without title the insert breaks a not-null column, 23502.
        QTest::newRow("missing title")
            << "POST"_ba << u"tasks"_s << R"([{"id":"ID","user_id":"USER","status":"backlog"}])"_ba << 400
            << u"23502"_s;
        // The request adds no merge preference, so inserting a stored id again breaks the unique
        // key: 409 with 23505.
        QTest::newRow("plain insert of an existing id")
            << "POST"_ba << u"tasks"_s << QByteArray("EXISTING") << 409 << u"23505"_s;
        // The statement text is only a value compared with title, so it matches nothing and the
        // read answers 200.
        QTest::newRow("injection in a value")
            << "GET"_ba << u"tasks?select=*&title=eq.x'%3Bdrop%20table%20tasks%3B--"_s << QByteArray() << 200
            << QString();
        // The quoted name with a semicolon is read as one column name, which does not exist:
        // 42703, undefined_column.
        QTest::newRow("injection in a name")
            << "GET"_ba << u"tasks?select=*&%22title%22%3Bdrop=eq.1"_s << QByteArray() << 400 << u"42703"_s;
        Q_UNUSED(task);
    }
    // Sends each bad request with a fresh user's token and checks status and error body; a plain
    // read afterwards confirms the server still serves that user normally.
    void badRequests()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, code);
        const TestSession user = m_server.signUp();
        // Stores a row first, then sends that same row as the plain insert body.
        if (body == "EXISTING") {
            const QJsonObject row = rowFor(u"tasks"_s, user.userId, {});
            upsert(u"tasks"_s, { row }, user.accessToken);
            body = jsonBytes(QJsonArray { row });
        }
        // replace swaps every occurrence, so all ID placeholders in one body get the same new id.
        body.replace("USER", user.userId.toUtf8()).replace("ID", newId().toUtf8());
        const HttpResult r = m_server.request(method, rest(path), user.accessToken, body);
        QCOMPARE(r.status, status);
        if (!code.isEmpty()) {
            QCOMPARE(r.object().value(u"code"_s).toString(), code);
            // Every error body carries code, message, details and hint.
            QVERIFY(r.object().contains(u"message"_s));
            QVERIFY(r.object().contains(u"details"_s));
            QVERIFY(r.object().contains(u"hint"_s));
        }
        QCOMPARE(m_server.request("GET", rest(u"tasks?select=id"_s), user.accessToken).status, 200);
    }

    // Tokens the API must refuse: expired, unparseable, signed with another secret, naming a role
    // outside the API roles, and meant for another audience; and a request with no API key.
    void tokenErrors()
    {
        // exp one second in the past, so the signature is valid but the token has expired: 401
        // with PGRST303 and invalid_token in WWW-Authenticate.
        QJsonObject claims { { u"sub"_s, newId() }, { u"role"_s, u"authenticated"_s },
            { u"exp"_s, double(QDateTime::currentSecsSinceEpoch() - 1) } };
        HttpResult r
            = m_server.request("GET", rest(u"tasks?select=*"_s), jwt::sign(claims, m_server.jwtSecret()));
        QCOMPARE(r.status, 401);
        QCOMPARE(r.object().value(u"code"_s).toString(), u"PGRST303"_s);
        QVERIFY(r.header("WWW-Authenticate").contains("invalid_token"));

        // Three dot-separated parts that are not a signed token: PGRST301.
        r = m_server.request("GET", rest(u"tasks?select=*"_s), "abc.def.ghi");
        QCOMPARE(r.status, 401);
        QCOMPARE(r.object().value(u"code"_s).toString(), u"PGRST301"_s);

        // A token we did not sign must not pass, whatever role it names.
        claims.insert(u"exp"_s, double(QDateTime::currentSecsSinceEpoch() + 60));
        claims.insert(u"role"_s, u"service_role"_s);
        // exp is now in the future, so only the foreign signature can be the reason for the 401,
        // even though the role names service_role.
        r = m_server.request(
            "GET", rest(u"tasks?select=*"_s), jwt::sign(claims, "a different secret that is long enough!!"));
        QCOMPARE(r.status, 401);
        // A validly signed token may still only name one of the API roles.
        claims.insert(u"aud"_s, u"authenticated"_s);
        claims.insert(u"iss"_s, m_server.jwtIssuer());
        claims.insert(u"role"_s, u"postgres"_s);
        r = m_server.request("GET", rest(u"tasks?select=*"_s), jwt::sign(claims, m_server.jwtSecret()));
        QCOMPARE(r.status, 401);
        // Nor is one of another purpose an access token.
        claims.insert(u"role"_s, u"authenticated"_s);
        claims.insert(u"aud"_s, u"email_link"_s);
        r = m_server.request("GET", rest(u"tasks?select=*"_s), jwt::sign(claims, m_server.jwtSecret()));
        QCOMPARE(r.status, 401);
        QCOMPARE(r.object().value(u"code"_s).toString(), u"PGRST301"_s);

        // An empty apikey header counts as no key.
        r = m_server.request("GET", rest(u"tasks?select=*"_s), {}, {}, { { "apikey", QByteArray() } });
        QCOMPARE(r.status, 401);
        QCOMPARE(r.object().value(u"message"_s).toString(), u"No API key found in request"_s);
    }

    // The secret key, sent as both bearer and apikey, reads another user's row without that user's
    // token.
    void serviceKeyBypassesRowLevelSecurity()
    {
        const TestSession user = m_server.signUp();
        upsert(u"tasks"_s, { rowFor(u"tasks"_s, user.userId, {}) }, user.accessToken);
        const HttpResult r = m_server.request("GET", rest(u"tasks?select=id&user_id=eq."_s + user.userId),
            m_server.secretKey(), {}, { { "apikey", m_server.secretKey() } });
        QCOMPARE(r.status, 200);
        QCOMPARE(r.array().size(), 1);
    }

    // Estimates go on even indexes as i * 10: T0 = 0, T2 = 20, T4 = 40, and T1 and T3 are null. So
    // is.null gives T1, T3; gte.20 descending gives T4, T2; an in-list naming a missing title
    // still gives T0, T3; neq.T0 leaves T1..T4, and offset 1 with limit 2 gives T2, T3.
    void filtersAndPaging()
    {
        const TestSession user = m_server.signUp();
        QJsonArray rows;
        for (int i = 0; i < 5; ++i) {
            QJsonObject row = rowFor(u"tasks"_s, user.userId, {});
            row.insert(u"title"_s, u"T%1"_s.arg(i));
            row.insert(
                u"estimated_minutes"_s, i % 2 == 0 ? QJsonValue(i * 10) : QJsonValue(QJsonValue::Null));
            rows.append(row);
        }
        QCOMPARE(upsert(u"tasks"_s, rows, user.accessToken).status, 201);
        const auto titles = [&](const QString &query) {
            QStringList out;
            for (const QJsonValue &v :
                m_server.request("GET", rest(u"tasks?select=title&"_s + query), user.accessToken).array())
                out.append(v.toObject().value(u"title"_s).toString());
            return out;
        };
        QCOMPARE(titles(u"estimated_minutes=is.null&order=title"_s), (QStringList { u"T1"_s, u"T3"_s }));
        QCOMPARE(titles(u"estimated_minutes=gte.20&order=title.desc"_s), (QStringList { u"T4"_s, u"T2"_s }));
        QCOMPARE(titles(u"title=in.(T0,T3,nope)&order=title"_s), (QStringList { u"T0"_s, u"T3"_s }));
        QCOMPARE(titles(u"title=neq.T0&order=title&limit=2&offset=1"_s), (QStringList { u"T2"_s, u"T3"_s }));
    }

    // Accept: application/vnd.pgrst.object+json answers the one row as an object, and refuses
    // none or several; a write that would answer several rows (or none) is undone.
    void objectAnswers_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer"); // the object's title, or the error's details
        // NEWID occurs once here; joined twice into an array, objectAnswers gives each copy its
        // own id, so both rows are insertable and only the count refuses them.
        const QByteArray task = R"({"id":"NEWID","user_id":"USER","title":"Fresh","status":"backlog"})";
        const QByteArray note = R"({"note":"changed"})";
        QTest::newRow("read of one row") << "GET"_ba << u"title=eq.T2"_s << QByteArray() << 200 << u"T2"_s;
        QTest::newRow("read of no row")
            << "GET"_ba << u"title=eq.none"_s << QByteArray() << 406 << u"The result contains 0 rows"_s;
        // With only the user filter all five seeded tasks match.
        QTest::newRow("read of several rows")
            << "GET"_ba << QString() << QByteArray() << 406 << u"The result contains 5 rows"_s;
        QTest::newRow("read limited to one row")
            << "GET"_ba << u"order=title.desc&limit=1"_s << QByteArray() << 200 << u"T4"_s;
        QTest::newRow("insert of one row") << "POST"_ba << QString() << task << 201 << u"Fresh"_s;
        QTest::newRow("insert of two rows is undone")
            << "POST"_ba << QString() << "[" + task + "," + task + "]" << 406
            << u"The result contains 2 rows"_s;
        QTest::newRow("update of one row") << "PATCH"_ba << u"title=eq.T3"_s << note << 200 << u"T3"_s;
        // Priorities 4 and 5 are T3 and T4; for delete, lte.2 picks T0 and T1.
        QTest::newRow("update of two rows is undone")
            << "PATCH"_ba << u"priority_level=gte.4"_s << note << 406 << u"The result contains 2 rows"_s;
        QTest::newRow("delete of no row")
            << "DELETE"_ba << u"title=eq.none"_s << QByteArray() << 406 << u"The result contains 0 rows"_s;
        QTest::newRow("delete of two rows is undone")
            << "DELETE"_ba << u"priority_level=lte.2"_s << QByteArray() << 406
            << u"The result contains 2 rows"_s;
    }
    // Runs one request against a fresh user with five tasks, asking for a single object. A success
    // must carry the object media type and the expected title; a refusal must be PGRST116 with the
    // row count in details, and the tasks must be unchanged afterwards.
    void objectAnswers()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, answer);
        const TestSession user = userWithFiveTasks();
        body.replace("USER", user.userId.toUtf8());
        // Swaps one NEWID at a time, so each occurrence gets a different id; replacing all at once
        // would give both rows the same key.
        while (body.contains("NEWID"))
            body.replace(body.indexOf("NEWID"), 5, newId().toUtf8());
        // Inserts go to the bare table; other methods are limited to this user's rows plus the
        // case's filter.
        const QString path
            = method == "POST" ? u"tasks"_s : u"tasks?user_id=eq.%1&%2"_s.arg(user.userId, query);
        const HttpResult r = m_server.request(method, rest(path), user.accessToken, body,
            { { "Accept", "application/vnd.pgrst.object+json" }, { "Prefer", "return=representation" } });
        QCOMPARE(r.status, status);
        if (status < 300) {
            QVERIFY(r.header("Content-Type").startsWith("application/vnd.pgrst.object+json"));
            QCOMPARE(r.object().value(u"title"_s).toString(), answer);
            return;
        }
        QCOMPARE(r.object().value(u"code"_s).toString(), u"PGRST116"_s);
        QCOMPARE(
            r.object().value(u"message"_s).toString(), u"Cannot coerce the result to a single JSON object"_s);
        QCOMPARE(r.object().value(u"details"_s).toString(), answer);
        const HttpResult after = m_server.request("GET",
            rest(u"tasks?select=title,note&order=title&user_id=eq."_s + user.userId), user.accessToken);
        // Still exactly T0..T4 with no note set: the refused insert, update or delete was rolled
        // back.
        QCOMPARE(titlesOf(after.array()), (QStringList { u"T0"_s, u"T1"_s, u"T2"_s, u"T3"_s, u"T4"_s }));
        for (const QJsonValue &row : after.array())
            QVERIFY(row.toObject().value(u"note"_s).isNull());
    }

    // Each row gives the Accept header, the status, and the expected shape: array, object, or for
    // a 406 the list of types named in the error message.
    void acceptHeaders_data()
    {
        QTest::addColumn<QByteArray>("accept");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shape"); // "array", "object" or the refused types
        QTest::newRow("none") << QByteArray() << 200 << u"array"_s;
        QTest::newRow("json") << "application/json"_ba << 200 << u"array"_s;
        QTest::newRow("anything") << "*/*"_ba << 200 << u"array"_s;
        QTest::newRow("array type") << "application/vnd.pgrst.array+json"_ba << 200 << u"array"_s;
        QTest::newRow("object type") << "application/vnd.pgrst.object+json"_ba << 200 << u"object"_s;
        QTest::newRow("object preferred by quality")
            << "application/json;q=0.5, application/vnd.pgrst.object+json"_ba << 200 << u"object"_s;
        // text/csv is listed first but not offered, so the JSON type the client also accepts is
        // chosen.
        QTest::newRow("csv before json") << "text/csv, application/json;q=0.9"_ba << 200 << u"array"_s;
        QTest::newRow("csv") << "text/csv"_ba << 406 << u"text/csv"_s;
        // q=0 rules JSON out, so nothing acceptable remains; the message lists text/html before
        // application/json.
        QTest::newRow("json refused by quality zero")
            << "application/json;q=0, text/html"_ba << 406 << u"text/html, application/json"_s;
        QTest::newRow("nulls stripped") << "application/vnd.pgrst.array+json;nulls=stripped"_ba << 406
                                        << u"application/vnd.pgrst.array+json"_s;
        QTest::newRow("query plan") << "application/vnd.pgrst.plan+json"_ba << 406
                                    << u"application/vnd.pgrst.plan+json"_s;
    }
    // The filter matches only T2, so the answer fits both as an array and as a single object; a
    // refusal must be the full PGRST107 error body with null details and hint.
    void acceptHeaders()
    {
        QFETCH(QByteArray, accept);
        QFETCH(int, status);
        QFETCH(QString, shape);
        const TestSession user = userWithFiveTasks();
        const HttpResult r
            = m_server.request("GET", rest(u"tasks?select=title&title=eq.T2&user_id=eq."_s + user.userId),
                user.accessToken, {}, { { "Accept", accept } });
        QCOMPARE(r.status, status);
        const QJsonDocument doc = QJsonDocument::fromJson(r.body);
        if (shape == "array"_L1)
            QCOMPARE(doc.array(), (QJsonArray { QJsonObject { { u"title"_s, u"T2"_s } } }));
        else if (shape == "object"_L1)
            QCOMPARE(doc.object(), (QJsonObject { { u"title"_s, u"T2"_s } }));
        else
            QCOMPARE(doc.object(),
                (QJsonObject { { u"code"_s, u"PGRST107"_s },
                    { u"message"_s, QString(u"None of these media types are available: "_s + shape) },
                    { u"details"_s, QJsonValue(QJsonValue::Null) },
                    { u"hint"_s, QJsonValue(QJsonValue::Null) } }));
    }

    // Prefer: count=exact puts the total, as the caller may see it, into Content-Range.
    void exactCounts_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<QString>("caller");
        QTest::addColumn<bool>("count");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<QStringList>("titles"); // or the error's code
        const QString owner = u"owner"_s;
        const QStringList all { u"T0"_s, u"T1"_s, u"T2"_s, u"T3"_s, u"T4"_s };
        QTest::newRow("all rows") << "GET"_ba << QString() << QByteArray() << owner << true << 200
                                  << "0-4/5"_ba << all;
        // 206 whenever the answer is only part of the counted total: limit=2 of 5 gives "0-1/5".
        QTest::newRow("limit") << "GET"_ba << u"limit=2"_s << QByteArray() << owner << true << 206
                               << "0-1/5"_ba << all.mid(0, 2);
        QTest::newRow("offset and limit") << "GET"_ba << u"offset=3&limit=5"_s << QByteArray() << owner
                                          << true << 206 << "3-4/5"_ba << all.mid(3);
        QTest::newRow("offset at the end")
            << "GET"_ba << u"offset=5"_s << QByteArray() << owner << true << 206 << "*/5"_ba << QStringList();
        QTest::newRow("offset past the end") << "GET"_ba << u"offset=6"_s << QByteArray() << owner << true
                                             << 416 << "*/5"_ba << QStringList { u"PGRST103"_s };
        QTest::newRow("no rows") << "GET"_ba << u"title=eq.none"_s << QByteArray() << owner << true << 200
                                 << "*/0"_ba << QStringList();
        QTest::newRow("head") << "HEAD"_ba << QString() << QByteArray() << owner << true << 200 << "0-4/5"_ba
                              << QStringList();
        QTest::newRow("head with limit") << "HEAD"_ba << u"limit=2"_s << QByteArray() << owner << true << 206
                                         << "0-1/5"_ba << QStringList();
        QTest::newRow("range header")
            << "GET"_ba << QString() << "1-2"_ba << owner << true << 206 << "1-2/5"_ba << all.mid(1, 2);
        QTest::newRow("open range header")
            << "GET"_ba << QString() << "3-"_ba << owner << true << 206 << "3-4/5"_ba << all.mid(3);
        // A range whose end precedes its start is refused with 416 and no Content-Range header at
        // all.
        QTest::newRow("range header upside down") << "GET"_ba << QString() << "3-1"_ba << owner << true << 416
                                                  << QByteArray() << QStringList { u"PGRST103"_s };
        // The same query as another user or anon counts only rows they may see, so the total is 0.
        QTest::newRow("another user") << "GET"_ba << QString() << QByteArray() << u"other"_s << true << 200
                                      << "*/0"_ba << QStringList();
        QTest::newRow("anonymous") << "HEAD"_ba << QString() << QByteArray() << u"anon"_s << true << 200
                                   << "*/0"_ba << QStringList();
        QTest::newRow("or-filter") << "GET"_ba << u"or=(priority_level.eq.2,priority_level.eq.5)"_s
                                   << QByteArray() << owner << true << 200 << "0-1/2"_ba
                                   << QStringList { u"T1"_s, u"T4"_s };
        // Without count=exact the total is "*" and the status stays 200, even for an offset or an
        // empty page.
        QTest::newRow("without a count")
            << "GET"_ba << QString() << QByteArray() << owner << false << 200 << "0-4/*"_ba << all;
        QTest::newRow("offset without a count")
            << "GET"_ba << u"offset=3"_s << QByteArray() << owner << false << 200 << "3-4/*"_ba << all.mid(3);
        QTest::newRow("offset past the end without a count")
            << "GET"_ba << u"offset=9"_s << QByteArray() << owner << false << 200 << "*/*"_ba
            << QStringList();
    }
    // Every query filters on the owner's user id, so the other user and anon run the very same
    // query and differ only in what the rows' security lets them see.
    void exactCounts()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, query);
        QFETCH(QByteArray, range);
        QFETCH(QString, caller);
        QFETCH(bool, count);
        QFETCH(int, status);
        QFETCH(QByteArray, contentRange);
        QFETCH(QStringList, titles);
        const TestSession owner = userWithFiveTasks();
        // The owner's token, a freshly signed-up user's token, or the publishable key for anon.
        const QByteArray bearer = caller == "owner"_L1 ? owner.accessToken
            : caller == "other"_L1                     ? m_server.signUp().accessToken
                                                       : m_server.publishableKey();
        QList<QPair<QByteArray, QByteArray>> headers;
        if (count)
            headers.append(qMakePair(QByteArray("Prefer"), QByteArray("count=exact")));
        if (!range.isEmpty())
            headers.append(qMakePair(QByteArray("Range"), range));
        const HttpResult r = m_server.request(method,
            rest(u"tasks?select=title&order=title&user_id=eq.%1&%2"_s.arg(owner.userId, query)), bearer, {},
            headers);
        QCOMPARE(r.status, status);
        QCOMPARE(r.header("Content-Range"), contentRange);
        // HEAD must answer headers only, however many rows it counts.
        if (status >= 400)
            QCOMPARE(r.object().value(u"code"_s).toString(), titles.value(0));
        else if (method == "HEAD")
            QVERIFY(r.body.isEmpty());
        else
            QCOMPARE(titlesOf(r.array()), titles);
    }

    // or=, and=, not.or= and not.and= trees, nested, with the values bound as parameters.
    void logicTrees_data()
    {
        // Each row gives the logic query, the status, and the expected titles in title order or
        // the error's code.
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("titles"); // or the error's code
        // Worked on the seeded rows: priority is index + 1 and the estimate is 10, null, 30, null,
        // 50 for T0..T4.
        QTest::newRow("or") << u"or=(priority_level.eq.2,priority_level.eq.5)"_s << 200
                            << QStringList { u"T1"_s, u"T4"_s };
        // priority >= 2 keeps T1..T4; of those, estimate null gives T1 and T3, and title T4 adds
        // T4.
        QTest::newRow("and with a nested or")
            << u"and=(priority_level.gte.2,or(estimated_minutes.is.null,title.eq.T4))"_s << 200
            << QStringList { u"T1"_s, u"T3"_s, u"T4"_s };
        // Priority below 3 (T0, T1) or above 4 (T4) is excluded, leaving T2 and T3.
        QTest::newRow("not.or") << u"not.or=(priority_level.lt.3,priority_level.gt.4)"_s << 200
                                << QStringList { u"T2"_s, u"T3"_s };
        // Priority 2..4 (T1, T2, T3) is excluded, leaving T0 and T4.
        QTest::newRow("not.and") << u"not.and=(priority_level.gte.2,priority_level.lte.4)"_s << 200
                                 << QStringList { u"T0"_s, u"T4"_s };
        QTest::newRow("negated filter in a tree")
            << u"or=(title.eq.T0,priority_level.not.lt.5)"_s << 200 << QStringList { u"T0"_s, u"T4"_s };
        // A comma inside double quotes belongs to the value, so "T,3" is one value matching
        // nothing; T1 comes from the list and T4 from the quoted eq.
        QTest::newRow("in-list and quoted values")
            << u"or=(title.in.(T1,\"T,3\"),title.eq.\"T4\")"_s << 200 << QStringList { u"T1"_s, u"T4"_s };
        // Priority 1..3 gives T0, T1, T2; the and-tree drops T0 and the plain filter drops T2,
        // leaving T1.
        QTest::newRow("two trees and a filter")
            << u"or=(priority_level.eq.1,priority_level.eq.2,priority_level.eq.3)&and=(title.neq.T0)&title=neq.T2"_s
            << 200 << QStringList { u"T1"_s };
        // The statement text is compared as a value, matches no title, and T0 still matches.
        QTest::newRow("statement text as a value")
            << u"or=(title.eq.x'%3Bdrop table tasks%3B--,title.eq.T0)"_s << 200 << QStringList { u"T0"_s };
        QTest::newRow("malformed") << u"or=(priority_level.eq.2,"_s << 400 << QStringList { u"PGRST100"_s };
        QTest::newRow("not a list") << u"or=priority_level.eq.2"_s << 400 << QStringList { u"PGRST100"_s };
        QTest::newRow("unknown operator in a tree")
            << u"and=(priority_level.near.2)"_s << 400 << QStringList { u"PGRST100"_s };
        QTest::newRow("unknown column in a nested tree")
            << u"or=(title.eq.T0,and(colour.eq.red))"_s << 400 << QStringList { u"42703"_s };
        // goals is not part of this request, so a tree or filter prefixed with it is refused with
        // PGRST108.
        QTest::newRow("tree on another resource")
            << u"goals.or=(name.eq.x)"_s << 400 << QStringList { u"PGRST108"_s };
        QTest::newRow("filter on another resource")
            << u"goals.name=eq.x"_s << 400 << QStringList { u"PGRST108"_s };
    }
    // Runs the case against a fresh user with five tasks, always limited to that user and ordered
    // by title.
    void logicTrees()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(QStringList, titles);
        const TestSession user = userWithFiveTasks();
        const HttpResult r = m_server.request("GET",
            rest(u"tasks?select=title&order=title&user_id=eq.%1&%2"_s.arg(user.userId, query)),
            user.accessToken);
        QCOMPARE(r.status, status);
        if (status >= 400)
            QCOMPARE(r.object().value(u"code"_s).toString(), titles.value(0));
        else
            QCOMPARE(titlesOf(r.array()), titles);
    }

    // The same trees choose the rows a write changes.
    void logicTreeChoosesTheRowsWritten()
    {
        // The tree in the PATCH picks T0 by title, and T3 as the only task with priority above 3
        // and no estimate. The DELETE removes what is neither priority 1 nor at least 4, that is
        // T1 and T2, leaving T0, T3 and T4.
        const TestSession user = userWithFiveTasks();
        const QString mine = u"tasks?user_id=eq."_s + user.userId;
        HttpResult r = m_server.request("PATCH",
            rest(mine + u"&or=(title.eq.T0,and(priority_level.gt.3,estimated_minutes.is.null))"_s),
            user.accessToken, jsonBytes(QJsonObject { { u"note"_s, u"picked"_s } }));
        QCOMPARE(r.status, 204);
        r = m_server.request(
            "GET", rest(mine + u"&select=title&order=title&note=eq.picked"_s), user.accessToken);
        QCOMPARE(titlesOf(r.array()), (QStringList { u"T0"_s, u"T3"_s }));
        r = m_server.request(
            "DELETE", rest(mine + u"&not.or=(priority_level.eq.1,priority_level.gte.4)"_s), user.accessToken);
        QCOMPARE(r.status, 204);
        r = m_server.request("GET", rest(mine + u"&select=title&order=title"_s), user.accessToken);
        QCOMPARE(titlesOf(r.array()), (QStringList { u"T0"_s, u"T3"_s, u"T4"_s }));
    }

    // Where a proxy in front and this server could read a head differently, it is refused.
    void ambiguousHeadsAreRefused_data()
    {
        // head is inserted verbatim after the request line; status is the expected code as text,
        // matched against the start of the status line.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("status");
        // The baseline: the body sent is "{}", two bytes, matching Content-Length 2.
        QTest::newRow("plain") << "Host: x\r\nContent-Length: 2"_ba
                               << "200"_ba;
        QTest::newRow("Content-Length twice") << "Host: x\r\nContent-Length: 2\r\nContent-Length: 2"_ba
                                              << "400"_ba;
        QTest::newRow("Content-Length twice, differing")
            << "Host: x\r\nContent-Length: 2\r\nContent-Length: 0"_ba
            << "400"_ba;
        // A repeated or list value of Content-Length is refused even when every value agrees.
        QTest::newRow("Content-Length list") << "Host: x\r\nContent-Length: 2, 2"_ba
                                             << "400"_ba;
        QTest::newRow("Content-Length signed") << "Host: x\r\nContent-Length: +2"_ba
                                               << "400"_ba;
        QTest::newRow("Content-Length and Transfer-Encoding")
            << "Host: x\r\nContent-Length: 2\r\nTransfer-Encoding: chunked"_ba
            << "400"_ba;
        QTest::newRow("Transfer-Encoding twice")
            << "Host: x\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: identity"_ba
            << "400"_ba;
        QTest::newRow("Host twice") << "Host: x\r\nHost: y\r\nContent-Length: 2"_ba
                                    << "400"_ba;
        QTest::newRow("Authorization twice")
            << "Host: x\r\nAuthorization: Bearer a\r\nAuthorization: Bearer b\r\nContent-Length: 2"_ba
            << "400"_ba;
        QTest::newRow("apikey twice") << "Host: x\r\napikey: a\r\napikey: b\r\nContent-Length: 2"_ba
                                      << "400"_ba;
        QTest::newRow("space before the colon") << "Host: x\r\nContent-Length : 2"_ba
                                                << "400"_ba;
    }
    // Sends a POST to /health with the given head and a two-byte body over a raw socket, so
    // nothing rewrites or merges the headers, and checks only the status line that starts the
    // answer.
    void ambiguousHeadsAreRefused()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, status);
        const QUrl url(m_server.url());
        QTcpSocket socket;
        socket.connectToHost(url.host(), quint16(url.port()));
        QVERIFY(socket.waitForConnected(5000));
        socket.write("POST /health HTTP/1.1\r\n" + head + "\r\n\r\n{}");
        // Waiting for the first bytes is enough: the status line always comes first.
        QVERIFY(socket.waitForReadyRead(10000));
        const QByteArray answer = socket.readAll();
        QVERIFY2(answer.startsWith(QByteArray("HTTP/1.1 " + status)), answer.constData());
    }

    // Size limits: a declared body too large, a head that never ends, and a second request on a
    // kept-alive connection; afterwards an ordinary request must still be answered.
    void limitsAndSlowClients()
    {
        const QUrl url(m_server.url());
        // An oversized body is refused before it is read.
        QTcpSocket big;
        big.connectToHost(url.host(), quint16(url.port()));
        QVERIFY(big.waitForConnected(5000));
        // The body is never sent, so the 413 must be answered from the declared length alone;
        // waiting for the body would time out.
        big.write("POST /rest/v1/tasks HTTP/1.1\r\nHost: x\r\napikey: " + m_server.publishableKey()
            + "\r\nContent-Length: 900000000\r\n\r\n");
        QVERIFY(big.waitForReadyRead(10000));
        QVERIFY(big.readAll().startsWith("HTTP/1.1 413"));

        // A head that never ends is refused once it is too large.
        QTcpSocket huge;
        huge.connectToHost(url.host(), quint16(url.port()));
        QVERIFY(huge.waitForConnected(5000));
        // No line end and no blank line ever arrive, so the server can only decide by size,
        // answering 431 once the head is too large.
        huge.write("GET /health HTTP/1.1\r\nX-Filler: " + QByteArray(20000, 'x'));
        QVERIFY(huge.waitForReadyRead(10000));
        QVERIFY(huge.readAll().startsWith("HTTP/1.1 431"));

        // A second request on a kept-alive connection is held to the same limits.
        QTcpSocket keepAlive;
        keepAlive.connectToHost(url.host(), quint16(url.port()));
        QVERIFY(keepAlive.waitForConnected(5000));
        keepAlive.write("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
        QVERIFY(keepAlive.waitForReadyRead(10000));
        QVERIFY(keepAlive.readAll().startsWith("HTTP/1.1 200"));
        // This request has no apikey, yet 413 is expected, so the size limit answers on a reused
        // connection before the missing key would.
        keepAlive.write("POST /rest/v1/tasks HTTP/1.1\r\nHost: x\r\nContent-Length: 900000000\r\n\r\n");
        QVERIFY(keepAlive.waitForReadyRead(10000));
        QVERIFY(keepAlive.readAll().startsWith("HTTP/1.1 413"));

        // Meanwhile everyone else is served.
        QCOMPARE(m_server.request("GET", m_server.url() + u"/health"_s).status, 200);
    }
};

// Builds a main without a GUI that runs every private slot in order; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestServerRest)
#include "tst_server_rest.moc"
