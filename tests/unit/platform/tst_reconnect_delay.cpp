/*
 * Checks reconnectDelay against a table: the wait starts at the first delay, doubles with each
 * further attempt and stops at the last delay.
 */
#include "platform/supabase/realtime_client.h"

#include <QTest>

using namespace std::chrono_literals;

// How long the realtime socket waits before it tries the server again.
class TestReconnectDelay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void doublesUpToTheLast_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<qint64>("firstMs");
        QTest::addColumn<qint64>("lastMs");
        QTest::addColumn<qint64>("expectedMs");
        QTest::newRow("first try after a loss") << 0 << qint64(1000) << qint64(30000) << qint64(1000);
        // Attempt 1 doubles once: 1000 ms becomes 2000 ms.
        QTest::newRow("second") << 1 << qint64(1000) << qint64(30000) << qint64(2000);
        // Attempt 4 gives 1000 ms times 2 to the 4th, which is 16000 ms.
        QTest::newRow("fifth") << 4 << qint64(1000) << qint64(30000) << qint64(16000);
        // Attempt 5 would give 32000 ms, which is above the 30000 ms cap, so the cap is returned
        // instead.
        QTest::newRow("capped") << 5 << qint64(1000) << qint64(30000) << qint64(30000);
        // Doubling 100000 times would overflow a 64-bit count; the result must still be the cap.
        QTest::newRow("long outage does not overflow")
            << 100000 << qint64(1000) << qint64(30000) << qint64(30000);
        // When the first delay is larger than the last, the last wins, even on the first try.
        QTest::newRow("first above last") << 0 << qint64(5000) << qint64(3000) << qint64(3000);
    }
    void doublesUpToTheLast()
    {
        QFETCH(int, attempt);
        QFETCH(qint64, firstMs);
        QFETCH(qint64, lastMs);
        QFETCH(qint64, expectedMs);
        QCOMPARE(
            reconnectDelay(attempt, std::chrono::milliseconds(firstMs), std::chrono::milliseconds(lastMs))
                .count(),
            expectedMs);
    }
};

QTEST_GUILESS_MAIN(TestReconnectDelay)
#include "tst_reconnect_delay.moc"
