/*
 * Tests the store's schema upgrades. OldSchema builds a file at each older version and
 * writeFixture adds a few rows; opening it through StoreFixture must reach the same column layout
 * as a fresh store at version 24 while keeping those rows. Further cases rebuild task_events with
 * its trigger and index, skip a column already added, leave the file as it was when a step fails,
 * refuse a newer schema untouched, add the list indexes on open, still open when the disk cannot
 * hold those indexes, and report damaged files without overwriting them. The tests expect opening
 * errors to appear on the first request, which openError catches.
 */
#include "data/local/migrations.h"
#include "data/local/record_mapping.h"
#include "data/local/tables.h"
#include "failing_disk.h"
#include "old_schema.h"
#include "store_fixture.h"

#include <QCryptographicHash>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a database as a build at `version` left it, with a few rows in it.
void writeFixture(const QString &path, int version)
{
    auto c = SqlConnection::open(path);
    OldSchema::create(*c, version);
    c->execute(
        u"INSERT INTO settings (user_id, daily_limit, carry_over_mode, locale, created_at, updated_at) "
        u"VALUES ('local-user', 7, 'auto', 'en', 1000, 2000)"_s);
    c->execute(
        u"INSERT INTO tasks (id, user_id, title, important, status, day_date, day_position, created_at, "
        u"updated_at) VALUES ('t1', 'local-user', 'Old task', 1, 'today', 86400, 2.5, 1000, 2000)"_s);
    c->execute(u"INSERT INTO projects (id, user_id, name) VALUES ('p1', 'local-user', 'Home')"_s);
    c->execute(u"INSERT INTO subtasks (id, task_id, title, position) VALUES ('s1', 't1', 'Step', 1.0)"_s);
    // task_events exists only from version 6, and its day_date column only from version 8, so the
    // insert's column list follows the version.
    if (version >= 6) {
        const bool hasDay = version >= 8;
        c->execute(hasDay
                ? u"INSERT INTO task_events (id, task_id, user_id, type, body, day_date, created_at) "
                  u"VALUES ('e1', 't1', 'local-user', 'created', 'Old task', 86400, 1000)"_s
                : u"INSERT INTO task_events (id, task_id, user_id, type, body, created_at) "
                  u"VALUES ('e1', 't1', 'local-user', 'created', 'Old task', 1000)"_s);
        // A trigger and an index that the table rebuild must keep; the trigger sets the task's
        // actual_minutes to 99 on each inserted event.
        c->executeScript(u"CREATE INDEX task_events_by_task ON task_events (task_id);"
                         u"CREATE TRIGGER task_events_touch AFTER INSERT ON task_events BEGIN "
                         u"UPDATE tasks SET actual_minutes = 99 WHERE id = NEW.task_id; END;"_s);
    }
}

QStringList sortedColumns(SqlConnection &c)
{
    QStringList lines;
    for (const SqlRow &table :
        c.select(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"_s)) {
        for (const SqlRow &col :
            c.select(u"SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"_s,
                { table.at(0) })) {
            // One line per column, as table|name|type|notnull|default|pk; sorting then makes the
            // order of tables and columns irrelevant.
            lines.append(table.at(0).toString() + u'|' + col.at(0).toString() + u'|' + col.at(1).toString()
                + u'|' + col.at(2).toString() + u'|' + col.at(3).toString() + u'|' + col.at(4).toString());
        }
    }
    lines.sort();
    return lines;
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    // A missing file gives an empty hash.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

QString openError(StoreFixture &store)
{
    // A trivial query forces the store to finish opening; an empty result means it opened without
    // error.
    try {
        store.read([](SqlConnection &c) { c.select(u"SELECT 1"_s); });
    } catch (const StoreError &error) {
        return error.message();
    }
    return {};
}

} // namespace

class TestStoreMigrations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void upgradeReachesTheCurrentSchemaAndKeepsRows_data();
    void upgradeReachesTheCurrentSchemaAndKeepsRows();
    void rebuildOfTaskEventsKeepsRowsTriggersAndIndexes();
    void columnAddedByAnEarlierBuildIsNotAddedAgain();
    void failingStepLeavesTheFileAsItWas();
    void newerSchemaIsRefusedUntouched();
    void listIndexesAreMadeOnOpenWithoutANewVersion();
    void aStoreThatCannotTakeTheIndexesStillOpens();
    void damagedFileIsReportedAndNotOverwritten_data();
    void damagedFileIsReportedAndNotOverwritten();
};

void TestStoreMigrations::upgradeReachesTheCurrentSchemaAndKeepsRows_data()
{
    QTest::addColumn<int>("version");
    // Every older version from 1 to 23; 24 is the version the upgrade must reach.
    for (int version = 1; version <= 23; ++version)
        QTest::addRow("from %d", version) << version;
}

void TestStoreMigrations::upgradeReachesTheCurrentSchemaAndKeepsRows()
{
    QFETCH(int, version);
    StoreFixture fresh;
    fresh.open();
    // The layout a brand new store gets is the reference every upgraded file must match.
    const QStringList expected = fresh.read([](SqlConnection &c) { return sortedColumns(c); });

    StoreFixture store;
    writeFixture(store.path(), version);
    store.open();
    QCOMPARE(store.read([](SqlConnection &c) { return sortedColumns(c); }), expected);
    QCOMPARE(store.read([](SqlConnection &c) { return Migrations::storedVersion(c); }), 24);

    const Setting setting = store.read([](SqlConnection &c) {
        return recordFromRow<Setting>(c.select(u"SELECT * FROM settings"_s).first());
    });
    QCOMPARE(setting.dailyLimit, 7);
    QCOMPARE(setting.carryOverMode, CarryOverMode::Auto);
    QCOMPARE(setting.locale, std::optional(u"en"_s));
    // The fixture set neither of the next three values, so they are the defaults the upgrade gives
    // existing rows.
    QCOMPARE(setting.gamificationEnabled, true);
    QCOMPARE(setting.planningMode, PlanningMode::Count);
    QCOMPARE(setting.dailyBudgetMinutes, 120);
    QCOMPARE(setting.createdAt.toSecsSinceEpoch(), 1000);

    const Task task = store.read(
        [](SqlConnection &c) { return recordFromRow<Task>(c.select(u"SELECT * FROM tasks"_s).first()); });
    QCOMPARE(task.title, u"Old task"_s);
    QCOMPARE(task.important, true);
    QCOMPARE(task.status, TaskStatus::Today);
    QCOMPARE(task.dayPosition, std::optional(2.5));
    QCOMPARE(task.dayDate->toSecsSinceEpoch(), 86400);
    QVERIFY(!task.goalId.has_value());

    const int events = store.read([](SqlConnection &c) {
        return c.select(u"SELECT count(*) FROM task_events"_s).first().at(0).toInt();
    });
    // The event row exists only in fixtures from version 6 on.
    QCOMPARE(events, version >= 6 ? 1 : 0);
}

void TestStoreMigrations::rebuildOfTaskEventsKeepsRowsTriggersAndIndexes()
{
    StoreFixture store;
    // Version 7 has task_events but not yet its day_date column.
    writeFixture(store.path(), 7);
    store.open();
    const TaskEvent event = store.read([](SqlConnection &c) {
        return recordFromRow<TaskEvent>(c.select(u"SELECT * FROM task_events"_s).first());
    });
    QCOMPARE(event.id, u"e1"_s);
    QCOMPARE(event.body, u"Old task"_s);
    QVERIFY(!event.dayDate.has_value()); // day_date was added by step 8 to a version-7 table
    QCOMPARE(event.createdAt.toSecsSinceEpoch(), 1000);

    const QStringList objects = store.read([](SqlConnection &c) {
        QStringList names;
        for (const SqlRow &row : c.select(u"SELECT type || ':' || name FROM sqlite_master WHERE tbl_name = "
                                          u"'task_events' AND name NOT LIKE 'sqlite_%' ORDER BY 1"_s))
            names.append(row.at(0).toString());
        return names;
    });
    // ORDER BY 1 sorts the type:name strings, so the expected list is alphabetical.
    QCOMPARE(objects,
        QStringList(
            { u"index:task_events_by_task"_s, u"table:task_events"_s, u"trigger:task_events_touch"_s }));

    // The current definition holds: body may no longer be empty, and the re-created trigger fires.
    const int bodyNotNull = store.read([](SqlConnection &c) {
        return c.select(u"SELECT \"notnull\" FROM pragma_table_info('task_events') WHERE name = 'body'"_s)
            .first()
            .at(0)
            .toInt();
    });
    QCOMPARE(bodyNotNull, 1);
    // Inserting an event fires the re-created trigger, so the task's minutes read 99 inside the
    // same write.
    const int touched = store.write([](SqlConnection &c) {
        c.execute(
            u"INSERT INTO task_events (id, task_id, user_id, type, body) VALUES ('e2', 't1', 'u', 'status', 'x')"_s);
        return c.select(u"SELECT actual_minutes FROM tasks WHERE id = 't1'"_s).first().at(0).toInt();
    });
    QCOMPARE(touched, 99);
    // The rebuild must not leave legacy_alter_table switched on.
    QCOMPARE(store.read([](SqlConnection &c) {
        return c.select(u"PRAGMA legacy_alter_table"_s).first().at(0).toInt();
    }),
        0);
}

void TestStoreMigrations::columnAddedByAnEarlierBuildIsNotAddedAgain()
{
    StoreFixture store;
    writeFixture(store.path(), 15);
    {
        auto c = SqlConnection::open(store.path());
        // A version-15 file that already has the appearance column with a value: opening must
        // neither fail on adding it again nor lose the value.
        c->executeScript(u"ALTER TABLE settings ADD COLUMN \"appearance\" TEXT;"
                         u"UPDATE settings SET appearance = 'edel'"_s);
    }
    store.open();
    const Setting setting = store.read([](SqlConnection &c) {
        return recordFromRow<Setting>(c.select(u"SELECT * FROM settings"_s).first());
    });
    QCOMPARE(setting.appearance, std::optional(Appearance::Edel));
    QCOMPARE(store.read([](SqlConnection &c) { return Migrations::storedVersion(c); }), 24);
}

void TestStoreMigrations::failingStepLeavesTheFileAsItWas()
{
    StoreFixture store;
    writeFixture(store.path(), 3);
    {
        // A column that step 4 adds unconditionally already exists: that step fails.
        auto c = SqlConnection::open(store.path());
        c->executeScript(u"ALTER TABLE tasks ADD COLUMN actual_minutes INTEGER"_s);
    }
    store.open();
    // The upgrade step from version 3 fails, and the message names the version it started from.
    QVERIFY(openError(store).contains(u"Upgrading the database from version 3 failed"_s));
    // The store is closed first, so the check below reads the file through a connection of its
    // own.
    store.close();
    auto c = SqlConnection::open(store.path());
    QCOMPARE(Migrations::storedVersion(*c), 3);
    // A column the upgrade would add is absent, so nothing of the failed run stayed in the file.
    QVERIFY(
        c->select(u"SELECT 1 FROM pragma_table_info('settings') WHERE name = 'backlog_sort'"_s).isEmpty());
}

void TestStoreMigrations::newerSchemaIsRefusedUntouched()
{
    StoreFixture store;
    {
        auto c = SqlConnection::open(store.path());
        // A user_version one above the 24 this build knows.
        c->executeScript(u"CREATE TABLE future (x); PRAGMA user_version = 25"_s);
    }
    const QByteArray before = fileHash(store.path());
    store.open();
    QVERIFY(openError(store).contains(u"newer than this app knows"_s));
    store.close();
    QCOMPARE(fileHash(store.path()), before);
    // No write-ahead log was created, so opening never began writing to the file.
    QVERIFY(!QFile::exists(store.path() + u"-wal"_s));
}

namespace {

// Already in name order, as listIndexes returns them.
const QStringList s_listIndexes { u"tasks_by_day"_s, u"tasks_done"_s, u"tasks_in_backlog"_s };

QStringList listIndexes(SqlConnection &c)
{
    QStringList names;
    for (const SqlRow &row : c.select(u"SELECT name FROM sqlite_master WHERE type = 'index' AND name IN "
                                      u"('tasks_by_day', 'tasks_done', 'tasks_in_backlog') ORDER BY name"_s))
        names.append(row.at(0).toString());
    return names;
}

// What SQLite plans for a list's query, as the task lists ask it.
QString planOf(SqlConnection &c, const QString &query)
{
    QStringList steps;
    // Each plan row holds its detail text in column 3; 86400 binds the single placeholder each
    // list query has.
    for (const SqlRow &row : c.select(u"EXPLAIN QUERY PLAN "_s + query, { 86400 }))
        steps.append(row.at(3).toString());
    return steps.join(u"; "_s);
}

} // namespace

void TestStoreMigrations::listIndexesAreMadeOnOpenWithoutANewVersion()
{
    StoreFixture store;
    // A version-24 file needs no upgrade, so any list index found must come from opening itself.
    writeFixture(store.path(), 24);
    store.open();
    QCOMPARE(store.read([](SqlConnection &c) { return listIndexes(c); }), s_listIndexes);
    QCOMPARE(store.read([](SqlConnection &c) { return Migrations::storedVersion(c); }), 24);
    const QString today = store.read([](SqlConnection &c) {
        return planOf(c,
            u"SELECT rowid FROM tasks WHERE status IN ('today', 'done') AND day_date = ? AND "
            u"deleted_at IS NULL ORDER BY day_position, rowid"_s);
    });
    // The day list must use tasks_by_day and need no temporary sort, so the index also gives the
    // order.
    QVERIFY2(today.contains(u"tasks_by_day"_s) && !today.contains(u"TEMP B-TREE"_s), qPrintable(today));
    const QString done = store.read([](SqlConnection &c) {
        return planOf(c,
            u"SELECT rowid FROM tasks WHERE status = 'done' AND deleted_at IS NULL AND ? > 0 "
            u"ORDER BY done_at DESC, updated_at DESC, rowid DESC LIMIT 500"_s);
    });
    QVERIFY2(done.contains(u"tasks_done"_s) && !done.contains(u"TEMP B-TREE"_s), qPrintable(done));
}

void TestStoreMigrations::aStoreThatCannotTakeTheIndexesStillOpens()
{
    StoreFixture store;
    writeFixture(store.path(), 24);
    // A disk that fills up while the store's files stand (as when the app restarts on it): its
    // WAL and shared memory exist, so reading needs no new space; building an index does.
    const auto earlier = SqlConnection::open(store.path());
    earlier->executeScript(u"PRAGMA journal_mode = WAL"_s);
    earlier->select(u"SELECT count(*) FROM tasks"_s);
    // Kept in an optional so the failing disk can be ended before the checks run.
    std::optional<FailingDisk> disk(std::in_place, FailingDisk::Failure::NoSpace);
    store.open();
    const QVariant title
        = store.read([](SqlConnection &c) { return c.select(u"SELECT title FROM tasks"_s).first().at(0); });
    const QStringList indexes = store.read([](SqlConnection &c) { return listIndexes(c); });
    disk.reset();
    QCOMPARE(title, QVariant(u"Old task"_s));
    // The read works, while none of the three list indexes could be built.
    QVERIFY(indexes.isEmpty());
}

void TestStoreMigrations::damagedFileIsReportedAndNotOverwritten_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("garbage") << QByteArray(8192, 'x');
    // The file starts with SQLite's header text and a NUL but is far too short for a real header.
    QByteArray truncated("SQLite format 3");
    truncated.append('\0');
    truncated.append(QByteArray(40, '\x07'));
    QTest::newRow("broken header") << truncated;
}

void TestStoreMigrations::damagedFileIsReportedAndNotOverwritten()
{
    QFETCH(QByteArray, content);
    StoreFixture store;
    {
        QFile file(store.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    store.open();
    const QString error = openError(store);
    QVERIFY2(!error.isEmpty(), "opening a damaged file must fail");
    // Either of the two wordings SQLite uses for such files is accepted.
    QVERIFY2(error.contains(u"not a database"_s) || error.contains(u"malformed"_s), qPrintable(error));
    store.close();
    QFile file(store.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The damaged bytes must be exactly as they were written, nothing replaced or added.
    QCOMPARE(file.readAll(), content);
}

QTEST_GUILESS_MAIN(TestStoreMigrations)
#include "tst_store_migrations.moc"
