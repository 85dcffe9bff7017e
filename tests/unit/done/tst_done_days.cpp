/*
 * Checks the pure parts of the done screen: DoneDays::group splits a done list into day groups,
 * DoneDays::label names a day relative to today, DoneDays::broughtBackMessage builds the message
 * shown after a task is restored, and DoneRowModel turns a flat list of header and task rows into
 * list-model updates. In the rows shown, groups follow the input's order, one per calendar date,
 * with the tasks lacking a date together at the end. The model test watches reset, remove and
 * change signals to show that setRows updates rows in place rather than resetting, while
 * QAbstractItemModelTester checks each update.
 */
#include "features/done/done_days.h"
#include "features/done/done_row_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The title equals the id so rows can be compared by id alone.
Task doneTask(const QString &id, std::optional<QDateTime> doneAt)
{
    Task task;
    task.id = id;
    task.title = id;
    task.status = TaskStatus::Done;
    task.doneAt = doneAt;
    return task;
}

// Every moment falls in March 2026; only the day and time vary.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

// Each group as "date:ids", "none:ids" without a date.
QStringList describe(const QList<DoneGroup> &groups)
{
    QStringList result;
    for (const DoneGroup &group : groups) {
        QStringList ids;
        for (const Task &task : group.tasks)
            ids.append(task.id);
        result.append((group.day ? group.day->toString(Qt::ISODate) : u"none"_s) + u':' + ids.join(u','));
    }
    return result;
}

// The key is day: plus the label, so a header never shares a key with a task id.
DoneRow header(const QString &day, int count)
{
    return { .kind = DoneRow::Kind::Header, .key = u"day:"_s + day, .label = day, .count = count };
}

DoneRow taskRow(const QString &id)
{
    return { .kind = DoneRow::Kind::Task, .key = id, .taskId = id, .title = id };
}

QStringList keys(const DoneRowModel &model)
{
    QStringList result;
    for (const DoneRow &row : model.rows())
        result.append(row.key);
    return result;
}

} // namespace

class TestDoneDays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void grouping_data();
    void grouping();
    void labels_data();
    void labels();
    void broughtBackMessage_data();
    void broughtBackMessage();
    void rowModelUpdatesInPlace();
};

void TestDoneDays::grouping_data()
{
    QTest::addColumn<QList<Task>>("doneList");
    QTest::addColumn<QStringList>("groups");

    QTest::newRow("empty") << QList<Task>() << QStringList();
    // 0:05 on the 12th and 23:50 on the 11th are fifteen minutes apart but on different dates, so
    // they form two groups.
    QTest::newRow("just after midnight and yesterday evening: two days")
        << QList<Task> { doneTask(u"a"_s, at(12, 0, 5)), doneTask(u"b"_s, at(11, 23, 50)) }
        << QStringList { u"2026-03-12:a"_s, u"2026-03-11:b"_s };
    // d and e, both without a date, share one group after the dated ones.
    QTest::newRow("same day shares a group, tasks without a date last")
        << QList<Task> { doneTask(u"a"_s, at(12, 18)), doneTask(u"b"_s, at(12, 9)),
               doneTask(u"c"_s, at(10, 9)), doneTask(u"d"_s, std::nullopt), doneTask(u"e"_s, std::nullopt) }
        << QStringList { u"2026-03-12:a,b"_s, u"2026-03-10:c"_s, u"none:d,e"_s };
}

void TestDoneDays::grouping()
{
    QFETCH(QList<Task>, doneList);
    QFETCH(QStringList, groups);
    QCOMPARE(describe(DoneDays::group(doneList)), groups);
}

void TestDoneDays::labels_data()
{
    QTest::addColumn<std::optional<QDate>>("day");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("label");

    const QDate today(2026, 3, 12);
    QTest::newRow("today") << std::optional(today) << today << u"Today"_s;
    QTest::newRow("yesterday") << std::optional(QDate(2026, 3, 11)) << today << u"Yesterday"_s;
    // Yesterday is worked out by calendar date, so 31 March is yesterday seen from 1 April.
    QTest::newRow("yesterday across a month end")
        << std::optional(QDate(2026, 3, 31)) << QDate(2026, 4, 1) << u"Yesterday"_s;
    QTest::newRow("two days ago: the full date")
        << std::optional(QDate(2026, 3, 10)) << today << u"Tuesday, March 10, 2026"_s;
    // A date after today is not called tomorrow; any day other than today or yesterday gets the
    // full date.
    QTest::newRow("tomorrow (another device's clock): the full date")
        << std::optional(QDate(2026, 3, 13)) << today << u"Friday, March 13, 2026"_s;
    QTest::newRow("no date") << std::optional<QDate>() << today << u"No date"_s;
}

// Without an installed translation the words are the English source texts.
void TestDoneDays::labels()
{
    QFETCH(std::optional<QDate>, day);
    QFETCH(QDate, today);
    QFETCH(QString, label);
    QCOMPARE(DoneDays::label(day, today, QLocale(QLocale::English, QLocale::UnitedStates)), label);
}

void TestDoneDays::broughtBackMessage_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("whole title") << u"Pay rent"_s << u"\"Pay rent\" is back in your backlog"_s;
    // The end of the sentence stays in view.
    QTest::newRow("long title shortened")
        << QString(500, u'W') << u"\""_s + QString(59, u'W') + u"…\" is back in your backlog"_s;
}

void TestDoneDays::broughtBackMessage()
{
    QFETCH(QString, title);
    QFETCH(QString, message);
    QCOMPARE(DoneDays::broughtBackMessage(title), message);
}

void TestDoneDays::rowModelUpdatesInPlace()
{
    DoneRowModel model;
    // The tester checks the model's consistency on each update and reports failures through QTest.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRows(
        { header(u"12"_s, 2), taskRow(u"a"_s), taskRow(u"b"_s), header(u"11"_s, 1), taskRow(u"c"_s) });
    QCOMPARE(model.count(), 5);

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // "a" is brought back: its row goes, the header's count changes, nothing else moves.
    model.setRows({ header(u"12"_s, 1), taskRow(u"b"_s), header(u"11"_s, 1), taskRow(u"c"_s) });
    QCOMPARE(keys(model), (QStringList { u"day:12"_s, u"b"_s, u"day:11"_s, u"c"_s }));
    // No reset, one removal for a, and one dataChanged for the header count going from 2 to 1.
    QCOMPARE(resets.size(), 0);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.data(model.index(0), DoneRowModel::CountRole), QVariant(1));

    // A new day on top and a reordering.
    model.setRows({ header(u"13"_s, 1), taskRow(u"c"_s), header(u"12"_s, 1), taskRow(u"b"_s) });
    QCOMPARE(keys(model), (QStringList { u"day:13"_s, u"c"_s, u"day:12"_s, u"b"_s }));
    QCOMPARE(model.data(model.index(0), DoneRowModel::KindRole), QVariant(u"header"_s));
    QCOMPARE(model.data(model.index(1), DoneRowModel::KindRole), QVariant(u"task"_s));
    // Even clearing every row goes through row removals rather than a reset.
    model.setRows({});
    QCOMPARE(model.count(), 0);
    QCOMPARE(resets.size(), 0);
}

QTEST_GUILESS_MAIN(TestDoneDays)
#include "tst_done_days.moc"
