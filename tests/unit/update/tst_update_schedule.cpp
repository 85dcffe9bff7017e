/*
 * Tests the pure rules behind automatic update checks, each called with explicit inputs: the build
 * version, isNewer against it, shouldCheck from the last check time, and shouldAnnounce from the
 * snooze state. Times are local QDateTimes built by at() on fixed days of one month, so no result
 * depends on the real clock. Versions compare part by part as numbers, with missing parts read as
 * zero. A check is due once 24 hours have passed or when the stored time lies in the future. A
 * snooze silences only the same version text, and only for the rest of the calendar day it was
 * made.
 */
#include "core/update/update_schedule.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a local time on the given day. For example, at(10, 12) is noon on day 10, and at(9, 23)
// is 23:00 the day before.
QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

} // namespace

class TestUpdateSchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void currentVersionIsTheBuildVersion();
    void isNewer_data();
    void isNewer();
    void shouldCheck_data();
    void shouldCheck();
    void shouldAnnounce_data();
    void shouldAnnounce();
};

void TestUpdateSchedule::currentVersionIsTheBuildVersion()
{
    // isNewer compares against this value, so every isNewer row assumes the current version is
    // 1.0.5.
    QCOMPARE(currentVersion(), u"1.0.5"_s);
}

void TestUpdateSchedule::isNewer_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("newer");

    QTest::newRow("equal") << u"1.0.5"_s << false;
    QTest::newRow("older patch") << u"1.0.4"_s << false;
    QTest::newRow("newer patch") << u"1.0.6"_s << true;
    // Parts compare as numbers: 10 > 5 in the third part, whereas text order would put "10" before
    // "5".
    QTest::newRow("numeric, not textual: 10 > 5") << u"1.0.10"_s << true;
    // Missing parts read as 0. So 1.1 is 1.1.0, newer at the second part, and 1 is 1.0.0, older.
    QTest::newRow("shorter and newer") << u"1.1"_s << true;
    QTest::newRow("shorter and older") << u"1"_s << false;
    QTest::newRow("longer with trailing zero is equal") << u"1.0.5.0"_s << false;
    QTest::newRow("longer and newer") << u"1.0.5.1"_s << true;
    // The first differing part decides: 0 < 1, so the longer tail never counts.
    QTest::newRow("older minor beats longer tail") << u"0.9.9.9.9"_s << false;
    // Everything from + onward is ignored, so 1.0.5+9.9 reads as 1.0.5, which is equal and not
    // newer.
    QTest::newRow("build metadata ignored") << u"1.0.5+3"_s << false;
    QTest::newRow("build metadata with dots ignored") << u"1.0.5+9.9"_s << false;
    // Non-digits inside a part are dropped. So 6-beta reads 6, 5-rc2 reads 52 (newer than 5), and
    // a part with no digits reads 0.
    QTest::newRow("pre-release suffix dropped") << u"1.0.6-beta"_s << true;
    QTest::newRow("digits of a suffix join the part: 5-rc2 reads 52") << u"1.0.5-rc2"_s << true;
    QTest::newRow("letters-only part reads 0: 1.0.9") << u"1.x.9"_s << true;
    QTest::newRow("letters-only part reads 0: 1.0") << u"1.beta"_s << false;
    // A leading v is dropped with the other non-digits, leaving 2.0, which is newer than 1.0.5.
    QTest::newRow("prefix v") << u"v2.0"_s << true;
    QTest::newRow("surrounding space") << u"  1.0.6  "_s << true;
    // Leading zeros vanish: 01.00.005 is 1.0.5, equal to the current version.
    QTest::newRow("leading zeros") << u"01.00.005"_s << false;
    // Empty text and bare dots read as all zeros, so they are never newer.
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("dots only") << u"..."_s << false;
    // A part too large for 64 bits must still compare as larger rather than overflow. A long run
    // of zeros before 5 must still read as 5.
    QTest::newRow("part beyond 64 bits") << u"1.0.99999999999999999999999"_s << true;
    QTest::newRow("long zero part") << u"1.0.00000000000000000000005"_s << false;
}

void TestUpdateSchedule::isNewer()
{
    QFETCH(QString, candidate);
    QFETCH(bool, newer);
    QCOMPARE(::isNewer(candidate), newer);
}

void TestUpdateSchedule::shouldCheck_data()
{
    QTest::addColumn<std::optional<QDateTime>>("lastCheck");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("check");

    // The boundaries sit around 24 h = 86,400 s. A check 86,340 s ago (a minute short) or
    // 86,399,999 ms ago (one ms short) is not due; exactly 86,400 s is.
    const QDateTime now = at(10, 12);
    QTest::newRow("never checked") << std::optional<QDateTime>() << now << true;
    QTest::newRow("just now") << std::optional(now) << now << false;
    QTest::newRow("one minute short of 24 h") << std::optional(now.addSecs(-86'340)) << now << false;
    QTest::newRow("one ms short of 24 h") << std::optional(now.addMSecs(-86'399'999)) << now << false;
    QTest::newRow("exactly 24 h") << std::optional(now.addSecs(-86'400)) << now << true;
    QTest::newRow("days ago") << std::optional(now.addDays(-3)) << now << true;
    // Elapsed time decides, not calendar days. At noon, 23:00 the day before is only 13 h ago, so
    // no check is due.
    QTest::newRow("earlier the same day is not enough") << std::optional(at(10, 0)) << now << false;
    QTest::newRow("yesterday late, not yet 24 h") << std::optional(at(9, 23)) << now << false;
    // A last check in the future, as after the clock is set back, makes a check due rather than
    // waiting until the clock catches up.
    QTest::newRow("clock set back by a minute") << std::optional(now.addSecs(60)) << now << true;
    QTest::newRow("clock set back by a year") << std::optional(now.addYears(1)) << now << true;
}

void TestUpdateSchedule::shouldCheck()
{
    QFETCH(std::optional<QDateTime>, lastCheck);
    QFETCH(QDateTime, now);
    QFETCH(bool, check);
    QCOMPARE(::shouldCheck(UpdateState { .lastCheck = lastCheck }, now), check);
}

void TestUpdateSchedule::shouldAnnounce_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<std::optional<QString>>("snoozedVersion");
    QTest::addColumn<std::optional<QDateTime>>("snoozedOn");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("announce");

    const std::optional<QString> v106 = u"1.0.6"_s;
    const std::optional<QDateTime> morning = at(10, 9);
    const std::optional<QString> noVersion;
    const std::optional<QDateTime> noTime;

    // A snooze holds only when both fields are present and the version text matches. It lasts
    // until the next local midnight, not for 24 h.
    QTest::newRow("nothing snoozed") << u"1.0.6"_s << noVersion << noTime << at(10, 12) << true;
    QTest::newRow("snoozed later that day") << u"1.0.6"_s << v106 << morning << at(10, 23, 59) << false;
    QTest::newRow("snoozed moment itself") << u"1.0.6"_s << v106 << morning << *morning << false;
    QTest::newRow("next day just after midnight") << u"1.0.6"_s << v106 << morning << at(11, 0) << true;
    // Snoozed at 23:00 on day 10, only 2 h have passed by 01:00 on day 11, but the day has
    // changed, so the version is announced again.
    QTest::newRow("next day, less than 24 h")
        << u"1.0.6"_s << v106 << std::optional(at(10, 23)) << at(11, 1) << true;
    QTest::newRow("newer version the same day") << u"1.0.7"_s << v106 << morning << at(10, 10) << true;
    QTest::newRow("version text must match exactly") << u"1.0.6.0"_s << v106 << morning << at(10, 10) << true;
    QTest::newRow("snoozed version without a time") << u"1.0.6"_s << v106 << noTime << at(10, 10) << true;
    QTest::newRow("time without a version") << u"1.0.6"_s << noVersion << morning << at(10, 10) << true;
    // Put off on the 10th, then the clock goes back to the 9th: only the snooze day is quiet.
    QTest::newRow("clock set back before the snooze day")
        << u"1.0.6"_s << v106 << morning << at(9, 12) << true;
}

void TestUpdateSchedule::shouldAnnounce()
{
    QFETCH(QString, version);
    QFETCH(std::optional<QString>, snoozedVersion);
    QFETCH(std::optional<QDateTime>, snoozedOn);
    QFETCH(QDateTime, now);
    QFETCH(bool, announce);
    const UpdateState state { .snoozedVersion = snoozedVersion, .snoozedOn = snoozedOn };
    QCOMPARE(::shouldAnnounce(version, state, now), announce);
}

QTEST_GUILESS_MAIN(TestUpdateSchedule)
#include "tst_update_schedule.moc"
