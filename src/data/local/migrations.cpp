#include "migrations.h"

#include "data/local/sql_connection.h"
#include "data/local/tables.h"
#include "data/store_error.h"
#include "platform/logging.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace Migrations {

namespace {

// The named column must be part of the table's current definition; the assertion checks this only
// in debug builds.
const ColumnSpec &columnOf(const TableSpec &table, QStringView name)
{
    const ColumnSpec *column = table.column(name);
    Q_ASSERT(column);
    return *column;
}

// SQLite rejects ADD COLUMN for a name the table already has, so steps that may find the column
// present use addColumnIfMissing instead.
void addColumn(SqlConnection &c, const TableSpec &table, QStringView name)
{
    c.executeScript(
        u"ALTER TABLE \""_s + table.name + u"\" ADD COLUMN "_s + columnOf(table, name).definitionSql());
}

bool hasColumn(SqlConnection &c, const TableSpec &table, QStringView name)
{
    return !c.select(u"SELECT 1 FROM pragma_table_info(?) WHERE name = ?"_s, { table.name, name.toString() })
                .isEmpty();
}

// Lets a step run whether or not the column already exists, as day_date does in both steps 8 and
// 9.
void addColumnIfMissing(SqlConnection &c, const TableSpec &table, QStringView name)
{
    if (!hasColumn(c, table, name))
        addColumn(c, table, name);
}

void createTable(SqlConnection &c, const TableSpec &table)
{
    c.executeScript(table.createSql());
}

// Recreates a table with its current definition, keeping its rows and the triggers, indexes and
// views that belong to it (dropping the old table drops them, so they are saved first).
void rebuildTable(SqlConnection &c, const TableSpec &table)
{
    // Saved before the drop, since dropping a table also drops its triggers and indexes. Automatic
    // indexes have no sql text and come back from the new table's own constraints.
    const QList<SqlRow> saved = c.select(u"SELECT sql FROM sqlite_master WHERE tbl_name = ? "
                                         u"AND type IN ('trigger', 'index', 'view') AND sql IS NOT NULL"_s,
        { table.name });
    QStringList kept;
    // Copies only the columns that are both in the old table and in the current definition: a
    // column missing from the definition is dropped with its data, and a new one is filled as the
    // new table fills omitted columns.
    for (const SqlRow &row : c.select(u"SELECT name FROM pragma_table_info(?)"_s, { table.name })) {
        const QString name = row.at(0).toString();
        if (table.column(name))
            kept.append(u'"' + name + u'"');
    }
    // The new table is built under a temporary name, filled, and then renamed to take the dropped
    // table's place.
    const QString temporary = u"tmp_for_copy_"_s + table.name;
    c.executeScript(table.createSql(temporary));
    const QString columns = kept.join(u", "_s);
    c.executeScript(u"INSERT INTO \""_s + temporary + u"\" ("_s + columns + u") SELECT "_s + columns
        + u" FROM \""_s + table.name + u'"');
    c.executeScript(u"DROP TABLE \""_s + table.name + u'"');

    // With legacy_alter_table on, SQLite renames the table without rewriting or rechecking the
    // schema's other triggers and views. The former setting is read first so that it is restored
    // afterwards.
    const bool legacyWasOn = c.select(u"PRAGMA legacy_alter_table"_s).first().at(0).toLongLong() != 0;
    if (!legacyWasOn)
        c.executeScript(u"PRAGMA legacy_alter_table = ON"_s);
    c.executeScript(u"ALTER TABLE \""_s + temporary + u"\" RENAME TO \""_s + table.name + u'"');
    if (!legacyWasOn)
        c.executeScript(u"PRAGMA legacy_alter_table = OFF"_s);

    // Recreated after the rename, so they attach to the table under its own name again.
    for (const SqlRow &row : saved)
        c.executeScript(row.at(0).toString());
}

// One schema change in the upgrade sequence.
struct Step
{
    int version; // runs when the stored version is below this
    std::function<void(SqlConnection &)> run;
};

const QList<Step> &upgradeSteps()
{
    using namespace Tables;
    // Kept in ascending version order, and upgrade runs every step above the stored version in
    // turn: a file at version 7 runs steps 8 through 24, one after the other.
    static const QList<Step> steps {
        { 2, [](SqlConnection &c) { addColumn(c, settings(), u"theme_seed"); } },
        { 3,
            [](SqlConnection &c) {
                addColumn(c, settings(), u"planning_mode");
                addColumn(c, settings(), u"daily_budget_minutes");
            } },
        { 4, [](SqlConnection &c) { addColumn(c, tasks(), u"actual_minutes"); } },
        { 5, [](SqlConnection &c) { addColumn(c, settings(), u"backlog_sort"); } },
        { 6, [](SqlConnection &c) { createTable(c, taskEvents()); } },
        { 7,
            [](SqlConnection &c) {
                addColumn(c, settings(), u"gamification_enabled");
                addColumn(c, settings(), u"paused_until");
            } },
        { 8, [](SqlConnection &c) { addColumnIfMissing(c, taskEvents(), u"day_date"); } },
        { 9,
            [](SqlConnection &c) {
                // Repeats step 8's column behind the existence check, so a file that reached
                // version 8 either with or without day_date ends up with it.
                addColumnIfMissing(c, taskEvents(), u"day_date");
                addColumn(c, tasks(), u"recurrence");
                addColumn(c, tasks(), u"recurrence_interval");
            } },
        { 10,
            [](SqlConnection &c) {
                addColumn(c, settings(), u"available_weekly");
                addColumn(c, settings(), u"available_override_day");
                addColumn(c, settings(), u"available_override_minutes");
            } },
        { 11, [](SqlConnection &c) { addColumn(c, tasks(), u"recurrence_parent"); } },
        { 12, [](SqlConnection &c) { rebuildTable(c, taskEvents()); } },
        { 13, [](SqlConnection &c) { addColumn(c, settings(), u"buffer_minutes"); } },
        { 14,
            [](SqlConnection &c) {
                createTable(c, goals());
                addColumn(c, projects(), u"goal_id");
                addColumn(c, tasks(), u"goal_id");
            } },
        { 15,
            [](SqlConnection &c) {
                createTable(c, compassElements());
                createTable(c, compassRelations());
            } },
        { 16, [](SqlConnection &c) { addColumnIfMissing(c, settings(), u"appearance"); } },
        { 17,
            [](SqlConnection &c) {
                createTable(c, compassEvents());
                createTable(c, compassSnapshots());
            } },
        { 18,
            [](SqlConnection &c) {
                createTable(c, aiSessions());
                createTable(c, aiEvents());
            } },
        { 19,
            [](SqlConnection &c) {
                addColumnIfMissing(c, compassElements(), u"position_x");
                addColumnIfMissing(c, compassElements(), u"position_y");
            } },
        { 20,
            [](SqlConnection &c) {
                // Each of the four settings columns is added only when it is absent.
                for (const auto *name : { u"compass_review_interval", u"compass_review_days",
                         u"compass_last_review", u"compass_setup_at" })
                    addColumnIfMissing(c, settings(), QStringView(name));
            } },
        { 21, [](SqlConnection &c) { addColumnIfMissing(c, goals(), u"compass_element_id"); } },
        { 22, [](SqlConnection &c) { addColumnIfMissing(c, settings(), u"compass_offered_at"); } },
        { 23, [](SqlConnection &c) { addColumnIfMissing(c, tasks(), u"draft"); } },
        { 24, [](SqlConnection &c) { addColumnIfMissing(c, settings(), u"ai_withheld_context"); } },
    };
    return steps;
}

// Any table other than SQLite's own internal ones counts.
bool hasUserTables(SqlConnection &c)
{
    return !c.select(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"_s)
                .isEmpty();
}

void setVersion(SqlConnection &c)
{
    // The version written here is the one migrate reads back when the file is next opened.
    c.executeScript(u"PRAGMA user_version = %1"_s.arg(kSchemaVersion));
}

// Used only at version 0: a fresh file gets every table from its current definition at once, so no
// upgrade step ever runs on it.
void create(SqlConnection &c)
{
    // A file without a version but with tables was not written by us: leave it alone.
    if (hasUserTables(c))
        throw StoreError(u"The database file holds tables of another program"_s);
    // Tables and version are written together, so an error before setVersion leaves the stored
    // version at 0.
    c.transaction([&] {
        for (const TableSpec *table : Tables::all())
            createTable(c, *table);
        setVersion(c);
    });
}

void upgrade(SqlConnection &c, int from)
{
    // PRAGMA foreign_keys cannot change inside a transaction, so it is switched around the whole upgrade.
    const bool foreignKeysOn = c.select(u"PRAGMA foreign_keys"_s).first().at(0).toLongLong() != 0;
    // The setting is read first, so it is switched back on afterwards only if it was on before, on
    // both the failing and the succeeding path.
    if (foreignKeysOn)
        c.executeScript(u"PRAGMA foreign_keys = OFF"_s);
    try {
        // The steps run inside the same transaction as setVersion, which comes last, so a step
        // that throws keeps the new version from being written.
        c.transaction([&] {
            for (const Step &step : upgradeSteps()) {
                if (from < step.version)
                    step.run(c);
            }
            setVersion(c);
        });
    } catch (const StoreError &error) {
        if (foreignKeysOn)
            c.executeScript(u"PRAGMA foreign_keys = ON"_s);
        // Only StoreError is caught and rethrown; the new message names the starting version, for
        // example "from version 7 failed: " followed by the cause.
        throw StoreError(u"Upgrading the database from version %1 failed: "_s.arg(from) + error.message());
    }
    if (foreignKeysOn)
        c.executeScript(u"PRAGMA foreign_keys = ON"_s);
}

} // namespace

int storedVersion(SqlConnection &connection)
{
    // A file SQLite has only just created reads 0 here, which migrate takes to mean an empty file.
    return int(connection.select(u"PRAGMA user_version"_s).first().at(0).toLongLong());
}

void checkSupported(int version)
{
    // A version above this app's kSchemaVersion is refused before anything is read or written.
    if (version > kSchemaVersion)
        throw StoreError(u"The database has schema version %1, newer than this app knows (%2). "
                         u"Update the app to open it."_s.arg(version)
                             .arg(kSchemaVersion));
}

// Failure only logs a warning, and the lists are still read without these indexes; IF NOT EXISTS
// makes repeating the script harmless.
void createQueryIndexes(SqlConnection &connection)
{
    // Partial, so that each holds only its list's rows, in its list's order; a query uses one
    // when its WHERE implies the index's.
    static const QString indexes = uR"(
        CREATE INDEX IF NOT EXISTS tasks_by_day ON tasks (day_date, day_position)
            WHERE day_date IS NOT NULL AND deleted_at IS NULL;
        CREATE INDEX IF NOT EXISTS tasks_in_backlog ON tasks (backlog_position, created_at)
            WHERE status = 'backlog' AND deleted_at IS NULL;
        CREATE INDEX IF NOT EXISTS tasks_done ON tasks (done_at, updated_at)
            WHERE status = 'done' AND deleted_at IS NULL;
    )"_s;
    try {
        connection.transaction([&] { connection.executeScript(indexes); });
    } catch (const StoreError &error) {
        qCWarning(lcStore) << "the lists' indexes could not be made; reading without them:"
                           << error.message();
    }
}

void migrate(SqlConnection &connection)
{
    // A stored version equal to kSchemaVersion needs neither branch and leaves the file untouched.
    const int version = storedVersion(connection);
    checkSupported(version);
    if (version == 0)
        create(connection);
    else if (version < kSchemaVersion)
        upgrade(connection, version);
}

} // namespace Migrations
