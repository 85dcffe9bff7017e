/*
 * Checks that RowReader gives the same values and the same StoreError messages whether rows are
 * first copied by SqlConnection::select into SqlRow objects or read by forEachRow while the
 * statement steps. Each test opens a fresh SQLite file in a temporary directory, holding one table
 * t with a text, an integer and a real column. Each getter is wrapped as a Read function that
 * renders its result as a string through the show overloads. viaSqlRows and viaStatement turn a
 * whole query into those strings joined by " | ", or into an "error: " message. Later tests cover
 * the direct reader across rows, statement reset after a throwing visitor, read-table capture and
 * nested runs of one statement.
 */
#include "data/local/record_mapping.h"
#include "data/local/row_reader.h"
#include "data/local/sql_connection.h"
#include "data/store_error.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace Qt::Literals::StringLiterals;

// The two ways of reading a result row: copied into a SqlRow first, or straight from the
// stepping statement. Both must yield the same values and fail with the same errors.
class TestStoreRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void bothPathsReadTheSame_data();
    void bothPathsReadTheSame();
    void valuesDoNotLeakBetweenRows();
    void changingColumnSequenceStillFindsEachColumn();
    void columnNamesNeedNotBeLiterals();
    void aThrowingVisitorLeavesTheStatementReusable();
    void aFailedMappingStillReportsTheTablesItRead();
    void theSameStatementCannotRunInsideItsOwnVisitor();

private:
    // Owns the directory holding the database file; it is recreated for each test in init and
    // dropped in cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The connection under test, opened on a file inside m_dir, which is why cleanup releases it
    // before the directory.
    std::unique_ptr<SqlConnection> m_connection;
};

namespace {

// Renders what a getter returned, so one table column can hold results of every type.
QString show(const QString &text)
{
    // Quotes the text so an empty string shows as two quote marks and stays distinct from the
    // "null" of an empty optional.
    return u'"' + text + u'"';
}
QString show(bool value)
{
    return value ? u"true"_s : u"false"_s;
}
QString show(int value)
{
    return u"int "_s + QString::number(value);
}
QString show(qint64 value)
{
    return u"int64 "_s + QString::number(value);
}
QString show(double value)
{
    // Seventeen significant digits show a double exactly, so 0.1 reads back as 0.10000000000000001
    // and any lost precision would change the string.
    return u"real "_s + QString::number(value, 'g', 17);
}
QString show(const QDateTime &value)
{
    // Shows both the instant and whether the time spec is local, so a reader that returned the
    // right instant in another spec would still fail the comparison.
    return u"%1 %2"_s.arg(value.toSecsSinceEpoch())
        .arg(value.timeSpec() == Qt::LocalTime ? u"local"_s : u"other"_s);
}
template <typename E>
requires std::is_enum_v<E> QString show(E value)
{
    // Renders through enumName, so a mapped enumeration compares by its stored name, for example
    // "enum done".
    return u"enum "_s + enumName(value);
}
template <typename T> QString show(const std::optional<T> &value)
{
    // An empty optional prints as "null"; a present one falls through to the overload for its
    // value type.
    return value ? show(*value) : u"null"_s;
}

using Read = std::function<QString(const RowReader &)>;

// The rendered values of every row, or the message of the StoreError the first failing row threw.
QString viaSqlRows(SqlConnection &c, const QString &sql, const QVariantList &params, const Read &read)
{
    QStringList values;
    try {
        // select returns every row before any is read, and the StoreError is caught whether select
        // or the reader throws it.
        for (const SqlRow &row : c.select(sql, params))
            values.append(read(RowReader(row)));
    } catch (const StoreError &error) {
        return u"error: "_s + error.message();
    }
    // Values collected before a failure are discarded, because the catch returns only the error
    // text.
    return values.join(u" | "_s);
}

// Same contract as viaSqlRows, but each row is read inside the forEachRow visitor while the
// statement is still positioned on it.
QString viaStatement(SqlConnection &c, const QString &sql, const QVariantList &params, const Read &read)
{
    QStringList values;
    try {
        c.forEachRow(sql, params, [&](const RowReader &row) { values.append(read(row)); });
    } catch (const StoreError &error) {
        return u"error: "_s + error.message();
    }
    return values.join(u" | "_s);
}

template <typename Getter> Read reading(Getter getter)
{
    // The getter's return type picks the show overload at compile time, which lets getters of
    // different return types share one Read column in the data table.
    return [getter](const RowReader &row) { return show(getter(row)); };
}

} // namespace

void TestStoreRows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_connection = SqlConnection::open(m_dir->filePath(u"rows.sqlite"_s));
    m_connection->executeScript(u"CREATE TABLE t (a TEXT, b INTEGER, c REAL)"_s);
}

void TestStoreRows::cleanup()
{
    m_connection.reset();
    m_dir.reset();
}

void TestStoreRows::bothPathsReadTheSame_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<Read>("read");
    QTest::addColumn<QString>("expected");

    const auto text = reading([](const RowReader &r) { return r.text(u"v"); });
    const auto optText = reading([](const RowReader &r) { return r.optText(u"v"); });
    const auto integer = reading([](const RowReader &r) { return r.integer(u"v"); });
    const auto optInteger = reading([](const RowReader &r) { return r.optInteger(u"v"); });
    const auto optInteger64 = reading([](const RowReader &r) { return r.optInteger64(u"v"); });
    const auto boolean = reading([](const RowReader &r) { return r.boolean(u"v"); });
    const auto optReal = reading([](const RowReader &r) { return r.optReal(u"v"); });
    const auto dateTime = reading([](const RowReader &r) { return r.dateTime(u"v"); });
    const auto optDateTime = reading([](const RowReader &r) { return r.optDateTime(u"v"); });
    const auto status = reading([](const RowReader &r) { return r.enumValue<TaskStatus>(u"v"); });
    const auto recurrence = reading([](const RowReader &r) { return r.optEnum<Recurrence>(u"v"); });
    // Selects one bound parameter as v, for texts that are awkward to write as SQL literals.
    const QString one = u"SELECT ? AS v"_s;
    // The message every non-optional getter must throw on SQL NULL.
    const QString empty = u"error: Column v is empty"_s;

    QTest::newRow("integer") << u"SELECT 42 AS v"_s << QVariantList() << integer << u"int 42"_s;
    QTest::newRow("negative integer") << u"SELECT -7 AS v"_s << QVariantList() << optInteger << u"int -7"_s;
    // 9007199254740993 is 2^53 + 1 and has no exact double, so the expected string shows the value
    // did not pass through a double.
    QTest::newRow("integer beyond 2^53")
        << u"SELECT 9007199254740993 AS v"_s << QVariantList() << optInteger64 << u"int64 9007199254740993"_s;
    // The real 2.75 becomes 3, so the integer getter rounds rather than truncating to 2.
    QTest::newRow("integer read from a real")
        << u"SELECT 2.75 AS v"_s << QVariantList() << integer << u"int 3"_s;
    QTest::newRow("integer read from a text")
        << u"SELECT '12' AS v"_s << QVariantList() << optInteger << u"int 12"_s;
    QTest::newRow("integer null") << u"SELECT NULL AS v"_s << QVariantList() << integer << empty;
    QTest::newRow("optional integer null")
        << u"SELECT NULL AS v"_s << QVariantList() << optInteger << u"null"_s;
    QTest::newRow("optional integer64 null")
        << u"SELECT NULL AS v"_s << QVariantList() << optInteger64 << u"null"_s;
    QTest::newRow("boolean zero") << u"SELECT 0 AS v"_s << QVariantList() << boolean << u"false"_s;
    QTest::newRow("boolean one") << u"SELECT 1 AS v"_s << QVariantList() << boolean << u"true"_s;
    // Any non-zero integer counts as true, not only 1.
    QTest::newRow("boolean other") << u"SELECT 7 AS v"_s << QVariantList() << boolean << u"true"_s;
    QTest::newRow("boolean null") << u"SELECT NULL AS v"_s << QVariantList() << boolean << empty;
    QTest::newRow("real") << u"SELECT 0.1 AS v"_s << QVariantList() << optReal
                          << u"real 0.10000000000000001"_s;
    QTest::newRow("real read from an integer")
        << u"SELECT 3 AS v"_s << QVariantList() << optReal << u"real 3"_s;
    QTest::newRow("real null") << u"SELECT NULL AS v"_s << QVariantList() << optReal << u"null"_s;
    QTest::newRow("text") << u"SELECT 'plain' AS v"_s << QVariantList() << text << u"\"plain\""_s;
    QTest::newRow("empty text is not null") << u"SELECT '' AS v"_s << QVariantList() << optText << u"\"\""_s;
    const QString quotes = u"It's \"quoted\" — Füße 😀 👩‍💻"_s;
    QTest::newRow("quotes, umlauts, emoji") << one << QVariantList { quotes } << text << show(quotes);
    // The explicit length 3 keeps the embedded NUL; the expected value shows the text is not cut
    // off at it.
    const QString nul = QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("text with NUL") << one << QVariantList { nul } << text << show(nul);
    // 9,998 'x' plus one emoji of two UTF-16 units makes 10,000 units, ending on a surrogate pair.
    const QString longText = QString(9'998, u'x') + u"😀"_s;
    QTest::newRow("10,000 chars") << one << QVariantList { longText } << optText << show(longText);
    QTest::newRow("text read from an integer")
        << u"SELECT 12 AS v"_s << QVariantList() << text << u"\"12\""_s;
    QTest::newRow("text read from a real") << u"SELECT 1.5 AS v"_s << QVariantList() << text << u"\"1.5\""_s;
    QTest::newRow("text null") << u"SELECT NULL AS v"_s << QVariantList() << text << empty;
    QTest::newRow("optional text null") << u"SELECT NULL AS v"_s << QVariantList() << optText << u"null"_s;
    QTest::newRow("date-time") << u"SELECT 1773306000 AS v"_s << QVariantList() << dateTime
                               << u"1773306000 local"_s;
    QTest::newRow("date-time null") << u"SELECT NULL AS v"_s << QVariantList() << dateTime << empty;
    QTest::newRow("optional date-time")
        << u"SELECT 0 AS v"_s << QVariantList() << optDateTime << u"0 local"_s;
    QTest::newRow("optional date-time null")
        << u"SELECT NULL AS v"_s << QVariantList() << optDateTime << u"null"_s;
    QTest::newRow("enumeration") << u"SELECT 'done' AS v"_s << QVariantList() << status << u"enum done"_s;
    QTest::newRow("enumeration, unknown name") << u"SELECT 'someday' AS v"_s << QVariantList() << status
                                               << u"error: Unknown value \"someday\" in column v"_s;
    // Names match case-sensitively: "Done" is refused although "done" maps.
    QTest::newRow("enumeration, wrong case") << u"SELECT 'Done' AS v"_s << QVariantList() << status
                                             << u"error: Unknown value \"Done\" in column v"_s;
    QTest::newRow("enumeration, non-ASCII name") << u"SELECT 'dönë' AS v"_s << QVariantList() << status
                                                 << u"error: Unknown value \"dönë\" in column v"_s;
    const QString longName = u"done"_s + QString(200, u'e');
    QTest::newRow("enumeration, long name") << one << QVariantList { longName } << status
                                            << u"error: Unknown value \"%1\" in column v"_s.arg(longName);
    QTest::newRow("enumeration, empty name")
        << u"SELECT '' AS v"_s << QVariantList() << status << u"error: Unknown value \"\" in column v"_s;
    QTest::newRow("enumeration null") << u"SELECT NULL AS v"_s << QVariantList() << status << empty;
    QTest::newRow("optional enumeration")
        << u"SELECT 'weekly' AS v"_s << QVariantList() << recurrence << u"enum weekly"_s;
    QTest::newRow("optional enumeration null")
        << u"SELECT NULL AS v"_s << QVariantList() << recurrence << u"null"_s;
    QTest::newRow("optional enumeration, unknown name")
        << u"SELECT 'hourly' AS v"_s << QVariantList() << recurrence
        << u"error: Unknown value \"hourly\" in column v"_s;
    // An optional getter still fails on an absent column; being optional only covers NULL values.
    QTest::newRow("missing column") << u"SELECT 1 AS w"_s << QVariantList() << optInteger
                                    << u"error: The result has no column \"v\""_s;
    QTest::newRow("missing column, optional enumeration")
        << u"SELECT 1 AS w"_s << QVariantList() << recurrence << u"error: The result has no column \"v\""_s;
    // With no rows the getter is never called, so the missing column goes unnoticed and both paths
    // return an empty string.
    QTest::newRow("missing column, no rows")
        << u"SELECT 1 AS w WHERE 0"_s << QVariantList() << text << QString();
}

void TestStoreRows::bothPathsReadTheSame()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    QFETCH(Read, read);
    QFETCH(QString, expected);
    // Both paths are compared with the same expected text, so they cannot differ even in error
    // wording.
    QCOMPARE(viaStatement(*m_connection, sql, params, read), expected);
    QCOMPARE(viaSqlRows(*m_connection, sql, params, read), expected);
}

void TestStoreRows::valuesDoNotLeakBetweenRows()
{
    // The direct reader shares a string or date-time with the previous row when the stored
    // value is the same; neighbouring values that differ only slightly must not be mistaken.
    QStringList texts { u"local-user"_s, u"local-user"_s, u"local-usex"_s, u"local-use"_s, u"lokal-üser"_s,
        u"lokal-üser"_s, u""_s, u"a"_s, u"A"_s, QString::fromUtf16(u"a\0", 2) };
    // Values taking turns, more of them than are remembered; then a long run of unique values
    // followed by repeats again.
    for (int i = 0; i < 12; ++i)
        texts.append(u"p%1"_s.arg(i % 5));
    for (int i = 0; i < 40; ++i)
        texts.append(u"unique-%1"_s.arg(i));
    // After the unique run come p1 twice, then unique-39 again though p1 sits between, then p2.
    texts << u"p1"_s << u"p1"_s << u"unique-39"_s << u"p2"_s;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Every third row (i % 3 == 2) stores NULL; rows 0 and 1 both get 1,773,306,000 and row 3
        // one day later, so equal date-times sometimes follow each other and NULLs break runs.
        // Column c alternates 2.0 on even rows and 1.5 on odd ones.
        const QVariant day = i % 3 == 2 ? QVariant() : QVariant(qint64(1'773'306'000 + (i / 2) * 86'400));
        m_connection->execute(
            u"INSERT INTO t (a, b, c) VALUES (?, ?, ?)"_s, { texts[i], day, i % 2 ? 1.5 : 2.0 });
    }
    const Read read = [](const RowReader &r) -> QString {
        return show(r.text(u"a")) + u' ' + show(r.optDateTime(u"b")) + u' ' + show(r.optReal(u"c"));
    };
    const QString sql = u"SELECT a, b, c FROM t ORDER BY rowid"_s;
    const QString direct = viaStatement(*m_connection, sql, {}, read);
    // The copied path is the reference for the direct one; both must then equal the list built
    // independently below.
    QCOMPARE(direct, viaSqlRows(*m_connection, sql, {}, read));
    QStringList expected;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        // Recomputes each day with the same formula; 2.0 shows as "real 2" because 'g' formatting
        // drops the trailing zero.
        const QString day = i % 3 == 2 ? u"null"_s : u"%1 local"_s.arg(1'773'306'000 + (i / 2) * 86'400);
        expected.append(show(texts[i]) + u' ' + day + (i % 2 ? u" real 1.5"_s : u" real 2"_s));
    }
    QCOMPARE(direct, expected.join(u" | "_s));
}

void TestStoreRows::changingColumnSequenceStillFindsEachColumn()
{
    // A visitor that asks for different columns on different rows must still get the right ones.
    for (int i = 0; i < 4; ++i)
        m_connection->execute(
            u"INSERT INTO t (a, b, c) VALUES (?, ?, ?)"_s, { u"row%1"_s.arg(i), i, i + 0.5 });
    const Read read = [](const RowReader &r) -> QString {
        // Even b reads a then c, odd b reads c then a, while the query lists c, b, a, so lookups
        // go out of select order and switch order from row to row.
        if (r.integer(u"b") % 2 == 0)
            return show(r.text(u"a")) + u' ' + show(r.optReal(u"c"));
        return show(r.optReal(u"c")) + u' ' + show(r.text(u"a"));
    };
    const QString sql = u"SELECT c, b, a FROM t ORDER BY rowid"_s;
    QCOMPARE(viaStatement(*m_connection, sql, {}, read),
        u"\"row0\" real 0.5 | real 1.5 \"row1\" | \"row2\" real 2.5 | real 3.5 \"row3\""_s);
}

void TestStoreRows::columnNamesNeedNotBeLiterals()
{
    // The same buffer names a different column on every other row.
    for (int i = 0; i < 4; ++i)
        m_connection->execute(
            u"INSERT INTO t (a, b, c) VALUES (?, ?, ?)"_s, { u"row%1"_s.arg(i), i, i + 0.5 });
    // A one-character buffer the visitor overwrites before each read, so a reader that reused the
    // column it found for the earlier name would return the wrong one.
    char16_t name[1] {};
    int row = 0;
    const Read read = [&](const RowReader &r) -> QString {
        // Rows 0 and 2 ask for a, rows 1 and 3 for c, so c's reals 1.5 and 3.5 come back as text.
        name[0] = row++ % 2 == 0 ? u'a' : u'c';
        return r.text(QStringView(name, 1));
    };
    QCOMPARE(viaStatement(*m_connection, u"SELECT a, b, c FROM t ORDER BY rowid"_s, {}, read),
        u"row0 | 1.5 | row2 | 3.5"_s);
}

void TestStoreRows::aThrowingVisitorLeavesTheStatementReusable()
{
    // The first run binds "x", so no row is excluded and the second row's 'someday' throws after
    // 'done' was read.
    m_connection->execute(u"INSERT INTO t (a) VALUES ('done'), ('someday'), ('today')"_s);
    const QString sql = u"SELECT a AS v FROM t WHERE a <> ? ORDER BY rowid"_s;
    const Read status = [](const RowReader &r) { return show(r.enumValue<TaskStatus>(u"v")); };
    QCOMPARE(viaStatement(*m_connection, sql, { u"x"_s }, status),
        u"error: Unknown value \"someday\" in column v"_s);
    // Reset and unbound again: the next run starts from the first row with its own parameter.
    QCOMPARE(viaStatement(*m_connection, sql, { u"someday"_s }, status), u"enum done | enum today"_s);
    // No read left open: a write transaction can start and commit.
    m_connection->transaction([&] { m_connection->execute(u"DELETE FROM t"_s); });
    // After the delete the statement runs again over no rows and yields an empty string, not an
    // error.
    QCOMPARE(viaStatement(*m_connection, sql, { u"x"_s }, status), QString());
}

void TestStoreRows::aFailedMappingStillReportsTheTablesItRead()
{
    // A watched query whose rows do not map must still learn its tables, or it would never
    // read again after the row is repaired.
    m_connection->execute(u"INSERT INTO t (a) VALUES ('someday')"_s);
    // Starts recording which tables later reads touch; takeReadTables hands them back.
    m_connection->startReadCapture();
    const Read status = [](const RowReader &r) { return show(r.enumValue<TaskStatus>(u"a")); };
    QCOMPARE(viaStatement(*m_connection, u"SELECT a FROM t"_s, {}, status),
        u"error: Unknown value \"someday\" in column a"_s);
    // The table is reported although the visitor threw on the only row.
    QCOMPARE(m_connection->takeReadTables(), QSet<QString> { u"t"_s });
}

void TestStoreRows::theSameStatementCannotRunInsideItsOwnVisitor()
{
    m_connection->execute(u"INSERT INTO t (a) VALUES ('x'), ('y')"_s);
    const QString sql = u"SELECT a FROM t ORDER BY rowid"_s;
    QString error;
    QStringList outer;
    try {
        m_connection->forEachRow(sql, {}, [&](const RowReader &r) {
            outer.append(r.text(u"a"));
            // Runs the same SQL while the outer run is still stepping it; the StoreError this
            // throws leaves the first visitor call.
            m_connection->forEachRow(sql, {}, [](const RowReader &) {});
        });
    } catch (const StoreError &e) {
        error = e.message();
    }
    QCOMPARE(error, u"The statement \"%1\" is already running"_s.arg(sql));
    // Only the first row was read, because the throw ended the outer run as well.
    QCOMPARE(outer, QStringList { u"x"_s });
    QCOMPARE(
        viaStatement(*m_connection, sql, {}, [](const RowReader &r) { return r.text(u"a"); }), u"x | y"_s);
}

// Generates a main() that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestStoreRows)
#include "tst_store_rows.moc"
