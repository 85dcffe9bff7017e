/*
 * Tests the store's live queries and its bulk maintenance calls against a real database opened
 * through StoreFixture. A LiveQuery wraps a read lambda and delivers a first result without being
 * asked. The tests then check that a committed write to a table it read makes it re-run.
 * Rolled-back writes, writes to other tables and statements that change no rows must leave it
 * quiet. Writes go through store.write and reads through store.read, while AppDatabase's wipe and
 * adoptLocalRows are awaited with waitForTask before anything is checked.
 */
#include "data/local/live_query.h"
#include "data/local/record_mapping.h"
#include "data/local/table_writer.h"
#include "data/local/tables.h"
#include "settle_store.h"
#include "store_fixture.h"

#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns the row count of the table as an int, taken from the single cell of the count(*) result.
int countRows(SqlConnection &c, const QString &table)
{
    return c.select(u"SELECT count(*) FROM "_s + table).first().at(0).toInt();
}

// Fills only id, user_id and title, with the id reused as the title, so every other column takes
// its table default.
void insertTask(SqlConnection &c, const QString &id, const QString &user)
{
    TableWriter::insert(
        c, Tables::tasks(), RowValues().set(u"id"_s, id).set(u"user_id"_s, user).set(u"title"_s, id));
}

// Rows of every table owned by "local-user", one each, plus a settings row.
void seedLocalRows(SqlConnection &c)
{
    // Every row below except the subtask carries this owner, which adoptLocalRows moves away from;
    // the wipe test expects exactly one row in each table of Tables::all(), so a new table needs a
    // row here.
    const QString local = AppDatabase::localUserId;
    insertTask(c, u"t1"_s, local);
    c.execute(
        u"INSERT INTO task_events (id, user_id, type, body) VALUES ('e1', ?, 'created', 'x')"_s, { local });
    c.execute(u"INSERT INTO projects (id, user_id, name) VALUES ('p1', ?, 'P')"_s, { local });
    c.execute(u"INSERT INTO goals (id, user_id, name) VALUES ('g1', ?, 'G')"_s, { local });
    c.execute(u"INSERT INTO compass_elements (id, user_id, type, label) VALUES ('c1', ?, 'area', 'L')"_s,
        { local });
    c.execute(u"INSERT INTO compass_relations (id, user_id, from_id, to_id, type) VALUES ('r1', ?, 'a', 'b', "
              u"'related')"_s,
        { local });
    c.execute(
        u"INSERT INTO compass_events (id, user_id, type, body) VALUES ('ce1', ?, 'said', 'x')"_s, { local });
    c.execute(u"INSERT INTO compass_snapshots (id, user_id, payload) VALUES ('cs1', ?, '{}')"_s, { local });
    // The AI session refers to task t1, inserted above.
    c.execute(
        u"INSERT INTO ai_sessions (id, user_id, task_id, skill_id, skill_version, assistance_mode) VALUES "
        u"('as1', ?, 't1', 'k', 1, 'human')"_s,
        { local });
    c.execute(u"INSERT INTO ai_events (id, user_id, type) VALUES ('ae1', ?, 'skillShown')"_s, { local });
    // The settings row is keyed by user_id and is the eleventh row that adoptLocalRows counts.
    c.execute(u"INSERT INTO settings (user_id, daily_limit) VALUES (?, 3)"_s, { local });
    // subtasks has no user_id column, so its row hangs off task t1 and is never counted by
    // adoption.
    c.execute(u"INSERT INTO subtasks (id, task_id, title) VALUES ('s1', 't1', 'S')"_s);
    // The profile is seeded as well, yet the adoption test expects it to keep local-user.
    c.execute(u"INSERT INTO profiles (user_id) VALUES (?)"_s, { local });
}

// The lambda copies the table name, so the string stays valid for every later re-read after the
// caller's copy is gone.
std::unique_ptr<LiveQuery<int>> watchCount(AppDatabase &db, const QString &table)
{
    return std::make_unique<LiveQuery<int>>(&db, [table](SqlConnection &c) { return countRows(c, table); });
}

} // namespace

// QtTest runs the private slots in declaration order, and each _data slot feeds rows to the slot
// of the same name without the suffix.
class TestStoreWatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void watcherGetsAResultAtOnceAndAfterEveryCommit();
    void watcherIgnoresRolledBackWritesAndOtherTables();
    void failedReadReportsTheError();
    void wipeEmptiesEveryTableAndNotifiesEveryWatcher();
    void adoptLocalRowsIgnoresLocalAndEmptyIds_data();
    void adoptLocalRowsIgnoresLocalAndEmptyIds();
    void adoptLocalRowsReownsRowsAndSettings();
    void adoptLocalRowsKeepsTheUsersOwnSettings();
    void adoptLocalRowsWithNothingToAdoptNotifiesNobody();
    void writesSurviveReopening();
};

void TestStoreWatch::watcherGetsAResultAtOnceAndAfterEveryCommit()
{
    StoreFixture store;
    AppDatabase &db = store.open();
    auto watch = watchCount(db, u"tasks"_s);
    QSignalSpy updates(watch.get(), &LiveSource::updated);
    // isLoading holds until the first result arrives; wait() returns on that first updated signal,
    // and the empty table then counts 0.
    QVERIFY(watch->isLoading());
    QVERIFY(updates.wait());
    QCOMPARE(watch->value(), std::optional(0));

    store.write([](SqlConnection &c) { insertTask(c, u"a"_s, u"u"_s); });
    // QTRY_COMPARE polls while processing events, because the re-read after a commit arrives
    // asynchronously.
    QTRY_COMPARE(watch->value(), std::optional(1));
    // Both inserts commit together, so the watcher only has to end on 3: one earlier task plus
    // these two.
    store.write([](SqlConnection &c) {
        insertTask(c, u"b"_s, u"u"_s);
        insertTask(c, u"c"_s, u"u"_s);
    });
    QTRY_COMPARE(watch->value(), std::optional(3));
}

void TestStoreWatch::watcherIgnoresRolledBackWritesAndOtherTables()
{
    StoreFixture store;
    AppDatabase &db = store.open();
    auto watch = watchCount(db, u"tasks"_s);
    QSignalSpy updates(watch.get(), &LiveSource::updated);
    QVERIFY(updates.wait());
    // Dropping the initial load means the count below measures only notifications caused by the
    // three writes.
    updates.clear();

    // The thrown StoreError aborts the write, so its insert is rolled back and must not reach the
    // watcher.
    QVERIFY_THROWS_EXCEPTION(StoreError, store.write([](SqlConnection &c) {
        insertTask(c, u"a"_s, u"u"_s);
        throw StoreError(u"abort"_s);
    }));
    store.write([](SqlConnection &c) {
        c.execute(u"INSERT INTO goals (id, user_id, name) VALUES ('g', 'u', 'G')"_s);
    });
    // An UPDATE on tasks that matches no row changes nothing, and the test expects no re-read for
    // it.
    store.write([](SqlConnection &c) { c.execute(u"UPDATE tasks SET title = 'x' WHERE id = 'none'"_s); });
    // A missing signal cannot be waited for, so stray notifications get 100 ms to arrive before
    // the count is checked.
    QTest::qWait(100);
    QCOMPARE(updates.count(), 0);
    QCOMPARE(watch->value(), std::optional(0));
}

void TestStoreWatch::failedReadReportsTheError()
{
    StoreFixture store;
    AppDatabase &db = store.open();
    // The status 'later' is written with raw SQL, bypassing the record writer; reading this row as
    // a Task is what fails below.
    store.write([](SqlConnection &c) {
        c.execute(u"INSERT INTO tasks (id, user_id, title, status) VALUES ('a', 'u', 'T', 'later')"_s);
    });
    // The watcher maps every row to a Task, so one unreadable row turns the whole result into an
    // error instead of a shorter list.
    LiveQuery<QList<Task>> watch(
        &db, [](SqlConnection &c) { return recordsFromRows<Task>(c.select(u"SELECT * FROM tasks"_s)); });
    QSignalSpy updates(&watch, &LiveSource::updated);
    QVERIFY(updates.wait());
    // After the failure, value() must be empty while hasError is set, so no stale result is left
    // alongside the error.
    QVERIFY(watch.hasError());
    QVERIFY(!watch.value().has_value());

    // Once the bad row is repaired the same watcher recovers.
    store.write([](SqlConnection &c) { c.execute(u"UPDATE tasks SET status = 'today'"_s); });
    QTRY_VERIFY(watch.value().has_value());
    QVERIFY(!watch.hasError());
    QCOMPARE(watch.value()->first().status, TaskStatus::Today);
}

void TestStoreWatch::wipeEmptiesEveryTableAndNotifiesEveryWatcher()
{
    StoreFixture store;
    AppDatabase &db = store.open();
    store.write([](SqlConnection &c) { seedLocalRows(c); });
    std::vector<std::unique_ptr<LiveQuery<int>>> watches;
    // One watcher per table in Tables::all(), so any table added there is covered, provided
    // seedLocalRows gives it a row.
    for (const TableSpec *table : Tables::all())
        watches.push_back(watchCount(db, table->name));
    for (const auto &watch : watches)
        QTRY_COMPARE(watch->value(), std::optional(1));

    // The watchers are polled after the wipe finishes, because their re-reads still arrive later.
    waitForTask(db.wipe());
    for (const auto &watch : watches)
        QTRY_COMPARE(watch->value(), std::optional(0));
    QCOMPARE(
        store.read([](SqlConnection &c) { return c.select(u"PRAGMA user_version"_s).first().at(0).toInt(); }),
        24);
}

void TestStoreWatch::adoptLocalRowsIgnoresLocalAndEmptyIds_data()
{
    // A null QString and the store's own local id, both of which adoptLocalRows must refuse.
    QTest::addColumn<QString>("userId");
    QTest::newRow("local user") << u"local-user"_s;
    QTest::newRow("empty") << QString();
}

void TestStoreWatch::adoptLocalRowsIgnoresLocalAndEmptyIds()
{
    QFETCH(QString, userId);
    StoreFixture store;
    AppDatabase &db = store.open();
    store.write([](SqlConnection &c) { seedLocalRows(c); });
    // A refused adoption reports 0 and leaves the seeded local task where it was, as the count of
    // 1 below shows.
    QCOMPARE(waitForTask(db.adoptLocalRows(userId)), 0);
    QCOMPARE(store.read([](SqlConnection &c) {
        return c.select(u"SELECT count(*) FROM tasks WHERE user_id = 'local-user'"_s).first().at(0).toInt();
    }),
        1);
}

void TestStoreWatch::adoptLocalRowsReownsRowsAndSettings()
{
    StoreFixture store;
    AppDatabase &db = store.open();
    store.write([](SqlConnection &c) {
        seedLocalRows(c);
        // A task of another owner must be left alone; it appears as tasks:someone-else in the
        // owner list.
        insertTask(c, u"other"_s, u"someone-else"_s);
    });
    // ai_events is one of the re-owned tables; the expected count of 2 below is the initial load
    // plus one re-read after adoption.
    auto watch = watchCount(db, u"ai_events"_s);
    QSignalSpy updates(watch.get(), &LiveSource::updated);
    QVERIFY(updates.wait());

    // Ten tables with one row each, plus the settings row.
    QCOMPARE(waitForTask(db.adoptLocalRows(u"user-1"_s)), 11);
    QTRY_COMPARE(updates.count(), 2); // raw statements, yet every watcher re-reads

    // Builds one table:owner entry per distinct owner, in the fixed table order and sorted by
    // owner, so a single list compare checks every table.
    const QStringList owners = store.read([](SqlConnection &c) {
        QStringList result;
        for (const auto *table : { u"tasks", u"task_events", u"projects", u"goals", u"compass_elements",
                 u"compass_relations", u"compass_events", u"compass_snapshots", u"ai_sessions", u"ai_events",
                 u"settings", u"profiles" }) {
            for (const SqlRow &row :
                c.select(u"SELECT DISTINCT user_id FROM "_s + QStringView(table) + u" ORDER BY 1"_s))
                result.append(QString::fromUtf16(table) + u':' + row.at(0).toString());
        }
        return result;
    });
    // profiles keeps local-user and subtasks is missing because it has no owner column; every
    // other seeded row now belongs to user-1.
    QCOMPARE(owners,
        QStringList(
            { u"tasks:someone-else"_s, u"tasks:user-1"_s, u"task_events:user-1"_s, u"projects:user-1"_s,
                u"goals:user-1"_s, u"compass_elements:user-1"_s, u"compass_relations:user-1"_s,
                u"compass_events:user-1"_s, u"compass_snapshots:user-1"_s, u"ai_sessions:user-1"_s,
                u"ai_events:user-1"_s, u"settings:user-1"_s, u"profiles:local-user"_s }));
    // The adopted settings row keeps the daily_limit of 3 it had as the local row.
    QCOMPARE(store.read([](SqlConnection &c) {
        return c.select(u"SELECT daily_limit FROM settings"_s).first().at(0).toInt();
    }),
        3);
}

void TestStoreWatch::adoptLocalRowsKeepsTheUsersOwnSettings()
{
    StoreFixture store;
    AppDatabase &db = store.open();
    store.write([](SqlConnection &c) {
        seedLocalRows(c);
        // user-1 already has settings with daily_limit 9, which collides with the local settings
        // row being adopted.
        c.execute(u"INSERT INTO settings (user_id, daily_limit) VALUES ('user-1', 9)"_s);
    });
    // The count is still 11, the same as when user-1 had no settings of its own.
    QCOMPARE(waitForTask(db.adoptLocalRows(u"user-1"_s)), 11);
    const QList<QVariantList> settings = store.read([](SqlConnection &c) {
        QList<QVariantList> rows;
        for (const SqlRow &row : c.select(u"SELECT user_id, daily_limit FROM settings"_s))
            rows.append({ row.at(0), row.at(1) });
        return rows;
    });
    // Only user-1's own row with limit 9 remains; the local limit of 3 is not merged in. qint64
    // matches the integer type the SQL read returns.
    QCOMPARE(settings, QList<QVariantList>({ { u"user-1"_s, qint64(9) } }));
}

void TestStoreWatch::adoptLocalRowsWithNothingToAdoptNotifiesNobody()
{
    StoreFixture store;
    AppDatabase &db = store.open();
    // The only task already belongs to user-1, so there is no local-user row to adopt.
    store.write([](SqlConnection &c) { insertTask(c, u"mine"_s, u"user-1"_s); });
    auto watch = watchCount(db, u"tasks"_s);
    QSignalSpy updates(watch.get(), &LiveSource::updated);
    QVERIFY(updates.wait());
    // tablesChanged is spied on directly, showing that adoption announced no change at all, not
    // just that this watcher ignored one.
    QSignalSpy changes(&db, &AppDatabase::tablesChanged);
    QCOMPARE(waitForTask(db.adoptLocalRows(u"user-1"_s)), 0);
    settleStore(db);
    QCOMPARE(changes.count(), 0);
    // The counts are taken after settleStore(db), and updates stays at the single initial load.
    QCOMPARE(updates.count(), 1);
}

void TestStoreWatch::writesSurviveReopening()
{
    StoreFixture store;
    store.open();
    store.write([](SqlConnection &c) { insertTask(c, u"kept"_s, u"u"_s); });
    // The count after closing and reopening shows that the committed insert persisted across the
    // reopen.
    store.close();
    store.open();
    QCOMPARE(store.read([](SqlConnection &c) { return countRows(c, u"tasks"_s); }), 1);
}

QTEST_GUILESS_MAIN(TestStoreWatch)
#include "tst_store_watch.moc"
