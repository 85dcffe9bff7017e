/*
 * Checks the sync conflict rules and the reconcile step built on them. The first group feeds pairs
 * of optional snapshots to resolveConflict and expects the side that should win. The second group
 * runs a Reconciler over small local and remote row lists through planReconcile. planReconcile
 * offers the remote rows in parts, collects the remote rows to write together with the local rows
 * they replace, and finally asks for the local rows to push. The tests check that the result does
 * not depend on how the remote rows were cut, that the last row of a repeated key counts, and that
 * identical sides produce no work.
 */
#include "data/sync/reconcile.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

// QTest data columns can only hold types registered with the meta-type system, so both column
// types are declared here.
Q_DECLARE_METATYPE(std::optional<SyncSnapshot>)
Q_DECLARE_METATYPE(SyncWinner)

namespace {

// Fixed UTC instant that every test time is measured from; later is 60 seconds after it, so later
// always wins a plain time comparison against early.
const QDateTime early(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC);
const QDateTime later = early.addSecs(60);

// Builds a present snapshot; the two flags follow SyncSnapshot's field order, so row(t, true) is
// deleted and row(t, false, true) is done.
std::optional<SyncSnapshot> row(QDateTime changedAt, bool deleted = false, bool done = false)
{
    return SyncSnapshot { changedAt, deleted, done };
}

// A row as the reconcile sees it: a key, a change time and a value to tell versions apart.
struct Row
{
    QString key;
    // Seconds after early, turned into a time by snapshotOf; for example changedAt 5 becomes early
    // plus 5 seconds and beats changedAt 1.
    int changedAt = 0;
    QString value;
    bool operator==(const Row &) const = default;
};

QString keyOf(const Row &r)
{
    return r.key;
}

// Never marks a row deleted or done, so in these tests only the change time decides, and equal
// times tie.
SyncSnapshot snapshotOf(const Row &r)
{
    return { early.addSecs(r.changedAt), false, false };
}

// What a whole reconcile decided.
struct Plan
{
    // Remote rows the store should take, in the order the parts were offered.
    QList<Row> write;
    // Runs parallel to write: for each written row, the local row it replaces, or nullopt when the
    // key was only remote.
    QList<std::optional<Row>> replaced;
    // Local rows that beat or lack a remote counterpart, as returned by localWinners.
    QList<Row> push;
    // replaced is left out because it always has as many entries as write.
    bool isEmpty() const { return write.isEmpty() && push.isEmpty(); }
};

// The backend's rows taken in parts that end after each of the given counts of rows.
Plan planReconcile(const QList<Row> &local, const QList<Row> &remote, QList<int> partEnds = {})
{
    // Built from every local row up front; the key and snapshot functions are how it matches rows
    // and compares them.
    Reconciler reconciler(local, keyOf, snapshotOf);
    Plan plan;
    qsizetype start = 0;
    // The remote size is added as a last end so that the final part always reaches the last row.
    // For 5 rows, {} gives one part [0,5), {2} gives [0,2) and [2,5), and {0,3} gives an empty
    // part, then [0,3) and [3,5).
    partEnds.append(int(remote.size()));
    for (const int end : std::as_const(partEnds)) {
        // When end equals start, mid returns an empty list, so an empty part is offered as well.
        const RemoteWinners<Row> part = reconciler.takeRemote(remote.mid(start, end - start));
        plan.write.append(part.write);
        plan.replaced.append(part.replaced);
        start = end;
    }
    // Asked only after the last part, once every remote row has been offered, so that a remote row
    // in a later part can still claim its key.
    plan.push = reconciler.localWinners();
    return plan;
}

} // namespace

class TstSyncRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolveConflict_data();
    void resolveConflict();
    void instantsAcrossZones();
    void reconcileSplitsWritesAndPushes_data();
    void reconcileSplitsWritesAndPushes();
    void reconcileKeepsTheLastRowOfAKey();
    void reconcileOfIdenticalSidesDoesNothing();
};

void TstSyncRules::resolveConflict_data()
{
    QTest::addColumn<std::optional<SyncSnapshot>>("local");
    QTest::addColumn<std::optional<SyncSnapshot>>("remote");
    QTest::addColumn<SyncWinner>("winner");

    const std::optional<SyncSnapshot> none;
    // Rows are grouped by rule: a missing side loses to a present one even when deleted, deletion
    // beats any edit or done regardless of time, done beats a plain edit, and only rows with the
    // same flags are compared by time.
    QTest::newRow("both missing") << none << none << SyncWinner::Equal;
    QTest::newRow("only remote") << none << row(early) << SyncWinner::Remote;
    QTest::newRow("only local") << row(early) << none << SyncWinner::Local;
    QTest::newRow("only remote, deleted") << none << row(early, true) << SyncWinner::Remote;
    QTest::newRow("only local, deleted") << row(early, true) << none << SyncWinner::Local;

    QTest::newRow("local deleted beats a later remote edit")
        << row(early, true) << row(later) << SyncWinner::Local;
    QTest::newRow("remote deleted beats a later local edit")
        << row(later) << row(early, true) << SyncWinner::Remote;
    QTest::newRow("deleted beats done") << row(early, true) << row(later, false, true) << SyncWinner::Local;
    QTest::newRow("both deleted, later wins") << row(early, true) << row(later, true) << SyncWinner::Remote;

    QTest::newRow("local done beats a later reopening")
        << row(early, false, true) << row(later) << SyncWinner::Local;
    QTest::newRow("remote done beats a later local edit")
        << row(later) << row(early, false, true) << SyncWinner::Remote;
    QTest::newRow("both done, later wins")
        << row(later, false, true) << row(early, false, true) << SyncWinner::Local;

    QTest::newRow("later local edit wins") << row(later) << row(early) << SyncWinner::Local;
    QTest::newRow("later remote edit wins") << row(early) << row(later) << SyncWinner::Remote;
    QTest::newRow("same instant is a tie") << row(early) << row(early) << SyncWinner::Equal;
    // One millisecond is enough, so the comparison is not rounded to seconds.
    QTest::newRow("a millisecond decides") << row(early.addMSecs(1)) << row(early) << SyncWinner::Local;
}

void TstSyncRules::resolveConflict()
{
    QFETCH(std::optional<SyncSnapshot>, local);
    QFETCH(std::optional<SyncSnapshot>, remote);
    QFETCH(SyncWinner, winner);
    // The leading scope operator reaches the free function rather than this slot of the same name.
    QCOMPARE(::resolveConflict(local, remote), winner);
}

void TstSyncRules::instantsAcrossZones()
{
    // One instant written in two zones is the same change.
    const QDateTime berlin = early.toTimeZone(QTimeZone("Europe/Berlin"));
    // QDateTime compares instants, not wall-clock fields, so the Berlin view of early ties with
    // early itself.
    QCOMPARE(::resolveConflict(row(berlin), row(early)), SyncWinner::Equal);
    // One second later in Berlin beats early, even when early is shown in the machine's local
    // zone.
    QCOMPARE(::resolveConflict(row(berlin.addSecs(1)), row(early.toLocalTime())), SyncWinner::Local);
}

void TstSyncRules::reconcileSplitsWritesAndPushes_data()
{
    QTest::addColumn<QList<int>>("partEnds");
    QTest::newRow("in one piece") << QList<int> {};
    QTest::newRow("row by row") << QList<int> { 1, 2, 3, 4 };
    QTest::newRow("two parts") << QList<int> { 2 };
    QTest::newRow("an empty part first") << QList<int> { 0, 3 };
}

void TstSyncRules::reconcileSplitsWritesAndPushes()
{
    QFETCH(QList<int>, partEnds);
    // Traced with the times above: a is 5 locally against 1 remotely, so it is pushed. b is 1
    // against 9, so it is written and replaces local b. c exists only locally and is pushed. d
    // ties at 2, so it is neither written nor pushed. e and f exist only remotely and are written
    // with nothing replaced.
    const QList<Row> local { { u"a"_s, 5, u"local a"_s }, { u"b"_s, 1, u"local b"_s },
        { u"c"_s, 3, u"only local"_s }, { u"d"_s, 2, u"same"_s } };
    const QList<Row> remote { { u"e"_s, 1, u"only remote"_s }, { u"b"_s, 9, u"remote b"_s },
        { u"a"_s, 1, u"remote a"_s }, { u"d"_s, 2, u"same"_s }, { u"f"_s, 4, u"only remote too"_s } };

    const Plan plan = planReconcile(local, remote, partEnds);

    // Writes in the backend's order, pushes in the store's, however the backend's rows were cut.
    QCOMPARE(plan.push, (QList<Row> { local[0], local[2] }));
    // e, b and f keep their remote order whichever partEnds row cut them.
    QCOMPARE(plan.write, (QList<Row> { remote[0], remote[1], remote[4] }));
    QCOMPARE(plan.replaced, (QList<std::optional<Row>> { std::nullopt, local[1], std::nullopt }));
}

void TstSyncRules::reconcileKeepsTheLastRowOfAKey()
{
    const QList<Row> local { { u"a"_s, 1, u"first"_s }, { u"a"_s, 7, u"second"_s } };
    // On each side the later row of key a is the one that counts. Local "second" at 7 beats remote
    // "newer copy" at 3, and the remote row at 9 is ignored despite its later time.
    const QList<Row> remote { { u"a"_s, 9, u"older copy"_s }, { u"a"_s, 3, u"newer copy"_s } };

    const Plan plan = planReconcile(local, remote);

    QCOMPARE(plan.push, (QList<Row> { local[1] }));
    QVERIFY(plan.write.isEmpty());
}

void TstSyncRules::reconcileOfIdenticalSidesDoesNothing()
{
    const QList<Row> rows { { u"a"_s, 1, u"x"_s }, { u"b"_s, 2, u"y"_s } };
    // Identical sides tie on every key, and empty sides have no keys, so neither produces writes
    // or pushes.
    QVERIFY(planReconcile(rows, rows).isEmpty());
    QVERIFY(planReconcile({}, {}).isEmpty());
}

// Generates main with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TstSyncRules)
#include "tst_sync_rules.moc"
