/*
 * Checks conditional reads of the REST tables on the fixture server. Each test signs up fresh
 * users, writes rows through upsert, PATCH or DELETE, then reads a table the way the app's sync
 * does and checks the ETag it gets and whether a repeat read with If-None-Match is answered 304.
 * The helpers build the URLs (rest, keyOf, syncRead) and send the requests (read, tagOf, upsert,
 * createTask, newRow), all through m_server. initTestCase must pass first, because every helper
 * uses m_server's url and request. The last test reads the per-user counters behind the tags
 * through the table_versions RPC.
 */
#include "admin_sql.h"
#include "test_rows.h"
#include "test_server.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Conditional table reads: a signed-in read carries an ETag that changes with every write to a
// row the reader can see, and the same read with that tag is answered 304 without rows.
class TestServerEtag : public QObject
{
    Q_OBJECT

private:
    // Every request and sign-up in these tests goes through this one object.
    TestServer m_server;

    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // Prefixes a table path with the server's REST root, e.g. "tasks?select=*" becomes url() +
    // "/rest/v1/tasks?select=*".
    QString rest(const QString &pathAndQuery) const { return m_server.url() + u"/rest/v1/"_s + pathAndQuery; }

    // The column that picks out one row: settings rows are addressed by user_id, rows of every
    // other table by id.
    static QString keyOf(const QString &table) { return table == "settings"_L1 ? u"user_id"_s : u"id"_s; }

    // The read the app's sync makes of a table.
    QString syncRead(const QString &table, const TestSession &user) const
    {
        // Subtasks carry no user filter: the read asks for all of them, and the tests expect to
        // see only the rows that belong to the caller through their tasks.
        return rest(table == "subtasks"_L1 ? u"subtasks?select=*"_s
                                           : table + u"?select=*&user_id=eq."_s + user.userId);
    }

    // A signed-in GET in the public profile. If-None-Match is sent only when a tag is given, so
    // the default empty tag makes a plain read.
    HttpResult read(const QString &url, const TestSession &user, const QByteArray &ifNoneMatch = {})
    {
        Headers headers { { "Accept-Profile", "public" } };
        if (!ifNoneMatch.isEmpty())
            headers.append(qMakePair(QByteArray("If-None-Match"), ifNoneMatch));
        return m_server.request("GET", url, user.accessToken, {}, headers);
    }

    // The ETag of a plain read; the tests treat an empty result as a read that carried no tag.
    QByteArray tagOf(const QString &url, const TestSession &user) { return read(url, user).header("ETag"); }

    // Stores one row as a one-element array, merging on the key column, so the same call inserts a
    // new row or overwrites an existing one. It returns only the HTTP status; the tests expect
    // 201.
    int upsert(const QString &table, const QJsonObject &row, const TestSession &user)
    {
        const QString target = table == "settings"_L1 ? u"user_id"_s : u"id"_s;
        return m_server
            .request("POST", rest(table + u"?on_conflict="_s + target), user.accessToken,
                jsonBytes(QJsonArray { row }), { { "Prefer", "resolution=merge-duplicates" } })
            .status;
    }

    // Stores a new task and returns its id, or an empty string when the upsert did not answer 201,
    // which tagNamesTheQuery and ifNoneMatchForms check for.
    QString createTask(const TestSession &user)
    {
        const QJsonObject task = rowFor(u"tasks"_s, user.userId, {});
        return upsert(u"tasks"_s, task, user) == 201 ? task.value(u"id"_s).toString() : QString();
    }

    // A row of the table, not yet stored; rows that name a task name a stored one.
    QJsonObject newRow(const QString &table, const TestSession &user)
    {
        // A task row gets no parent. A row of any other table first stores a new task, so calling
        // this for a non-task table is itself a write to tasks, which countersOfTheCallerInOneRead
        // relies on.
        return rowFor(table, user.userId, table == "tasks"_L1 ? QString() : createTask(user));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.isValid(), "TAVREL_TEST_SERVER_INFO does not name the fixture's info");
    }

    void unchangedReadIsNotModified_data()
    {
        QTest::addColumn<QString>("table");
        // One data row per table that allTables returns, named after the table.
        for (const QString &table : allTables())
            QTest::newRow(qPrintable(table)) << table;
    }
    void unchangedReadIsNotModified()
    {
        QFETCH(QString, table);
        // A new user for each row, so no earlier write can change the tags seen here.
        const TestSession user = m_server.signUp(u"etag"_s);
        // One stored row, so the read below must return exactly that one.
        QCOMPARE(upsert(table, newRow(table, user), user), 201);
        const QString url = syncRead(table, user);

        const HttpResult first = read(url, user);
        QCOMPARE(first.status, 200);
        QCOMPARE(first.array().size(), 1);
        const QByteArray tag = first.header("ETag");
        // A strong entity tag: quoted and longer than the two quote marks alone.
        QVERIFY2(tag.startsWith('"') && tag.endsWith('"') && tag.size() > 2, tag.constData());

        // Sending the tag just received must give 304 with no body, and the 304 must repeat the
        // same tag.
        const HttpResult again = read(url, user, tag);
        QCOMPARE(again.status, 304);
        QVERIFY(again.body.isEmpty());
        QCOMPARE(again.header("ETag"), tag);
    }

    void ownWriteChangesTag_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("write");
        for (const QString &table : allTables()) {
            // Three rows per table, named like "tasks update".
            for (const QString &write : { u"insert"_s, u"update"_s, u"delete"_s })
                QTest::addRow("%s %s", qPrintable(table), qPrintable(write)) << table << write;
        }
    }
    void ownWriteChangesTag()
    {
        QFETCH(QString, table);
        QFETCH(QString, write);
        const TestSession user = m_server.signUp(u"etag"_s);
        const QJsonObject row = newRow(table, user);
        const QString key = keyOf(table);
        const QString byKey = rest(table + u"?"_s + key + u"=eq."_s + row.value(key).toString());
        const QString column = mutableColumn(table);
        // Update and delete need the row stored before the first tag is taken. An insert is stored
        // only after it, so the tag taken first covers the table without the row.
        if (write != "insert"_L1)
            QCOMPARE(upsert(table, row, user), 201);
        const QString url = syncRead(table, user);
        const QByteArray before = tagOf(url, user);
        QVERIFY(!before.isEmpty());

        if (write == "insert"_L1) {
            QCOMPARE(upsert(table, row, user), 201);
        } else if (write == "update"_L1) {
            // The update changes only the column mutableColumn names, setting it to "changed".
            QCOMPARE(m_server
                         .request("PATCH", byKey, user.accessToken,
                             jsonBytes(QJsonObject { { column, u"changed"_s } }))
                         .status,
                204);
        } else {
            QCOMPARE(m_server.request("DELETE", byKey, user.accessToken).status, 204);
        }

        // The tag from before the write must no longer match: the read is a full 200 with a
        // different, non-empty tag.
        const HttpResult after = read(url, user, before);
        QCOMPARE(after.status, 200);
        QVERIFY(!after.header("ETag").isEmpty());
        QVERIFY(after.header("ETag") != before);
        const QJsonArray rows = after.array();
        // After a delete the read is empty; otherwise it returns the one row, holding "changed"
        // after an update and its original value after an insert.
        QCOMPARE(rows.size(), write == "delete"_L1 ? 0 : 1);
        if (write != "delete"_L1) {
            QCOMPARE(rows.first().toObject().value(key), row.value(key));
            QCOMPARE(rows.first().toObject().value(column).toString(),
                write == "update"_L1 ? u"changed"_s : row.value(column).toString());
        }
        // The new tag must match at once, so a single write moves the tag once and not on every
        // read.
        QCOMPARE(read(url, user, after.header("ETag")).status, 304);
    }

    // Subtasks are the user's through their task: what happens to the task changes the tag too.
    void parentTaskChangesSubtaskTag_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("task deleted, subtasks cascading") << u"delete task"_s;
        QTest::newRow("task given to another user") << u"give task away"_s;
        QTest::newRow("account deleted") << u"delete account"_s;
    }
    void parentTaskChangesSubtaskTag()
    {
        // Three cases: the user deletes the task, the task is moved to the other user directly in
        // the database, or the user deletes the account. The user's subtask read must change in
        // every case; the other user's read changes only when the task is moved to them.
        QFETCH(QString, change);
        const TestSession user = m_server.signUp(u"etag"_s);
        const TestSession other = m_server.signUp(u"etag-other"_s);
        const QString taskId = createTask(user);
        QCOMPARE(upsert(u"subtasks"_s, rowFor(u"subtasks"_s, user.userId, taskId), user), 201);
        const QString url = syncRead(u"subtasks"_s, user);
        const HttpResult before = read(url, user);
        QCOMPARE(before.array().size(), 1);
        QVERIFY(!before.header("ETag").isEmpty());
        // The other user's tag for the same URL, taken before the change. The subtask read has no
        // user filter, so both users read the same URL.
        const QByteArray otherBefore = tagOf(url, other);
        QVERIFY(!otherBefore.isEmpty());

        if (change == "delete task"_L1) {
            QCOMPARE(
                m_server.request("DELETE", rest(u"tasks?id=eq."_s + taskId), user.accessToken).status, 204);
        } else if (change == "give task away"_L1) {
            // The ownership change goes straight to the database with AdminSql, bypassing the REST
            // checks. The returned id list must hold exactly this task's id, so exactly one row
            // changed owner.
            AdminSql admin;
            QVERIFY2(admin.isValid(), qPrintable(admin.error()));
            QCOMPARE(admin.column("update public.tasks set user_id = $1 where id = $2 returning id",
                         { other.userId.toUtf8(), taskId.toUtf8() }),
                QList<QByteArray> { taskId.toUtf8() });
        } else {
            // Account deletion through the server function, with the user's own token.
            QCOMPARE(
                m_server.request("POST", m_server.url() + u"/functions/v1/delete-account"_s, user.accessToken)
                    .status,
                200);
        }

        // The user's old tag must fail: the subtask no longer belongs to them, so the read is a
        // 200 with no rows and a new tag.
        const HttpResult after = read(url, user, before.header("ETag"));
        QCOMPARE(after.status, 200);
        QCOMPARE(after.array().size(), 0);
        QVERIFY(after.header("ETag") != before.header("ETag"));
        const HttpResult otherAfter = read(url, other, otherBefore);
        // Only in the move case does the other user gain a subtask, so only then does their old
        // tag fail; deleting the user's task or account leaves their tag matching.
        QCOMPARE(otherAfter.status, change == "give task away"_L1 ? 200 : 304);
    }

    void othersWritesLeaveTag_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("tasks") << u"tasks"_s;
        QTest::newRow("subtasks") << u"subtasks"_s;
        QTest::newRow("settings") << u"settings"_s;
    }
    void othersWritesLeaveTag()
    {
        QFETCH(QString, table);
        const TestSession user = m_server.signUp(u"etag"_s);
        const TestSession other = m_server.signUp(u"etag-other"_s);
        // The user's own row comes first, so the tag below covers a non-empty read.
        QCOMPARE(upsert(table, newRow(table, user), user), 201);
        const QString url = syncRead(table, user);
        const QByteArray tag = tagOf(url, user);
        QVERIFY(!tag.isEmpty());

        // For subtasks and settings, newRow also stores a task for the other user, which is one
        // more write by someone else.
        const QJsonObject row = newRow(table, other);
        const QString key = keyOf(table);
        const QString byKey = rest(table + u"?"_s + key + u"=eq."_s + row.value(key).toString());
        // The other user inserts, updates and deletes their own row, each write checked for its
        // status.
        QCOMPARE(upsert(table, row, other), 201);
        QCOMPARE(m_server
                     .request("PATCH", byKey, other.accessToken,
                         jsonBytes(QJsonObject { { mutableColumn(table), u"changed"_s } }))
                     .status,
            204);
        QCOMPARE(m_server.request("DELETE", byKey, other.accessToken).status, 204);

        // None of the other user's writes may change the user's tag.
        QCOMPARE(read(url, user, tag).status, 304);
    }

    // A tag names one query's answer: another query of the same table never matches it. The
    // queries name the user as {user}.
    void tagNamesTheQuery_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QByteArray>("value");
        // Each row differs from the base sync read in one thing. The last three use the base URL
        // unchanged and differ only by a header, so the tag must depend on those headers as well.
        QTest::newRow("no filter") << u"tasks?select=*"_s << QByteArray() << QByteArray();
        QTest::newRow("other filter")
            << u"tasks?select=*&user_id=eq.{user}&title=eq.Write%20report"_s << QByteArray() << QByteArray();
        QTest::newRow("other columns")
            << u"tasks?select=id&user_id=eq.{user}"_s << QByteArray() << QByteArray();
        QTest::newRow("ordered") << u"tasks?select=*&user_id=eq.{user}&order=title"_s << QByteArray()
                                 << QByteArray();
        QTest::newRow("a page") << u"tasks?select=*&user_id=eq.{user}"_s << QByteArray("Range")
                                << QByteArray("0-0");
        QTest::newRow("as one object") << u"tasks?select=*&user_id=eq.{user}"_s << QByteArray("Accept")
                                       << QByteArray("application/vnd.pgrst.object+json");
        QTest::newRow("counted") << u"tasks?select=*&user_id=eq.{user}"_s << QByteArray("Prefer")
                                 << QByteArray("count=exact");
    }
    void tagNamesTheQuery()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, value);
        const TestSession user = m_server.signUp(u"etag"_s);
        QVERIFY(!createTask(user).isEmpty());
        // The tag of the plain sync read, sent below to every variant.
        const QByteArray baseTag = tagOf(rest(u"tasks?select=*&user_id=eq."_s + user.userId), user);
        QVERIFY(!baseTag.isEmpty());

        Headers headers { { "If-None-Match", baseTag } };
        if (!header.isEmpty())
            headers.append(qMakePair(header, value));
        // {user} is replaced in the fetched copy of the query before it is sent.
        const HttpResult r = m_server.request(
            "GET", rest(query.replace(u"{user}"_s, user.userId)), user.accessToken, {}, headers);
        QCOMPARE(r.status, 200);
        QVERIFY(!r.header("ETag").isEmpty());
        // Even for the same rows the tag must differ, or the variant would wrongly get a 304.
        QVERIFY(r.header("ETag") != baseTag);
    }

    void ifNoneMatchForms_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("ifNoneMatch"); // CURRENT and STALE stand for those tags
        QTest::addColumn<int>("status");
        QTest::newRow("current") << QByteArray("GET") << QByteArray("CURRENT") << 304;
        QTest::newRow("current, weak") << QByteArray("GET") << QByteArray("W/CURRENT") << 304;
        QTest::newRow("in a list") << QByteArray("GET") << QByteArray("\"1-x\", STALE,  CURRENT") << 304;
        QTest::newRow("any") << QByteArray("GET") << QByteArray("*") << 304;
        QTest::newRow("current, HEAD") << QByteArray("HEAD") << QByteArray("CURRENT") << 304;
        // No match gives 200: a stale tag, a list without the current tag, a value that is not a
        // tag, and the current tag without its quotes.
        QTest::newRow("stale") << QByteArray("GET") << QByteArray("STALE") << 200;
        QTest::newRow("stale list") << QByteArray("GET") << QByteArray("STALE, \"1-x\"") << 200;
        QTest::newRow("garbage") << QByteArray("GET") << QByteArray("not a tag") << 200;
        QTest::newRow("unquoted current") << QByteArray("GET") << QByteArray("UNQUOTED") << 200;
        // If-None-Match does not stop a write: a PATCH with the current tag still goes through
        // with 204.
        QTest::newRow("a write") << QByteArray("PATCH") << QByteArray("CURRENT") << 204;
    }
    void ifNoneMatchForms()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, ifNoneMatch);
        QFETCH(int, status);
        const TestSession user = m_server.signUp(u"etag"_s);
        const QString url = syncRead(u"tasks"_s, user);
        // The stale tag is taken while the user has no tasks, and the current one after a task is
        // added; the two must differ for the rows below to mean anything.
        const QByteArray stale = tagOf(url, user);
        QVERIFY(!createTask(user).isEmpty());
        const QByteArray current = tagOf(url, user);
        QVERIFY(!stale.isEmpty());
        QVERIFY(current != stale);
        // UNQUOTED becomes the current tag with its first and last characters, the quotes,
        // removed; for example a tag "\"a\"" gives a.
        ifNoneMatch.replace("UNQUOTED", current.mid(1, current.size() - 2))
            .replace("CURRENT", current)
            .replace("STALE", stale);

        // Only the PATCH carries a body; it renames the user's task.
        const QByteArray body
            = method == "PATCH" ? jsonBytes(QJsonObject { { u"title"_s, u"Renamed"_s } }) : QByteArray();
        const HttpResult r
            = m_server.request(method, url, user.accessToken, body, { { "If-None-Match", ifNoneMatch } });
        QCOMPARE(r.status, status);
        // A 304 has no body and repeats the current tag. A 200 returns the one task with the
        // current tag. A 204 is checked for its status only.
        if (status == 304) {
            QVERIFY(r.body.isEmpty());
            QCOMPARE(r.header("ETag"), current);
        }
        if (status == 200) {
            QCOMPARE(r.array().size(), 1);
            QCOMPARE(r.header("ETag"), current);
        }
    }

    // Counters are kept per user: a read as anyone else carries no tag and is never 304.
    void onlySignedInReadsAreTagged()
    {
        const TestSession user = m_server.signUp(u"etag"_s);
        const QString url = rest(u"tasks?select=*"_s);
        QVERIFY(!tagOf(url, user).isEmpty());

        // The publishable and the secret key, each sent as both bearer token and apikey. "*" would
        // match any tagged read, so a 200 with no ETag shows that these reads carry no tag at all.
        for (const QByteArray &key : { m_server.publishableKey(), m_server.secretKey() }) {
            const HttpResult r
                = m_server.request("GET", url, key, {}, { { "apikey", key }, { "If-None-Match", "*" } });
            QCOMPARE(r.status, 200);
            QVERIFY(r.header("ETag").isEmpty());
        }
    }

    // The counters behind the tags, all in one read: each of the caller's tables it wrote to, and
    // none of another user's.
    void countersOfTheCallerInOneRead()
    {
        const TestSession user = m_server.signUp(u"etag"_s);
        const TestSession other = m_server.signUp(u"etag"_s);
        // The counters are read with a plain GET. A new user's read is an empty array, so a table
        // appears only after the user writes to it.
        const QString counters = rest(u"rpc/table_versions"_s);
        QCOMPARE(read(counters, user).array(), QJsonArray());

        createTask(user);
        createTask(user);
        // newRow for subtasks first stores a task for the other user, so that user ends up with
        // counters for two tables.
        QCOMPARE(upsert(u"subtasks"_s, newRow(u"subtasks"_s, other), other), 201);
        // Collects the RPC's rows into a table_name to version map.
        const auto versionsOf = [&](const TestSession &session) {
            QHash<QString, qint64> versions;
            const HttpResult r = read(counters, session);
            for (const QJsonValue &row : r.array())
                versions.insert(row["table_name"_L1].toString(), row["version"_L1].toInteger());
            return versions;
        };
        // Two task inserts give exactly {tasks: 2} for the user; the other user's writes add
        // nothing to it.
        QCOMPARE(versionsOf(user), (QHash<QString, qint64> { { u"tasks"_s, 2 } }));
        const QHash<QString, qint64> others = versionsOf(other);
        QCOMPARE(others.keys().size(), 2);
        QVERIFY(others.value(u"tasks"_s) > 0 && others.value(u"subtasks"_s) > 0);

        const HttpResult anonymous = m_server.request(
            "GET", counters, m_server.publishableKey(), {}, { { "apikey", m_server.publishableKey() } });
        // Without a signed-in user the RPC is refused with 401, and an unknown RPC name gives 404.
        QCOMPARE(anonymous.status, 401);
        QCOMPARE(read(rest(u"rpc/no_such_function"_s), user).status, 404);
    }
};

QTEST_GUILESS_MAIN(TestServerEtag)
#include "tst_server_etag.moc"
