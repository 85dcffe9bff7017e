/*
 * Checks that CachedRows, which keeps the mapped rows of one query, gives on each re-read exactly
 * what a full read of the same query gives, while calling its mapping function only for rows
 * written since. init creates a fresh SQLite file in a new temporary folder, builds the items
 * table plus an unrelated table and seeds eight rows; cleanup closes the connection before the
 * folder goes. readFully is the reference: a plain SELECT with the same where, order and
 * parameters. m_mapped counts mapping calls so a test can see how many rows were mapped again.
 */
#include "data/local/cached_rows.h"
#include "data/local/row_reader.h"
#include "data/local/sql_connection.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// A re-read of kept rows must always equal a full read of the same query, whatever was written in
// between, and must map again only the rows that were written.
class TestStoreCachedRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void rereadEqualsAFullRead_data();
    void rereadEqualsAFullRead();
    void onlyWrittenRowsAreMappedAgain();
    void manyWrittenRowsAreReadInOnePass();
    void aFailedRereadIsRepeatedNextTime();

private:
    struct Item
    {
        QString id;
        QString kind;
        int rank = 0;
        QString name;
        bool operator==(const Item &) const = default;
    };

    static Item itemFrom(const RowReader &row)
    {
        // The fields are read in Item's declaration order, which the defaulted == compares member
        // by member.
        return { row.text(u"id"), row.text(u"kind"), row.integer(u"rank"), row.text(u"name") };
    }
    QList<Item> readFully(const QString &where, const QString &order, const QVariantList &params);
    void seed();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SqlConnection> m_connection;
    // Counts calls of a counting mapper; init sets it to 0 so each test starts clean.
    int m_mapped = 0;
};

namespace {

// The two queries every case is checked with: one in rowid order, one in its own order with a limit.
const QString s_rowidWhere = u"kind = 'a'"_s;
const QString s_orderedWhere = u"kind = ?"_s;
// With the seed, kind 'a' matches i0, i2, i4 and i6 (ranks 0, 20, 40, 60); in rowid order that is
// all four, and by rank with LIMIT 3 it is i6, i4, i2, leaving i0 just below the limit.
const QString s_order = u"rank DESC, rowid LIMIT 3"_s;

} // namespace

void TestStoreCachedRows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_connection = SqlConnection::open(m_dir->filePath(u"cache.sqlite"_s));
    m_connection->executeScript(u"CREATE TABLE items (id TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, "
                                u"rank INTEGER NOT NULL, name TEXT NOT NULL); "
                                u"CREATE TABLE other (id TEXT PRIMARY KEY NOT NULL)"_s);
    seed();
    m_mapped = 0;
}

void TestStoreCachedRows::cleanup()
{
    // The connection is closed before the folder is removed, so the database file is no longer
    // open when it is deleted.
    m_connection.reset();
    m_dir.reset();
}

void TestStoreCachedRows::seed()
{
    for (int i = 0; i < 8; ++i) {
        // Worked row: i = 3 gives id i3, kind b, rank 30, name "item 3"; even i give kind a.
        m_connection->execute(u"INSERT INTO items VALUES (?, ?, ?, ?)"_s,
            { u"i%1"_s.arg(i), i % 2 == 0 ? u"a"_s : u"b"_s, i * 10, u"item %1"_s.arg(i) });
    }
}

QList<TestStoreCachedRows::Item> TestStoreCachedRows::readFully(
    const QString &where, const QString &order, const QVariantList &params)
{
    QList<Item> items;
    m_connection->forEachRow(
        u"SELECT * FROM items WHERE "_s + where + u" ORDER BY "_s + (order.isEmpty() ? u"rowid"_s : order),
        params, [&items](const RowReader &row) { items.append(itemFrom(row)); });
    return items;
}

void TestStoreCachedRows::rereadEqualsAFullRead_data()
{
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("nothing written") << QStringList {};
    QTest::newRow("a kept row changes")
        << QStringList { u"UPDATE items SET name = 'renamed' WHERE id = 'i2'"_s };
    // i0 at rank 100 goes to the top of the ordered result, which becomes i0, i6, i4, so i2 drops
    // out.
    QTest::newRow("a row moves up the order")
        << QStringList { u"UPDATE items SET rank = 100 WHERE id = 'i0'"_s };
    // i7 becomes kind a with rank 70, so it joins the rowid result and heads the ordered one: i7,
    // i6, i4.
    QTest::newRow("a row enters the result")
        << QStringList { u"UPDATE items SET kind = 'a' WHERE id = 'i7'"_s };
    // Rows outside both results: the kept rows stand without a read in order.
    QTest::newRow("a row that is no match changes")
        << QStringList { u"UPDATE items SET name = 'renamed' WHERE id = 'i7'"_s };
    // i0 leaves the rowid result but was already outside the limited ordered result.
    QTest::newRow("a matching row below the limit stops matching")
        << QStringList { u"UPDATE items SET kind = 'b' WHERE id = 'i0'"_s };
    QTest::newRow("a matching row below the limit changes")
        << QStringList { u"UPDATE items SET name = 'renamed' WHERE id = 'i0'"_s };
    // i6 leaves both results; the ordered one becomes i4, i2, i0.
    QTest::newRow("a row leaves the result")
        << QStringList { u"UPDATE items SET kind = 'b' WHERE id = 'i6'"_s };
    QTest::newRow("rows inserted") << QStringList { u"INSERT INTO items VALUES ('n1', 'a', 55, 'new')"_s,
        u"INSERT INTO items VALUES ('n2', 'b', 99, 'new')"_s };
    QTest::newRow("a row deleted") << QStringList { u"DELETE FROM items WHERE id = 'i4'"_s };
    // Deleting every row skips SQLite's update hook; the rowids then come back with other rows.
    QTest::newRow("all deleted, then new rows on the old rowids")
        << QStringList { u"DELETE FROM items"_s, u"INSERT INTO items VALUES ('x1', 'a', 1, 'x1')"_s,
               u"INSERT INTO items VALUES ('x2', 'a', 2, 'x2')"_s };
    QTest::newRow("a row replaced under its id")
        << QStringList { u"INSERT OR REPLACE INTO items VALUES ('i2', 'a', 65, 'replaced')"_s };
    // The replaced row keeps its rowid while its contents change, including its kind.
    QTest::newRow("a row replaced on its own rowid")
        << QStringList { u"INSERT OR REPLACE INTO items (rowid, id, kind, rank, name) "
                         u"SELECT rowid, 'i4', 'b', 1, 'moved away' FROM items WHERE id = 'i4'"_s };
    QTest::newRow("upsert updating a row")
        << QStringList { u"INSERT INTO items VALUES ('i6', 'a', 5, 'upserted') "
                         u"ON CONFLICT(id) DO UPDATE SET rank = excluded.rank, name = excluded.name"_s };
    // The update is undone, so both results must read as they did before.
    QTest::newRow("a rolled back change")
        << QStringList { u"BEGIN"_s, u"UPDATE items SET name = 'gone' WHERE id = 'i2'"_s, u"ROLLBACK"_s };
    QTest::newRow("another table written") << QStringList { u"INSERT INTO other VALUES ('o1')"_s };
    // A rebuilt table numbers its rows afresh: kept rowids then point at other rows.
    QTest::newRow("table rebuilt by a script") << QStringList {
        u"SCRIPT CREATE TABLE copy AS SELECT * FROM items ORDER BY rank DESC; DELETE FROM items; "
        u"INSERT INTO items SELECT * FROM copy; DROP TABLE copy"_s
    };
}

void TestStoreCachedRows::rereadEqualsAFullRead()
{
    QFETCH(QStringList, writes);
    // An empty order with no parameters reads in rowid order.
    CachedRows<Item> inRowidOrder(u"items"_s, u"*"_s, s_rowidWhere, QString(), &itemFrom);
    CachedRows<Item> inOwnOrder(u"items"_s, u"*"_s, s_orderedWhere, s_order, &itemFrom);
    const QVariantList params { u"a"_s };
    QCOMPARE(inRowidOrder.read(*m_connection), readFully(s_rowidWhere, QString(), {}));
    QCOMPARE(inOwnOrder.read(*m_connection, params), readFully(s_orderedWhere, s_order, params));

    for (const QString &write : std::as_const(writes)) {
        // The "SCRIPT " prefix is 7 characters; mid(7) strips it and the rest runs through
        // executeScript, which takes several statements.
        if (write.startsWith(u"SCRIPT "_s))
            m_connection->executeScript(write.mid(7));
        else
            m_connection->execute(write);
    }

    QCOMPARE(inRowidOrder.read(*m_connection), readFully(s_rowidWhere, QString(), {}));
    QCOMPARE(inOwnOrder.read(*m_connection, params), readFully(s_orderedWhere, s_order, params));
    // And once more with nothing written in between.
    QCOMPARE(inRowidOrder.read(*m_connection), readFully(s_rowidWhere, QString(), {}));
    QCOMPARE(inOwnOrder.read(*m_connection, params), readFully(s_orderedWhere, s_order, params));
}

void TestStoreCachedRows::onlyWrittenRowsAreMappedAgain()
{
    const auto counted = [this](const RowReader &row) {
        ++m_mapped;
        return itemFrom(row);
    };
    CachedRows<Item> inRowidOrder(u"items"_s, u"*"_s, s_rowidWhere, QString(), counted);
    // A where of 1 matches all eight rows, read by rank.
    CachedRows<Item> inOwnOrder(u"items"_s, u"*"_s, u"1"_s, u"rank DESC, rowid"_s, counted);
    inRowidOrder.read(*m_connection);
    inOwnOrder.read(*m_connection);
    // 4 rows of kind a plus all 8 rows: each row is mapped once on the first read.
    QCOMPARE(m_mapped, 4 + 8);

    m_mapped = 0;
    inRowidOrder.read(*m_connection);
    inOwnOrder.read(*m_connection);
    // With nothing written, both re-reads map no row at all.
    QCOMPARE(m_mapped, 0);

    m_connection->execute(u"UPDATE items SET name = 'renamed' WHERE id IN ('i2', 'i3')"_s);
    inRowidOrder.read(*m_connection);
    // i3 was written too, but it is no match, so nothing is mapped for it.
    QCOMPARE(m_mapped, 1);
    m_mapped = 0;
    inOwnOrder.read(*m_connection);
    // The second query matches both i2 and i3, so both are mapped again.
    QCOMPARE(m_mapped, 2);
}

void TestStoreCachedRows::manyWrittenRowsAreReadInOnePass()
{
    // Adds 192 kind-a rows, so the rowid result holds 196 rows before every one of them is
    // rewritten.
    for (int i = 8; i < 200; ++i)
        m_connection->execute(u"INSERT INTO items VALUES (?, 'a', ?, 'bulk')"_s, { u"i%1"_s.arg(i), i });
    CachedRows<Item> rows(u"items"_s, u"*"_s, s_rowidWhere, QString(), &itemFrom);
    rows.read(*m_connection);
    m_connection->execute(u"UPDATE items SET name = 'all renamed'"_s);
    QCOMPARE(rows.read(*m_connection), readFully(s_rowidWhere, QString(), {}));
}

void TestStoreCachedRows::aFailedRereadIsRepeatedNextTime()
{
    // The mapper fails on rows named "bad", standing for a row that cannot be mapped.
    const auto failingOnBad = [](const RowReader &row) {
        Item item = itemFrom(row);
        if (item.name == u"bad")
            throw StoreError(u"cannot map"_s);
        return item;
    };
    CachedRows<Item> rows(u"items"_s, u"*"_s, s_rowidWhere, QString(), failingOnBad);
    rows.read(*m_connection);
    m_connection->execute(u"UPDATE items SET name = 'bad' WHERE id = 'i2'"_s);
    // The first re-read after the write reaches the bad row and throws.
    QVERIFY_THROWS_EXCEPTION(StoreError, rows.read(*m_connection));
    // The row that failed is still due for a fresh look, not silently kept with its old values.
    QVERIFY_THROWS_EXCEPTION(StoreError, rows.read(*m_connection));
    m_connection->execute(u"UPDATE items SET name = 'good' WHERE id = 'i2'"_s);
    // Once the row is readable again, the re-read must equal the full read.
    QCOMPARE(rows.read(*m_connection), readFully(s_rowidWhere, QString(), {}));
}

QTEST_GUILESS_MAIN(TestStoreCachedRows)
#include "tst_store_cached_rows.moc"
