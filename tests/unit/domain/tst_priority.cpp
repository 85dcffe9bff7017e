/*
 * Checks the priority rules of the domain layer: how the important and urgent flags map to a
 * quadrant and its colour value, how comparePriority ranks two PriorityInputs, how
 * sortedByPriority orders tasks or any row type through a key function, and which letters
 * priorityLevelLabel gives. The compare_data rows take each tie-breaker in turn: quadrant, then
 * the level (a set one ahead of none, lower numbers first), then the due date (a set one ahead of
 * none, earlier first), then the older creation time. The anonymous-namespace helpers build every
 * input and task from one fixed base moment, so no result depends on the real clock.
 */
#include "domain/priority.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Fixed reference moment; creation times and due dates in the rows are offsets from it.
const QDateTime base(QDate(2025, 3, 10), QTime(9, 0));

// Arguments follow the PriorityInput field order; the creation time defaults to base, so two
// inputs differ only in what a row sets explicitly.
PriorityInput input(bool important, bool urgent, std::optional<int> level = {},
    std::optional<QDateTime> due = {}, QDateTime created = base)
{
    return { important, urgent, level, due, created };
}

// comparePriority only has to return a negative, zero or positive value, so results are reduced to
// -1, 0 or 1 before being compared with the expected column.
int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// createdMinute may be negative: -5 gives five minutes before base, which makes bothOlder older
// than bothOld in the sorting test.
Task task(const QString &id, bool important, bool urgent, std::optional<int> level, int createdMinute)
{
    Task t;
    t.id = id;
    t.important = important;
    t.urgent = urgent;
    t.priorityLevel = level;
    t.createdAt = base.addSecs(createdMinute * 60);
    return t;
}

// Reduces a task list to its ids so a whole order can be compared as one string list.
QStringList ids(const QList<Task> &tasks)
{
    QStringList result;
    for (const Task &t : tasks)
        result.append(t.id);
    return result;
}

} // namespace

class TestPriority : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quadrantFromFlags_data()
    {
        QTest::addColumn<bool>("important");
        QTest::addColumn<bool>("urgent");
        // Each row pairs a flag combination with the quadrant quadrantOf should give and the value
        // quadrantColor should return for that quadrant.
        QTest::addColumn<Quadrant>("quadrant");
        QTest::addColumn<quint32>("colour");
        QTest::newRow("both") << true << true << Quadrant::ImportantUrgent << quint32(0xFFEF5350);
        QTest::newRow("important") << true << false << Quadrant::Important << quint32(0xFFFFA726);
        QTest::newRow("urgent") << false << true << Quadrant::Urgent << quint32(0xFF42A5F5);
        QTest::newRow("neither") << false << false << Quadrant::Rest << quint32(0xFFBDBDBD);
    }

    void quadrantFromFlags()
    {
        QFETCH(bool, important);
        QFETCH(bool, urgent);
        QFETCH(Quadrant, quadrant);
        QFETCH(quint32, colour);
        // The free function and PriorityInput::quadrant must agree on the same mapping.
        QCOMPARE(quadrantOf(important, urgent), quadrant);
        QCOMPARE(input(important, urgent).quadrant(), quadrant);
        QCOMPARE(quadrantColor(quadrant), colour);
    }

    void compare_data()
    {
        QTest::addColumn<PriorityInput>("a");
        QTest::addColumn<PriorityInput>("b");
        QTest::addColumn<int>("expected");
        // The first row gives the levelled input the later due date, a year away against tomorrow,
        // so only the level can put it first.
        const QDateTime inAYear = base.addYears(1);
        const QDateTime tomorrow = base.addDays(1);
        QTest::newRow("level beats no level whatever the due dates")
            << input(true, false, 2, inAYear) << input(true, false, {}, tomorrow) << -1;
        QTest::newRow("no level ranks after a level")
            << input(false, false, {}) << input(false, false, 4) << 1;
        // Urgent with level 1 loses to important with no level: the quadrant is compared before
        // the level, and Important ranks ahead of Urgent.
        QTest::newRow("quadrant decides before level")
            << input(false, true, 1) << input(true, false, {}) << 1;
        QTest::newRow("both flags before important only")
            << input(true, true, 4) << input(true, false, 1) << -1;
        QTest::newRow("A before D") << input(true, true, 1) << input(true, true, 4) << -1;
        QTest::newRow("a due date before none")
            << input(true, false, 3, inAYear) << input(true, false, 3) << -1;
        QTest::newRow("earlier due date first")
            << input(false, true, {}, tomorrow) << input(false, true, {}, inAYear) << -1;
        // Same quadrant, level and due date; the first input was created one minute before base,
        // so it ranks first.
        QTest::newRow("older task first on equal due dates")
            << input(true, false, 1, tomorrow, base.addSecs(-60)) << input(true, false, 1, tomorrow, base)
            << -1;
        QTest::newRow("newer task after")
            << input(false, false, {}, {}, base.addSecs(1)) << input(false, false) << 1;
        QTest::newRow("identical ranks equal")
            << input(true, true, 2, tomorrow) << input(true, true, 2, tomorrow) << 0;
        // Due dates are instants: the same instant given in another zone is equal.
        QTest::newRow("due dates compared as instants")
            << input(false, false, {}, base) << input(false, false, {}, base.toUTC()) << 0;
        // A due date one millisecond later must still rank after, so the comparison cannot round
        // due dates to whole seconds.
        QTest::newRow("due date sub-millisecond is not lost to seconds")
            << input(false, false, {}, base.addMSecs(1)) << input(false, false, {}, base) << 1;
    }

    void compare()
    {
        QFETCH(PriorityInput, a);
        QFETCH(PriorityInput, b);
        QFETCH(int, expected);
        // Checking both argument orders demands that swapping the inputs flips the sign, and that
        // an equal pair gives 0 either way.
        QCOMPARE(sign(comparePriority(a, b)), expected);
        QCOMPARE(sign(comparePriority(b, a)), -expected);
    }

    void sortedByPriorityOrdersACopy()
    {
        // Expected order: the two both-flag tasks, neither with a level, by creation time
        // (bothOlder at minute -5 before bothOld at 3); then the important ones, importantB with
        // level 2 ahead of importantNone; then urgentA; then rest.
        const QList<Task> tasks {
            task(u"rest"_s, false, false, {}, 0),
            task(u"urgentA"_s, false, true, 1, 1),
            task(u"importantNone"_s, true, false, {}, 2),
            task(u"bothOld"_s, true, true, {}, 3),
            task(u"importantB"_s, true, false, 2, 4),
            task(u"bothOlder"_s, true, true, {}, -5),
        };
        const QList<Task> before = tasks;
        const QList<Task> sorted = sortedByPriority(tasks);
        QCOMPARE(ids(sorted),
            (QStringList { u"bothOlder"_s, u"bothOld"_s, u"importantB"_s, u"importantNone"_s, u"urgentA"_s,
                u"rest"_s }));
        // The input list keeps its original order; the sorted result is a separate list.
        QCOMPARE(tasks, before);
    }

    void sortedByPriorityWithKeyFunction()
    {
        struct Row
        {
            int number;
            bool urgent;
        };
        const QList<Row> rows { { 1, false }, { 2, true }, { 3, false } };
        // The key function maps each row to a PriorityInput, so any type can be sorted; only row 2
        // is urgent, which lifts it above the two Rest rows.
        const QList<Row> sorted
            = sortedByPriority(rows, [](const Row &row) { return input(false, row.urgent); });
        QCOMPARE(sorted.size(), 3);
        QCOMPARE(sorted[0].number, 2);
    }

    // An empty input gives an empty result.
    void sortedByPriorityOfNothing() { QVERIFY(sortedByPriority(QList<Task> {}).isEmpty()); }

    void togglingUrgentMovesToTheRedQuadrant()
    {
        // Starts as important only; setting urgent on the same Task must move it to
        // ImportantUrgent, and the colour values are those in the quadrantFromFlags table.
        Task t = task(u"t"_s, true, false, {}, 0);
        QCOMPARE(quadrantColor(quadrantOf(t)), quint32(0xFFFFA726));
        t.urgent = true;
        QCOMPARE(quadrantOf(t), Quadrant::ImportantUrgent);
        QCOMPARE(quadrantColor(quadrantOf(t)), quint32(0xFFEF5350));
    }

    void labels()
    {
        // 1 and 4 give A and D; no level and a level past the range, such as 5, both give an empty
        // string.
        QCOMPARE(priorityLevelLabel(1), u"A"_s);
        QCOMPARE(priorityLevelLabel(4), u"D"_s);
        QVERIFY(priorityLevelLabel(std::nullopt).isEmpty());
        QVERIFY(priorityLevelLabel(5).isEmpty());
    }
};

// No application object is created; none of these tests needs an event loop.
QTEST_APPLESS_MAIN(TestPriority)
#include "tst_priority.moc"
