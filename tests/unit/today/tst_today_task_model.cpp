/*
 * Tests TodayTaskModel, a list model that is given whole task lists through setTasks. Tests build
 * tasks from short specs, feed one list, then check the rows by IdRole and the signals the next
 * list causes. Each update is expected to come as row-level changes with no model reset and no
 * layout change. The start row must be the first task not done, and dataChanged must cover only
 * rows whose content or start marker changed. QAbstractItemModelTester checks that every update
 * stays consistent.
 */
#include "features/today/today_task_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// "a", "b!" (done) … → tasks with those ids in that order.
QList<Task> tasks(const QStringList &spec)
{
    // A trailing "!" marks a done task and is chopped from the id; every other task is Today.
    // dayPosition counts up from 1, so {"a", "b!"} gives a (Today, 1) and b (Done, 2).
    QList<Task> result;
    double position = 1;
    for (const QString &entry : spec) {
        Task task;
        task.id = entry.chopped(entry.endsWith(u'!') ? 1 : 0);
        task.title = u"Task "_s + task.id;
        task.status = entry.endsWith(u'!') ? TaskStatus::Done : TaskStatus::Today;
        task.dayPosition = position++;
        result.append(task);
    }
    return result;
}

QStringList idsOf(const TodayTaskModel &model)
{
    QStringList ids;
    // Ids are read through data() and IdRole, the same way a view reads them.
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.data(model.index(row), TodayTaskModel::IdRole).toString());
    return ids;
}

} // namespace

class TestTodayTaskModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsEveryListInPlace_data();
    void followsEveryListInPlace();
    void startRowIsTheFirstOpenTask_data();
    void startRowIsTheFirstOpenTask();
    void tickingOffMovesTheStartMarker();
    void changedTaskRepaintsOnlyItsRow();
};

void TestTodayTaskModel::followsEveryListInPlace_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");

    // The rows cover filling an empty model, moving one row to either end, mixed inserts and
    // removals, a full reversal and clearing.
    QTest::newRow("first list") << QStringList {} << QStringList { u"a"_s, u"b"_s, u"c"_s };
    QTest::newRow("move to the top") << QStringList { u"a"_s, u"b"_s, u"c"_s }
                                     << QStringList { u"c"_s, u"a"_s, u"b"_s };
    QTest::newRow("move to the end") << QStringList { u"a"_s, u"b"_s, u"c"_s }
                                     << QStringList { u"b"_s, u"c"_s, u"a"_s };
    QTest::newRow("insert and remove")
        << QStringList { u"a"_s, u"b"_s, u"c"_s } << QStringList { u"a"_s, u"x"_s, u"c"_s, u"y"_s };
    QTest::newRow("reverse") << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s }
                             << QStringList { u"d"_s, u"c"_s, u"b"_s, u"a"_s };
    QTest::newRow("empty again") << QStringList { u"a"_s, u"b"_s } << QStringList {};
}

void TestTodayTaskModel::followsEveryListInPlace()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    TodayTaskModel model;
    // The tester is attached before the first setTasks and fails the test on any inconsistent
    // signal sequence during either update.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTasks(tasks(before));
    // The spies start after the first list, so they count only what the change under test emits.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    model.setTasks(tasks(after));
    QCOMPARE(idsOf(model), after);
    // No reset and no layout change means the model must express the change as inserts, removes,
    // moves or dataChanged, so views keep their state.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(layouts.count(), 0);
}

void TestTodayTaskModel::startRowIsTheFirstOpenTask_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<int>("openCount");

    // One open task after three done ones: it is the start task although it is last.
    QTest::newRow("open task last") << QStringList { u"a!"_s, u"b!"_s, u"c!"_s, u"d"_s } << 3 << 1;
    // A list that is all done behaves like an empty one: startRow is -1 and openCount is 0.
    QTest::newRow("all done: none") << QStringList { u"a!"_s, u"b!"_s } << -1 << 0;
    QTest::newRow("first open") << QStringList { u"a"_s, u"b"_s } << 0 << 2;
    QTest::newRow("empty") << QStringList {} << -1 << 0;
}

void TestTodayTaskModel::startRowIsTheFirstOpenTask()
{
    QFETCH(QStringList, list);
    QFETCH(int, startRow);
    QFETCH(int, openCount);
    TodayTaskModel model;
    model.setTasks(tasks(list));
    QCOMPARE(model.startRow(), startRow);
    QCOMPARE(model.openCount(), openCount);
    // IsStartRole is true on exactly the row at startRow. When startRow is -1, no row has it.
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.data(model.index(row), TodayTaskModel::IsStartRole).toBool(), row == startRow);
}

void TestTodayTaskModel::tickingOffMovesTheStartMarker()
{
    TodayTaskModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTasks(tasks({ u"a"_s, u"b"_s, u"c"_s }));
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy counts(&model, &TodayTaskModel::countChanged);
    // Ticking off "a" changes row 0's status and moves the start marker from row 0 to row 1. Rows
    // 0 and 1 must repaint, and row 2 must not.
    model.setTasks(tasks({ u"a!"_s, u"b"_s, u"c"_s }));
    QCOMPARE(model.startRow(), 1);
    QSet<int> repainted;
    for (const auto &change : changes)
        repainted.insert(change.at(0).value<QModelIndex>().row());
    QCOMPARE(repainted, (QSet<int> { 0, 1 }));
    // openCount drops from 3 to 2, and countChanged fires once for that.
    QCOMPARE(counts.count(), 1);
}

void TestTodayTaskModel::changedTaskRepaintsOnlyItsRow()
{
    TodayTaskModel model;
    model.setTasks(tasks({ u"a"_s, u"b"_s, u"c"_s }));
    QList<Task> renamed = tasks({ u"a"_s, u"b"_s, u"c"_s });
    // Only row 2's title differs, so exactly one dataChanged is expected, and it is for row 2.
    renamed[2].title = u"Renamed"_s;
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setTasks(renamed);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().at(0).value<QModelIndex>().row(), 2);
    QCOMPARE(model.data(model.index(2), TodayTaskModel::TitleRole).toString(), u"Renamed"_s);
}

QTEST_GUILESS_MAIN(TestTodayTaskModel)
#include "tst_today_task_model.moc"
