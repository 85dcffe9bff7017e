/*
 * Tests the store's schema and its table-writing and record-mapping layer, each test function on a
 * fresh StoreFixture. The schema is dumped column by column with its CHECK, REFERENCES and UNIQUE
 * clauses and compared with a golden text file. Data-driven cases are generated from the table
 * specs in Tables::all(), one per boolean or required column, so new columns of those kinds are
 * covered without editing the tests. Other tests cover column defaults, second-precision local
 * date-times, TableWriter calls that name different columns in turn, exact text round trips and
 * the record types used in everyRecordRoundTrips, each read back through both the copied SqlRow
 * path and the direct path.
 */
#include "data/local/record_mapping.h"
#include "data/local/table_writer.h"
#include "data/local/tables.h"
#include "store_fixture.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// One line per column: table|name|type|notnull|default|pk, plus the CREATE statement's checks and references.
QStringList schemaDump(SqlConnection &c)
{
    QStringList lines;
    const auto tables = c.select(u"SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"_s);
    for (const SqlRow &table : tables) {
        const QString name = table.at(0).toString();
        for (const SqlRow &col : c.select(
                 u"SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"_s, { name })) {
            lines.append(QStringList { name, col.at(0).toString(), col.at(1).toString(), col.at(2).toString(),
                col.at(3).toString(), col.at(4).toString() }
                             .join(u'|'));
        }
        const QString sql = table.at(1).toString();
        // Matches a CHECK whose condition ends in one nested parenthesis group, such as "CHECK (x
        // IN (0,1))", a REFERENCES clause with one table and one column, or a bare UNIQUE; static,
        // so the pattern is built once.
        static const QRegularExpression constraint(
            u"(CHECK \\([^)]*\\)\\)|REFERENCES \\w+ \\(\\w+\\)|UNIQUE)"_s);
        for (const auto &match : constraint.globalMatch(sql))
            lines.append(name + u"|constraint|"_s + match.captured(1));
    }
    return lines;
}

QStringList goldenSchema()
{
    // QFINDTESTDATA resolves the relative path against the test's source and build locations.
    QFile file(QFINDTESTDATA("../../data/schema_v24.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Skipping empty parts drops the empty entry a trailing newline would leave.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestStoreSchema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newStoreHasEveryTableColumnAndConstraint();
    void booleanColumnsRejectOtherValues_data();
    void booleanColumnsRejectOtherValues();
    void insertWithoutRequiredColumnIsRefused_data();
    void insertWithoutRequiredColumnIsRefused();
    void unknownEnumerationNameFailsTheRead();
    void defaultsFillANewRow();
    void dateTimesLoseSubSecondsAndReadBackLocal();
    void eachWriteNamesItsOwnColumns();
    void textsRoundTripExactly_data();
    void textsRoundTripExactly();
    void everyRecordRoundTrips();
};

void TestStoreSchema::newStoreHasEveryTableColumnAndConstraint()
{
    StoreFixture store;
    store.open();
    const QStringList dump = store.read([](SqlConnection &c) { return schemaDump(c); });
    const QStringList golden = goldenSchema();
    QVERIFY2(!golden.isEmpty(), "tests/data/schema_v24.txt is missing");
    // The actual dump is printed only on mismatch, so it can be copied into the golden file.
    if (dump != golden) {
        qWarning().noquote() << u"Actual schema:\n"_s + dump.join(u'\n');
        QCOMPARE(dump, golden);
    }
    QCOMPARE(
        store.read([](SqlConnection &c) { return c.select(u"PRAGMA user_version"_s).first().at(0).toInt(); }),
        24);
    QCOMPARE(store.read([](SqlConnection &c) {
        return c.select(u"PRAGMA journal_mode"_s).first().at(0).toString();
    }),
        u"wal"_s);
}

void TestStoreSchema::booleanColumnsRejectOtherValues_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    // Adds one row per boolean column in every table spec, named table.column.
    for (const TableSpec *table : Tables::all()) {
        for (const ColumnSpec &column : table->columns) {
            if (column.kind == ColumnKind::Boolean)
                QTest::addRow("%s.%s", qPrintable(table->name), qPrintable(column.name))
                    << table->name << column.name;
        }
    }
}

void TestStoreSchema::booleanColumnsRejectOtherValues()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    StoreFixture store;
    store.open();
    const bool failed = store.read([&](SqlConnection &c) {
        const TableSpec &spec = *Tables::byName(table);
        QStringList columns;
        QStringList marks;
        QVariantList values;
        for (const ColumnSpec &col : spec.columns) {
            // Keeps required and id columns plus the one under test; all other columns are left to
            // their defaults.
            if (!col.isRequired() && col.name != column && col.kind != ColumnKind::Id)
                continue;
            columns.append(col.name);
            marks.append(u"?"_s);
            // The tested column gets 2 and every other kept column gets "x".
            values.append(col.name == column ? QVariant(2) : QVariant(u"x"_s));
        }
        try {
            c.execute(u"INSERT INTO "_s + table + u" ("_s + columns.join(u',') + u") VALUES ("_s
                    + marks.join(u',') + u')',
                values);
        } catch (const StoreError &error) {
            // Only an error mentioning CHECK counts; an error from another constraint, or a
            // successful insert, fails the test.
            return error.message().contains(u"CHECK"_s);
        }
        return false;
    });
    QVERIFY(failed);
}

void TestStoreSchema::insertWithoutRequiredColumnIsRefused_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("missing");
    for (const TableSpec *table : Tables::all()) {
        for (const ColumnSpec &column : table->columns) {
            if (column.isRequired())
                QTest::addRow("%s.%s", qPrintable(table->name), qPrintable(column.name))
                    << table->name << column.name;
        }
    }
}

void TestStoreSchema::insertWithoutRequiredColumnIsRefused()
{
    QFETCH(QString, table);
    QFETCH(QString, missing);
    StoreFixture store;
    store.open();
    const QString error = store.write([&](SqlConnection &c) {
        const TableSpec &spec = *Tables::byName(table);
        RowValues values;
        for (const ColumnSpec &col : spec.columns) {
            if (col.isRequired() && col.name != missing)
                values.set(col.name, col.kind == ColumnKind::Enum ? col.enumNames.first() : u"1"_s);
        }
        try {
            TableWriter::insert(c, spec, values);
        } catch (const StoreError &e) {
            return e.message();
        }
        return QString();
    });
    // The message names the missing column, and the count below shows no row is left in the table.
    QCOMPARE(error, u"Missing required column "_s + table + u'.' + missing);
    const int rows = store.read(
        [&](SqlConnection &c) { return c.select(u"SELECT count(*) FROM "_s + table).first().at(0).toInt(); });
    QCOMPARE(rows, 0);
}

void TestStoreSchema::unknownEnumerationNameFailsTheRead()
{
    StoreFixture store;
    store.open();
    store.write([](SqlConnection &c) {
        c.execute(u"INSERT INTO tasks (id, user_id, title) VALUES ('a', 'u', 'fine')"_s);
        // Written with plain SQL, so the unknown status is stored without going through the
        // mapping.
        c.execute(u"INSERT INTO tasks (id, user_id, title, status) VALUES ('b', 'u', 'odd', 'someday')"_s);
    });
    QString error;
    try {
        // One unmappable row fails the whole read even though row a maps cleanly.
        store.read(
            [](SqlConnection &c) { return recordsFromRows<Task>(c.select(u"SELECT * FROM tasks"_s)); });
    } catch (const StoreError &e) {
        error = e.message();
    }
    QCOMPARE(error, u"Unknown value \"someday\" in column status"_s);
}

void TestStoreSchema::defaultsFillANewRow()
{
    StoreFixture store;
    store.open();
    // Taken before the insert, so the default creation time must lie between this and the time
    // read after it.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const Setting setting = store.write([](SqlConnection &c) {
        TableWriter::insert(c, Tables::settings(), RowValues().set(u"user_id"_s, u"u1"_s));
        return recordFromRow<Setting>(c.select(u"SELECT * FROM settings"_s).first());
    });
    QCOMPARE(setting.dailyLimit, 5);
    QCOMPARE(setting.planningMode, PlanningMode::Count);
    QCOMPARE(setting.dailyBudgetMinutes, 120);
    QCOMPARE(setting.backlogSort, BacklogSort::Manual);
    QCOMPARE(setting.gamificationEnabled, true);
    QCOMPARE(setting.carryOverMode, CarryOverMode::Manual);
    QCOMPARE(setting.bufferMinutes, 0);
    QVERIFY(!setting.appearance.has_value());
    QVERIFY(setting.createdAt.toSecsSinceEpoch() >= before);
    QVERIFY(setting.createdAt.toSecsSinceEpoch() <= QDateTime::currentSecsSinceEpoch());

    const Task task = store.write([](SqlConnection &c) {
        // No id is set, so insert generates one and returns it for the lookup.
        const QString id = TableWriter::insert(
            c, Tables::tasks(), RowValues().set(u"user_id"_s, u"u1"_s).set(u"title"_s, u"T"_s));
        return recordFromRow<Task>(c.select(u"SELECT * FROM tasks WHERE id = ?"_s, { id }).first());
    });
    // 36 characters is the hyphenated UUID form without braces.
    QCOMPARE(task.id.size(), 36);
    QCOMPARE(QUuid::fromString(task.id).version(), QUuid::Random);
    QCOMPARE(task.status, TaskStatus::Backlog);
    QCOMPARE(task.important, false);
}

void TestStoreSchema::dateTimesLoseSubSecondsAndReadBackLocal()
{
    StoreFixture store;
    store.open();
    // 02:30:15.987 UTC carries milliseconds so the test can show they are dropped on write.
    const QDateTime sent = QDateTime(QDate(2026, 3, 29), QTime(2, 30, 15, 987), Qt::UTC);
    const QDateTime back = store.write([&](SqlConnection &c) {
        TableWriter::insert(c, Tables::tasks(),
            RowValues()
                .set(u"id"_s, u"t"_s)
                .set(u"user_id"_s, u"u"_s)
                .set(u"title"_s, u"x"_s)
                .set(u"done_at"_s, sent));
        return *recordFromRow<Task>(c.select(u"SELECT * FROM tasks"_s).first()).doneAt;
    });
    QCOMPARE(back.timeSpec(), Qt::LocalTime);
    // Exactly the 987 milliseconds are lost; the instant is otherwise unchanged.
    QCOMPARE(back.toMSecsSinceEpoch(), sent.toMSecsSinceEpoch() - 987);
    QCOMPARE(back.time(), QTime(4, 30, 15)); // Berlin summer time began that night
}

// Bulk writes reuse the statement built for the previous row: rows naming other columns (even
// as many) must still land in their own.
void TestStoreSchema::eachWriteNamesItsOwnColumns()
{
    StoreFixture store;
    store.open();
    const auto row = [](const QString &id, const QString &column, const QString &value) {
        return RowValues().set(u"id"_s, id).set(u"user_id"_s, u"u"_s).set(u"title"_s, id).set(column, value);
    };
    const QList<Task> tasks = store.write([&](SqlConnection &c) {
        TableWriter::insertIfAbsent(c, Tables::tasks(), row(u"a"_s, u"note"_s, u"note a"_s));
        TableWriter::insertIfAbsent(c, Tables::tasks(), row(u"b"_s, u"draft"_s, u"draft b"_s));
        // Row a already exists, so this insertIfAbsent writes nothing and "not written" never
        // reaches draft.
        TableWriter::insertIfAbsent(c, Tables::tasks(), row(u"a"_s, u"draft"_s, u"not written"_s));
        // The upsert on the existing row sets draft and leaves the note from the first call in
        // place.
        TableWriter::upsert(c, Tables::tasks(), row(u"a"_s, u"draft"_s, u"draft a"_s));
        TableWriter::upsert(c, Tables::tasks(), row(u"b"_s, u"note"_s, u"note b"_s));
        // A write to another table comes between the task writes.
        TableWriter::insertIfAbsent(c, Tables::projects(),
            RowValues().set(u"id"_s, u"p"_s).set(u"user_id"_s, u"u"_s).set(u"name"_s, u"P"_s));
        // Adds project_id, so this write names five columns instead of four.
        TableWriter::upsert(
            c, Tables::tasks(), row(u"c"_s, u"note"_s, u"note c"_s).set(u"project_id"_s, u"p"_s));
        return selectRecords<Task>(c, u"SELECT * FROM tasks ORDER BY id"_s);
    });
    // Tasks a, b and c, ordered by id.
    QCOMPARE(tasks.size(), 3);
    QCOMPARE(tasks.at(0).note, u"note a"_s);
    QCOMPARE(tasks.at(0).draft, u"draft a"_s);
    QCOMPARE(tasks.at(1).note, u"note b"_s);
    QCOMPARE(tasks.at(1).draft, u"draft b"_s);
    QCOMPARE(tasks.at(2).note, u"note c"_s);
    QCOMPARE(tasks.at(2).projectId, u"p"_s);
}

void TestStoreSchema::textsRoundTripExactly_data()
{
    QTest::addColumn<QString>("text");
    // The SQL fragment inside the text must be stored as data and come back unchanged.
    QTest::newRow("quotes") << u"It's \"quoted\"; DROP TABLE tasks; --"_s;
    QTest::newRow("newlines") << u"line one\nline two\r\n\ttabbed"_s;
    QTest::newRow("emoji") << u"Plan 🗓️ with 👩‍💻 and ü ß é"_s;
    // 10,000 copies of one non-ASCII character.
    QTest::newRow("long") << QString(10000, u'λ');
    QTest::newRow("nul inside") << QString::fromUtf16(u"a\0b", 3);
}

void TestStoreSchema::textsRoundTripExactly()
{
    QFETCH(QString, text);
    StoreFixture store;
    store.open();
    const Task task = store.write([&](SqlConnection &c) {
        TableWriter::insert(c, Tables::tasks(),
            RowValues()
                .set(u"id"_s, u"t"_s)
                .set(u"user_id"_s, u"u"_s)
                .set(u"title"_s, text)
                .set(u"note"_s, text));
        return recordFromRow<Task>(c.select(u"SELECT * FROM tasks"_s).first());
    });
    QCOMPARE(task.title, text);
    // note is optional, so the same text is expected wrapped in an optional.
    QCOMPARE(task.note, std::optional(text));
}

namespace {

template <typename R> bool roundTrips(StoreFixture &store, const R &record)
{
    // Through both row paths: the copied SqlRow and the direct read of the stepping statement.
    const auto [copied, direct] = store.write([record](SqlConnection &c) {
        // insertOrReplace writes the record into its own table; each call uses a different table,
        // so that table holds just this row and the direct read must return a one-element list.
        TableWriter::insertOrReplace(c, tableOf<R>(), recordValues(record));
        const QString sql = u"SELECT * FROM "_s + tableOf<R>().name;
        // The first element maps the copied row; selectRecords reads the same query directly from
        // the stepping statement.
        return std::pair(recordFromRow<R>(c.select(sql).first()), selectRecords<R>(c, sql));
    });
    return copied == record && direct == QList<R> { record };
}

} // namespace

void TestStoreSchema::everyRecordRoundTrips()
{
    StoreFixture store;
    store.open();
    // Whole-second instants, so they survive the loss of sub-seconds shown in the date-time test.
    const QDateTime t1 = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const QDateTime t2 = QDateTime::fromSecsSinceEpoch(1'700'086'400);
    // Aggregate initialisation follows the record's field order, with std::nullopt for an optional
    // field.
    QVERIFY(roundTrips(store, Profile { u"u"_s, u"Ann"_s, u"de"_s, u"REF1"_s, std::nullopt, t1, t2 }));
    // Filled field by field; fields not set keep whatever a default-constructed Setting holds.
    Setting s;
    s.userId = u"u"_s;
    s.planningMode = PlanningMode::Time;
    s.availableWeekly = u"60,60,60,60,60,0,0"_s;
    s.compassReviewInterval = ReviewInterval::HalfYearly;
    s.themeSeed = 0xFFC2571F;
    s.appearance = Appearance::Edel;
    s.createdAt = t1;
    s.updatedAt = t2;
    QVERIFY(roundTrips(store, s));
    QVERIFY(roundTrips(store,
        Goal { u"g"_s, u"u"_s, u"Run"_s, std::nullopt, u"2027"_s, GoalStatus::Paused, u"c1"_s, t1, t2, t2 }));
    // Project p names goal g, written just before; likewise subtask s names task t and AI event ae
    // names session as, each written earlier.
    QVERIFY(roundTrips(
        store, Project { u"p"_s, u"u"_s, u"Home"_s, u"#ff0000"_s, true, u"g"_s, t1, t2, std::nullopt }));
    Task task;
    task.id = u"t"_s;
    task.userId = u"u"_s;
    task.title = u"Write"_s;
    task.urgent = true;
    task.priorityLevel = 2;
    task.dueDate = t1;
    task.status = TaskStatus::Today;
    task.dayPosition = 1.5;
    task.recurrence = Recurrence::Custom;
    task.recurrenceInterval = 3;
    task.estimatedMinutes = 30;
    task.createdAt = t1;
    task.updatedAt = t2;
    QVERIFY(roundTrips(store, task));
    QVERIFY(roundTrips(store, Subtask { u"s"_s, u"t"_s, u"Step"_s, true, 0.25, t1, t2, std::nullopt }));
    QVERIFY(roundTrips(
        store, TaskEvent { u"e"_s, std::nullopt, u"u"_s, TaskEventType::UnplannedTime, u"much"_s, t1, t2 }));
    CompassEntry entry;
    entry.id = u"c"_s;
    entry.userId = u"u"_s;
    entry.type = CompassType::Pet;
    entry.label = u"Rex"_s;
    entry.orientation = CompassOrientation::Preserve;
    entry.importance = CompassImportance::Important;
    entry.status = CompassStatus::Archived;
    entry.positionX = -3.5;
    entry.createdAt = t1;
    entry.updatedAt = t2;
    QVERIFY(roundTrips(store, entry));
    QVERIFY(roundTrips(store,
        CompassLink {
            u"l"_s, u"u"_s, u"a"_s, u"b"_s, CompassRelationType::BelongsTo, t1, t2, std::nullopt }));
    QVERIFY(roundTrips(store,
        CompassEvent { u"ce"_s, u"u"_s, u"s1"_s, std::nullopt, CompassEventType::GoalLinked, u"{}"_s, t1 }));
    QVERIFY(roundTrips(store, CompassSnapshot { u"cs"_s, u"u"_s, std::nullopt, u"{\"a\":1}"_s, t1, t2 }));
    AiSession session;
    session.id = u"as"_s;
    session.userId = u"u"_s;
    session.taskId = u"t"_s;
    session.skillId = u"plan"_s;
    session.skillVersion = 2;
    session.assistanceMode = AssistanceMode::AiDrafted;
    session.startedAt = t1;
    session.resultStatus = AiResultStatus::Edited;
    session.feedback = AiFeedback::NotHelpful;
    session.createdAt = t1;
    session.updatedAt = t2;
    QVERIFY(roundTrips(store, session));
    QVERIFY(roundTrips(
        store, AiEvent { u"ae"_s, u"u"_s, u"as"_s, u"t"_s, AiEventType::ResultEdited, u""_s, t1 }));
}

// Generates a main() that runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestStoreSchema)
#include "tst_store_schema.moc"
