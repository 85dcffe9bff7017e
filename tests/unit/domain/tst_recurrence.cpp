/*
 * Checks nextOccurrence, which takes an anchor, a recurrence kind, a reference moment and an
 * interval, and returns the next due moment at the start of its day. The rows show the rule: at
 * least one step past the anchor is always taken, then further steps until the date is after the
 * reference's date. Weekly keeps the anchor's weekday, monthly and yearly clamp the day to the
 * month's length and keep the clamped day afterwards, and custom steps by the interval, with zero
 * or negative values treated as one day. Further rows cross the summer time changes named below,
 * and two tests cover very old anchors and the limit on steps.
 */
#include "domain/recurrence.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The default noon hour keeps the time of day out of the way; results are checked by date and at
// 00:00.
QDateTime at(int year, int month, int day, int hour = 12, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

} // namespace

class TestRecurrence : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nextOccurrence_data()
    {
        QTest::addColumn<QDateTime>("anchor");
        QTest::addColumn<Recurrence>("recurrence");
        QTest::addColumn<QDateTime>("reference");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QDate>("expected");

        // 3 March 2025 is a Monday.
        QTest::newRow("weekly ticked on the due day skips that day")
            << at(2025, 3, 3) << Recurrence::Weekly << at(2025, 3, 3, 18) << 1 << QDate(2025, 3, 10);
        // Anchor Monday 3 March, ticked on the 20th: steps give 10, 17 and 24 March, and 24 is the
        // first after the 20th, still a Monday.
        QTest::newRow("weekly ticked late keeps the weekday")
            << at(2025, 3, 3) << Recurrence::Weekly << at(2025, 3, 20) << 1 << QDate(2025, 3, 24);
        // The reference lies before the anchor, yet one step past the anchor is still taken: 10
        // March plus a week.
        QTest::newRow("weekly ticked before it was due")
            << at(2025, 3, 10) << Recurrence::Weekly << at(2025, 3, 3) << 1 << QDate(2025, 3, 17);
        QTest::newRow("daily three days late is due tomorrow")
            << at(2025, 3, 3) << Recurrence::Daily << at(2025, 3, 6, 9) << 1 << QDate(2025, 3, 7);
        QTest::newRow("daily without due date, anchored at the tick")
            << at(2025, 3, 6, 9) << Recurrence::Daily << at(2025, 3, 6, 9) << 1 << QDate(2025, 3, 7);
        QTest::newRow("time of day plays no part")
            << at(2025, 3, 6, 23, 59) << Recurrence::Daily << at(2025, 3, 6, 0, 1) << 1 << QDate(2025, 3, 7);

        // 31 January plus a month has no 31 February, so the day is clamped to the 28th.
        QTest::newRow("monthly from 31 January clamps to February")
            << at(2025, 1, 31) << Recurrence::Monthly << at(2025, 1, 31) << 1 << QDate(2025, 2, 28);
        // Anchored on 28 February, the next month keeps the 28th; the clamp is not undone in a
        // longer month.
        QTest::newRow("a clamped monthly day stays clamped")
            << at(2025, 2, 28) << Recurrence::Monthly << at(2025, 2, 28) << 1 << QDate(2025, 3, 28);
        // From 31 January: 28 February, 28 March, 28 April, and 28 April is the first after 15
        // April.
        QTest::newRow("monthly late steps from the clamped day, not the anchor's")
            << at(2025, 1, 31) << Recurrence::Monthly << at(2025, 4, 15) << 1 << QDate(2025, 4, 28);
        QTest::newRow("monthly into a leap February")
            << at(2024, 1, 31) << Recurrence::Monthly << at(2024, 1, 31) << 1 << QDate(2024, 2, 29);
        QTest::newRow("monthly across the year end")
            << at(2025, 12, 31) << Recurrence::Monthly << at(2025, 12, 31) << 1 << QDate(2026, 1, 31);
        // 2025 has no 29 February, so the day is clamped to the 28th.
        QTest::newRow("yearly from 29 February")
            << at(2024, 2, 29) << Recurrence::Yearly << at(2024, 2, 29) << 1 << QDate(2025, 2, 28);
        // Steps from 28 February 2025 give 2026, 2027 and then 28 February 2028, which stays the
        // 28th even though 2028 has a 29th.
        QTest::newRow("yearly stays on the 28th after a leap year")
            << at(2025, 2, 28) << Recurrence::Yearly << at(2027, 6, 1) << 1 << QDate(2028, 2, 28);

        // 3 March plus 14 is 17 March, not after the 20th; plus 14 again is 31 March.
        QTest::newRow("custom every 14 days")
            << at(2025, 3, 3) << Recurrence::Custom << at(2025, 3, 20) << 14 << QDate(2025, 3, 31);
        QTest::newRow("custom interval 0 counts as daily")
            << at(2025, 3, 3) << Recurrence::Custom << at(2025, 3, 3) << 0 << QDate(2025, 3, 4);
        // Stepping one day at a time from 3 March: 4, 5, then 6 March, the first after the 5th.
        QTest::newRow("custom negative interval counts as daily")
            << at(2025, 3, 3) << Recurrence::Custom << at(2025, 3, 5) << -7 << QDate(2025, 3, 6);
        QTest::newRow("the interval is ignored for weekly")
            << at(2025, 3, 3) << Recurrence::Weekly << at(2025, 3, 3) << 30 << QDate(2025, 3, 10);

        // Europe/Berlin: summer time starts on 30 March 2025 and ends on 26 October 2025.
        QTest::newRow("daily into the short day") << at(2025, 3, 29, 23, 30) << Recurrence::Daily
                                                  << at(2025, 3, 29, 23, 30) << 1 << QDate(2025, 3, 30);
        QTest::newRow("daily out of the short day") << at(2025, 3, 30, 0, 0) << Recurrence::Daily
                                                    << at(2025, 3, 30, 23, 0) << 1 << QDate(2025, 3, 31);
        QTest::newRow("weekly across the end of summer time")
            << at(2025, 10, 20, 0, 0) << Recurrence::Weekly << at(2025, 10, 20) << 1 << QDate(2025, 10, 27);
        QTest::newRow("daily out of the long day") << at(2025, 10, 26, 23, 30) << Recurrence::Daily
                                                   << at(2025, 10, 26, 23, 30) << 1 << QDate(2025, 10, 27);
    }

    void nextOccurrence()
    {
        QFETCH(QDateTime, anchor);
        QFETCH(Recurrence, recurrence);
        QFETCH(QDateTime, reference);
        QFETCH(int, interval);
        QFETCH(QDate, expected);
        const QDateTime next = ::nextOccurrence(anchor, recurrence, reference, interval);
        QCOMPARE(next.date(), expected);
        // Every result starts its day, whatever the times of the anchor and the reference.
        QCOMPARE(next.time(), QTime(0, 0));
    }

    void ancientAnchorStopsAfterTheStepLimit()
    {
        const QDateTime anchor = at(2005, 1, 1);
        const QDateTime now = at(2025, 6, 15);
        // Reaching June 2025 one day at a time would take over 7,000 steps, more than the limit
        // allows.
        const QDateTime next = ::nextOccurrence(anchor, Recurrence::Daily, now, 1);
        // One first step and 4,000 further ones; about eleven years, so still in the past.
        QCOMPARE(next.date(), QDate(2005, 1, 1).addDays(4001));
        QVERIFY(next < now);
    }

    void yearlyRuleFromLongAgoReachesTheFuture()
    {
        // 125 steps reach 17 May 2025, still before 15 June, so one more step gives 2026, well
        // within the limit.
        const QDateTime next = ::nextOccurrence(at(1900, 5, 17), Recurrence::Yearly, at(2025, 6, 15), 1);
        QCOMPARE(next.date(), QDate(2026, 5, 17));
    }
};

QTEST_APPLESS_MAIN(TestRecurrence)
#include "tst_recurrence.moc"
