/*
 * Tests that `BacklogTaskModel::setRows` turns a new row list into insert, remove, move and
 * dataChanged signals instead of a reset, and that it falls back to one reset for a large reorder.
 * It also checks that optional task fields come out as null roles. A `QAbstractItemModelTester`
 * watches every change, so a signal sequence that breaks model rules fails the test.
 */
#include "features/backlog/backlog_task_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

BacklogRow row(const QString &id, const QString &title = {})
{
    BacklogRow r;
    r.task.id = id;
    // The title defaults to the id, so rows built from ids alone differ only by id.
    r.task.title = title.isEmpty() ? id : title;
    return r;
}

QList<BacklogRow> rows(const QStringList &ids)
{
    QList<BacklogRow> list;
    for (const QString &id : ids)
        list.append(row(id));
    return list;
}

// Reads back through `TaskIdRole` in row order, as a view would see the model.
QStringList shownIds(const BacklogTaskModel &model)
{
    QStringList ids;
    for (int i = 0; i < model.rowCount(); ++i)
        ids.append(model.data(model.index(i), BacklogTaskModel::TaskIdRole).toString());
    return ids;
}

} // namespace

class TestBacklogTaskModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appliesChangesInPlace_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");

        // The last three columns are the expected numbers of rowsInserted, rowsRemoved and
        // rowsMoved signals, not row counts.
        QTest::newRow("insert at top")
            << QStringList { u"a"_s, u"b"_s } << QStringList { u"n"_s, u"a"_s, u"b"_s } << 1 << 0 << 0;
        QTest::newRow("remove middle")
            << QStringList { u"a"_s, u"b"_s, u"c"_s } << QStringList { u"a"_s, u"c"_s } << 0 << 1 << 0;
        QTest::newRow("move last to top") << QStringList { u"a"_s, u"b"_s, u"c"_s }
                                          << QStringList { u"c"_s, u"a"_s, u"b"_s } << 0 << 0 << 1;
        // One move of a to the end would produce the same list, yet two move signals are expected,
        // which pins the order in which the model picks its moves.
        QTest::newRow("move first to end") << QStringList { u"a"_s, u"b"_s, u"c"_s }
                                           << QStringList { u"b"_s, u"c"_s, u"a"_s } << 0 << 0 << 2;
        // a and c are removed (2), x is inserted (1) and d is moved ahead of b (1).
        QTest::newRow("mixed") << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s }
                               << QStringList { u"d"_s, u"x"_s, u"b"_s } << 1 << 2 << 1;
        // Signal counts go unchecked for an empty result (see the guard further down), so the
        // model may clear itself by a reset.
        QTest::newRow("to empty") << QStringList { u"a"_s } << QStringList {} << 0 << 0 << 0;
    }

    void appliesChangesInPlace()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        QFETCH(int, moved);

        BacklogTaskModel model;
        // QtTest mode turns any broken model invariant into a test failure instead of a warning.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rows(before));
        // The spies attach after the first `setRows`, so only the second change is counted.
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        model.setRows(rows(after));

        QCOMPARE(shownIds(model), after);
        if (!after.isEmpty()) {
            QCOMPARE(resets.size(), 0);
            QCOMPARE(inserts.size(), inserted);
            QCOMPARE(removes.size(), removed);
            QCOMPARE(moves.size(), moved);
        }
    }

    void changedRowReportsDataChanged()
    {
        BacklogTaskModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows({ row(u"a"_s), row(u"b"_s) });
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        // Only b's title differs, so exactly one dataChanged is emitted, at row 1, and no rows
        // move.
        model.setRows({ row(u"a"_s), row(u"b"_s, u"renamed"_s) });

        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().first().toModelIndex().row(), 1);
        QCOMPARE(model.data(model.index(1), BacklogTaskModel::TitleRole).toString(), u"renamed"_s);

        changes.clear();
        // Setting identical rows again must emit no dataChanged.
        model.setRows({ row(u"a"_s), row(u"b"_s, u"renamed"_s) });
        QCOMPARE(changes.size(), 0);
    }

    void largeReorderResets()
    {
        QStringList ids;
        // 200 rows fully reversed: exactly one modelReset is expected here instead of a long
        // series of moves.
        for (int i = 0; i < 200; ++i)
            ids.append(QString::number(i));
        BacklogTaskModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRows(rows(ids));
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        QStringList reversed(ids.rbegin(), ids.rend());
        model.setRows(rows(reversed));

        QCOMPARE(resets.size(), 1);
        QCOMPARE(shownIds(model), reversed);
    }

    void nullableRoles()
    {
        BacklogTaskModel model;
        BacklogRow withValues = row(u"a"_s);
        // Only row a gets values; row b leaves these optional fields unset.
        withValues.task.priorityLevel = 2;
        withValues.task.estimatedMinutes = 30;
        withValues.task.backlogPosition = 1.5;
        model.setRows({ withValues, row(u"b"_s) });
        QCOMPARE(model.data(model.index(0), BacklogTaskModel::PriorityLevelRole).toInt(), 2);
        QCOMPARE(model.data(model.index(0), BacklogTaskModel::EstimatedMinutesRole).toInt(), 30);
        // Unset optional fields must come back as a null QVariant rather than 0.
        QVERIFY(model.data(model.index(1), BacklogTaskModel::PriorityLevelRole).isNull());
        QVERIFY(model.data(model.index(1), BacklogTaskModel::DueDateRole).isNull());
        QVERIFY(model.data(model.index(1), BacklogTaskModel::BacklogPositionRole).isNull());
    }
};

QTEST_GUILESS_MAIN(TestBacklogTaskModel)
#include "tst_backlog_task_model.moc"
