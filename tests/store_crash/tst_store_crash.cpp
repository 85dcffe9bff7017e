#include "crash_round.h"
#include "data/store_error.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// A writer killed at any moment leaves a store that opens, passes SQLite's integrity check and
// holds every operation it reported as committed, and the one it was in, whole or not at all.
class TestStoreCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedWriterLeavesWholeOperations();
    void storeOfARunningProcessIsRefusedUntilItEnds();
    void lockFileLeftHalfMadeIsTakenOver();
};

void TestStoreCrash::killedWriterLeavesWholeOperations()
{
    constexpr int rounds = 30;
    const quint32 seed = qEnvironmentVariableIsSet("TAVREL_CRASH_SEED")
        ? qEnvironmentVariable("TAVREL_CRASH_SEED").toUInt()
        : QRandomGenerator::global()->generate();
    qInfo("crash seed %u (set TAVREL_CRASH_SEED=%u to replay it)", seed, seed);
    QRandomGenerator random(seed);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    CrashCheck check;
    int committed = 0;
    for (int round = 0; round < rounds; ++round) {
        // Most kills land amid a stream of writes; some during the start, the first one while
        // the new store is being made.
        const int commitsBeforeKill = random.bounded(25);
        const int delayUs = random.bounded(20'000);
        const CrashRound result = runCrashRound(QStringLiteral(STORE_CRASH_WRITER), folder.path(),
            seed + quint32(round), commitsBeforeKill, delayUs, check);
        QVERIFY2(result.failure.isEmpty(),
            qPrintable(u"round %1 of seed %2 (killed after %3 commits + %4 µs):\n  %5"_s.arg(round)
                           .arg(seed)
                           .arg(commitsBeforeKill)
                           .arg(delayUs)
                           .arg(result.failure)));
        committed += result.committed;
    }
    qInfo("%d operations committed and found whole after %d kills", committed, rounds);
    // Rounds that wrote nothing would prove nothing.
    QVERIFY(committed >= rounds * 5);
}

// A second writer would miss the first one's changes: while another process has the store open,
// a store made on the same file refuses every request; once that process is killed, its lock
// is taken over.
void TestStoreCrash::storeOfARunningProcessIsRefusedUntilItEnds()
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(u"tavrel.sqlite"_s);
    QProcess writer;
    writer.start(QStringLiteral(STORE_CRASH_WRITER), { folder.path(), u"7"_s });
    QVERIFY(writer.waitForStarted());
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += writer.readAllStandardOutput()).contains("{\"done\""), 30'000);

    {
        AppDatabase second(file);
        QVERIFY(second.isOpenElsewhere());
        QVERIFY_THROWS_EXCEPTION(StoreError, waitForTask(second.read([](SqlConnection &) {})));
    }

    writer.kill();
    QVERIFY(writer.waitForFinished());
    AppDatabase after(file);
    QVERIFY(!after.isOpenElsewhere());
    // What the killed writer committed (a task or the settings, its first operations) is there.
    const int rows = waitForTask(after.read([](SqlConnection &c) {
        return c.select(u"SELECT (SELECT count(*) FROM tasks) + (SELECT count(*) FROM settings)"_s)
            .first()
            .at(0)
            .toInt();
    }));
    QVERIFY(rows > 0);
}

// A process killed while it made the lock file leaves it empty: it names no process, and no
// running one holds it.
void TestStoreCrash::lockFileLeftHalfMadeIsTakenOver()
{
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(u"tavrel.sqlite"_s);
    QFile lock(file + u".lock"_s);
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();

    AppDatabase database(file);
    QVERIFY(!database.isOpenElsewhere());
    waitForTask(database.write(
        [](SqlConnection &c) { c.execute(u"INSERT INTO settings (user_id) VALUES ('u')"_s); }));
    AppDatabase second(file);
    QVERIFY(second.isOpenElsewhere());
}

QTEST_GUILESS_MAIN(TestStoreCrash)
#include "tst_store_crash.moc"
