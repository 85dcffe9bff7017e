/*
 * Tests the real-valued ordering positions: `positionBetween` picks a value for an entry placed
 * between two optional neighbours, and `neighboursAfterMove` finds those neighbours when an entry
 * moves from one index to another. The last test ties them together: for every move in a
 * four-entry list, the computed position must sort the entry to its drop index.
 */
#include "domain/position.h"

#include <QTest>

using Positions = QList<std::optional<double>>;
using Position = std::optional<double>;

class TestPosition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With both neighbours the result is the midpoint. With one, it is one step beyond it. With
    // neither, it is the time passed as the third argument.
    void positionBetween_data()
    {
        QTest::addColumn<Position>("above");
        QTest::addColumn<Position>("below");
        QTest::addColumn<double>("expected");

        const Position none;
        QTest::newRow("both: the middle") << Position(1.0) << Position(2.0) << 1.5;
        QTest::newRow("both negative") << Position(-3.0) << Position(-2.0) << -2.5;
        QTest::newRow("only below: one before it") << none << Position(10.0) << 9.0;
        QTest::newRow("only above: one after it") << Position(10.0) << none << 11.0;
        QTest::newRow("neither: the time") << none << none << 1'700'000'000'000.0;
        // No real lies strictly between equal neighbours; the entry ties with both.
        QTest::newRow("equal neighbours") << Position(4.0) << Position(4.0) << 4.0;
    }

    void positionBetween()
    {
        QFETCH(Position, above);
        QFETCH(Position, below);
        QFETCH(double, expected);
        QCOMPARE(::positionBetween(above, below, 1'700'000'000'000), expected);
    }

    // The list in these cases is 10, 20, 30, 40 unless a row says otherwise.
    void neighboursAfterMove_data()
    {
        QTest::addColumn<Positions>("positions");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<Position>("above");
        QTest::addColumn<Position>("below");

        // Neighbours are looked up in the list with the moved entry taken out and reinserted at
        // `to`. For example, moving index 0 to 1 leaves 20, 30, 40, so the entry lands between 20
        // and 30.
        const Positions four { 10.0, 20.0, 30.0, 40.0 };
        const Position none;
        QTest::newRow("last to first") << four << 3 << 0 << none << Position(10.0);
        QTest::newRow("first to last") << four << 0 << 3 << Position(40.0) << none;
        QTest::newRow("first one down") << four << 0 << 1 << Position(20.0) << Position(30.0);
        QTest::newRow("last one up") << four << 3 << 2 << Position(20.0) << Position(30.0);
        QTest::newRow("middle down") << four << 1 << 2 << Position(30.0) << Position(40.0);
        QTest::newRow("middle up") << four << 2 << 1 << Position(10.0) << Position(20.0);
        QTest::newRow("dropped where it was") << four << 1 << 1 << Position(10.0) << Position(30.0);
        QTest::newRow("alone") << Positions { 5.0 } << 0 << 0 << none << none;
        // Index 0 exists but has no position, so `above` is empty just as at the top of the list.
        QTest::newRow("absent position of a neighbour")
            << Positions { std::nullopt, 20.0, 30.0 } << 2 << 1 << none << Position(20.0);
        QTest::newRow("equal neighbours")
            << Positions { 7.0, 7.0, 9.0 } << 2 << 1 << Position(7.0) << Position(7.0);
        // Any index outside the list, including a negative one, gives no neighbours.
        QTest::newRow("from out of range") << four << 4 << 0 << none << none;
        QTest::newRow("to out of range") << four << 0 << 4 << none << none;
        QTest::newRow("negative index") << four << -1 << 0 << none << none;
    }

    void neighboursAfterMove()
    {
        QFETCH(Positions, positions);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(Position, above);
        QFETCH(Position, below);

        const Neighbours result = ::neighboursAfterMove(positions, from, to);
        QCOMPARE(result.above, above);
        QCOMPARE(result.below, below);
    }

    // A move written back with positionBetween lands the entry where it was dropped.
    void movedEntrySortsWhereItWasDropped()
    {
        // Every list here has four entries and both indices are in range, so at least one
        // neighbour always exists and the time argument of 0 is never used.
        const Positions list { 10.0, 20.0, 30.0, 40.0 };
        for (int from = 0; from < list.size(); ++from) {
            for (int to = 0; to < list.size(); ++to) {
                const Neighbours n = ::neighboursAfterMove(list, from, to);
                QList<double> result;
                for (int i = 0; i < list.size(); ++i) {
                    // The list without the moved entry, to which its new position is then added.
                    if (i != from)
                        result.append(*list[i]);
                }
                const double moved = ::positionBetween(n.above, n.below, 0);
                result.append(moved);
                std::sort(result.begin(), result.end());
                // After sorting, the moved value must sit at the index it was dropped at; the
                // message names the failing pair.
                QVERIFY2(result.indexOf(moved) == to,
                    qPrintable(QString::number(from) + QLatin1StringView(" to ") + QString::number(to)));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestPosition)
#include "tst_position.moc"
