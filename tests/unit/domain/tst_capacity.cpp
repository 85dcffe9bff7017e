/*
 * Tests the capacity rules as plain functions: the seven-day weekly minutes text, the minutes
 * available on a given day from an override or the weekday value, DayCapacity's plannable minutes
 * and over check, the unplanned-load payload, which days count as disrupted, the daily-limit
 * advice drawn from recent days and the suggested limit that follows from it. Small helpers build
 * noon dates, unplanned-time events and DayLoad lists from letter patterns; each test is
 * table-driven or a short set of direct comparisons.
 */
#include "domain/capacity.h"
#include "domain/load_advice.h"
#include "domain/unplanned_load.h"
#include "domain/weekly_availability.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Defaults to noon so a date is not moved across midnight by the hour.
QDateTime at(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

// 11 June 2025 is a Wednesday (index 2).
const QList<int> wednesday300 { 0, 0, 300, 0, 0, 0, 0 };

// Defaults to the unplanned-time type; a different type checks that other events are left out.
TaskEvent unplanned(const QString &body, std::optional<QDateTime> day, QDateTime createdAt,
    TaskEventType type = TaskEventType::UnplannedTime)
{
    TaskEvent event;
    event.type = type;
    event.body = body;
    event.dayDate = day;
    event.createdAt = createdAt;
    return event;
}

// `pattern`: one character per day in date order: F fully done, P partly done, 0 nothing planned,
// D disrupted and partly done.
QList<DayLoad> loads(const QString &pattern)
{
    // Any letter other than F, P and 0 falls to the last branch, giving the disrupted entry.
    QList<DayLoad> days;
    for (QChar c : pattern) {
        if (c == u'F')
            days.append({ 3, 3, false });
        else if (c == u'P')
            days.append({ 3, 1, false });
        else if (c == u'0')
            days.append({ 0, 0, false });
        else
            days.append({ 3, 0, true });
    }
    return days;
}

} // namespace

class TestCapacity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void weeklyEncoding()
    {
        QCOMPARE(encodeWeekly({ 120, 120, 120, 120, 120 }), u"120,120,120,120,120,0,0"_s);
        // Values are capped at 960 and the list is padded with zeros to seven days.
        QCOMPARE(encodeWeekly({ 30, 2000, 0 }), u"30,960,0,0,0,0,0"_s);
        // Negative minutes become 0, and entries past the seventh are dropped.
        QCOMPARE(encodeWeekly({ -5, 1, 2, 3, 4, 5, 6, 7, 8 }), u"0,1,2,3,4,5,6"_s);
    }

    void weeklyDecoding_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QList<int>>("expected");
        // Missing or empty text gives seven zeros, the same as the encoded form of an empty week.
        QTest::newRow("absent") << std::optional<QString>() << QList<int>(7, 0);
        QTest::newRow("empty") << std::optional(QString()) << QList<int>(7, 0);
        QTest::newRow("not a number") << std::optional(u"abc,60"_s) << QList<int> { 0, 60, 0, 0, 0, 0, 0 };
        // Spaces are trimmed, 9999 is capped to 960, -3 becomes 0 and only the first seven fields
        // are read.
        QTest::newRow("trimmed and cut")
            << std::optional(u" 45 ,9999,-3,0,1,2,3,4"_s) << QList<int> { 45, 960, 0, 0, 1, 2, 3 };
    }

    void weeklyDecoding()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QList<int>, expected);
        QCOMPARE(decodeWeekly(text), expected);
    }

    void availableMinutes_data()
    {
        QTest::addColumn<std::optional<QDateTime>>("overrideDay");
        QTest::addColumn<std::optional<int>>("overrideMinutes");
        QTest::addColumn<QList<int>>("weekly");
        QTest::addColumn<std::optional<int>>("expected");
        const std::optional<QDateTime> noDay;
        const std::optional<int> none;
        QTest::newRow("nothing set") << noDay << none << QList<int>(7, 0) << none;
        QTest::newRow("empty weekly list") << noDay << none << QList<int> {} << none;
        QTest::newRow("the weekday's value") << noDay << none << wednesday300 << std::optional(300);
        // An override of 0 for the target day gives no value at all instead of zero minutes.
        QTest::newRow("override of 0 for today hides the weekday")
            << std::optional(at(2025, 6, 11, 0)) << std::optional(0) << wednesday300 << none;
        QTest::newRow("override for today, another time of day")
            << std::optional(at(2025, 6, 11, 23)) << std::optional(90) << wednesday300 << std::optional(90);
        // The override date must match the target day, 11 June; an override for the 10th leaves
        // the Wednesday value of 240.
        QTest::newRow("override for yesterday is ignored")
            << std::optional(at(2025, 6, 10)) << std::optional(120) << QList<int> { 0, 0, 240, 0, 0, 0, 0 }
            << std::optional(240);
        QTest::newRow("override day without minutes")
            << std::optional(at(2025, 6, 11)) << none << wednesday300 << std::optional(300);
        QTest::newRow("another weekday's value does not count")
            << noDay << none << QList<int> { 0, 300, 0, 300, 0, 0, 0 } << none;
    }

    void availableMinutes()
    {
        QFETCH(std::optional<QDateTime>, overrideDay);
        QFETCH(std::optional<int>, overrideMinutes);
        QFETCH(QList<int>, weekly);
        QFETCH(std::optional<int>, expected);
        // Every row asks about 11 June 2025 at 08:00, a Wednesday, so index 2 of the weekly list
        // applies unless an override matches.
        QCOMPARE(availableMinutesFor(at(2025, 6, 11, 8), overrideDay, overrideMinutes, weekly), expected);
    }

    void sundayIsTheLastWeekday()
    {
        const QList<int> weekly { 1, 2, 3, 4, 5, 6, 7 };
        QCOMPARE(availableMinutesFor(at(2025, 6, 15), {}, {}, weekly), std::optional(7));
        // 15 June is a Sunday and reads index 6; 16 June, the next Monday, reads index 0.
        QCOMPARE(availableMinutesFor(at(2025, 6, 16), {}, {}, weekly), std::optional(1));
    }

    void dayCapacity_data()
    {
        QTest::addColumn<DayCapacity>("capacity");
        QTest::addColumn<std::optional<int>>("plannable");
        QTest::addColumn<bool>("isOver");
        QTest::newRow("nothing available")
            << DayCapacity { 500, std::nullopt, 60 } << std::optional<int>() << false;
        // Worked example: plannable is available minus buffer, floored at 0, so 45 − 60 gives 0;
        // one planned minute is then over, while zero planned is not, and no available minutes
        // gives no plannable value and never over.
        QTest::newRow("buffer above available") << DayCapacity { 1, 45, 60 } << std::optional(0) << true;
        QTest::newRow("buffer above available, nothing planned")
            << DayCapacity { 0, 45, 60 } << std::optional(0) << false;
        QTest::newRow("planned equals plannable")
            << DayCapacity { 180, 240, 60 } << std::optional(180) << false;
        QTest::newRow("one minute over") << DayCapacity { 181, 240, 60 } << std::optional(180) << true;
    }

    void dayCapacity()
    {
        QFETCH(DayCapacity, capacity);
        QFETCH(std::optional<int>, plannable);
        QFETCH(bool, isOver);
        QCOMPARE(capacity.plannableMinutes(), plannable);
        QCOMPARE(capacity.isOver(), isOver);
    }

    void unplannedPayload_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<UnplannedLoad>("load");
        QTest::addColumn<std::optional<int>>("minutes");
        // Payloads are "load:minutes"; "-" or a non-numeric part leaves the minutes empty.
        QTest::newRow("some:30") << u"some:30"_s << UnplannedLoad::Some << std::optional(30);
        QTest::newRow("much:-") << u"much:-"_s << UnplannedLoad::Much << std::optional<int>();
        QTest::newRow("none:-") << u"none:-"_s << UnplannedLoad::None << std::optional<int>();
        QTest::newRow("no colon") << u"some"_s << UnplannedLoad::Some << std::optional<int>();
        // An unknown load name gives None but the minutes are still read; load names match only in
        // lower case.
        QTest::newRow("unknown load keeps minutes")
            << u"lots:20"_s << UnplannedLoad::None << std::optional(20);
        QTest::newRow("empty") << QString() << UnplannedLoad::None << std::optional<int>();
        QTest::newRow("minutes not a number") << u"much:1h"_s << UnplannedLoad::Much << std::optional<int>();
        QTest::newRow("names are exact") << u"Some:5"_s << UnplannedLoad::None << std::optional(5);
    }

    void unplannedPayload()
    {
        QFETCH(QString, payload);
        QFETCH(UnplannedLoad, load);
        QFETCH(std::optional<int>, minutes);
        QCOMPARE(parseUnplannedPayload(payload), (UnplannedReport { load, minutes }));
    }

    void unplannedPayloadRoundTrip()
    {
        QCOMPARE(unplannedEventPayload(UnplannedLoad::Some, 30), u"some:30"_s);
        QCOMPARE(unplannedEventPayload(UnplannedLoad::Much, std::nullopt), u"much:-"_s);
        QCOMPARE(unplannedEventPayload(UnplannedLoad::None, std::nullopt), u"none:-"_s);
        QCOMPARE(parseUnplannedPayload(unplannedEventPayload(UnplannedLoad::Much, 45)),
            (UnplannedReport { UnplannedLoad::Much, 45 }));
    }

    void disruptedDaysKeepTheLatestReport()
    {
        const QDateTime monday = at(2025, 6, 9, 0);
        const QDateTime tuesday = at(2025, 6, 10, 0);
        const QDateTime wednesday = at(2025, 6, 11, 0);
        // Given out of creation order: the later "none" still clears Monday.
        const QList<TaskEvent> events {
            unplanned(u"none:-"_s, monday, at(2025, 6, 9, 18)),
            unplanned(u"much:-"_s, monday, at(2025, 6, 9, 10)),
            unplanned(u"some:20"_s, tuesday, at(2025, 6, 10, 10)),
            unplanned(u"much:-"_s, std::nullopt, at(2025, 6, 10, 11)),
            unplanned(u"much"_s, wednesday, at(2025, 6, 11, 9), TaskEventType::CapacitySet),
        };
        // The latest report per day wins by creation time: Monday's "none" at 18:00 clears its
        // "much" from 10:00, Tuesday's "some" counts, the dayless report and the capacity-set
        // event on Wednesday are ignored.
        QCOMPARE(disruptedDays(events), QSet<QDate> { QDate(2025, 6, 10) });
    }

    void advice_data()
    {
        QTest::addColumn<QString>("days");
        QTest::addColumn<LoadAdvice>("advice");
        QTest::newRow("no history") << QString() << LoadAdvice::Keep;
        QTest::newRow("4 days are not enough") << u"PPPP"_s << LoadAdvice::Keep;
        // Worked example: two fully done days of five is 0.4 and gives TooMuch; three is 0.6,
        // Keep; four is 0.8, SpareTime.
        QTest::newRow("5 days, 2 done (0.4)") << u"FPFPP"_s << LoadAdvice::TooMuch;
        QTest::newRow("5 days, 3 done (0.6)") << u"FPFPF"_s << LoadAdvice::Keep;
        QTest::newRow("5 days, 4 done (0.8)") << u"FPFFF"_s << LoadAdvice::SpareTime;
        QTest::newRow("10 days, 5 done (0.5)") << u"FFFFFPPPPP"_s << LoadAdvice::TooMuch;
        // Only the latest ten days count: "FFFFFFFFPP" is 8 of 10, SpareTime; in the next row
        // "FFFFFPPPPP" is 5 of 10, TooMuch.
        QTest::newRow("12 days: the two oldest drop out") << u"PPFFFFFFFFPP"_s << LoadAdvice::SpareTime;
        QTest::newRow("12 days: the oldest good days drop out") << u"FFFFFFFPPPPP"_s << LoadAdvice::TooMuch;
        // Empty and disrupted days drop out, leaving P, F, F, F: four days, too few, so Keep.
        QTest::newRow("empty and disrupted days never count") << u"PF0D0DFF"_s << LoadAdvice::Keep;
        QTest::newRow("disrupted days do not fill the history") << u"FFFFDDD"_s << LoadAdvice::Keep;
    }

    void advice()
    {
        QFETCH(QString, days);
        QFETCH(LoadAdvice, advice);
        QCOMPARE(adviseDailyLimit(loads(days)), advice);
    }

    void adviceForTodayCountsOnlyPastDays()
    {
        const auto day = [](int d, bool full) {
            // Every day has 3 planned; a full day finished 3, any other finished 1.
            return DayOutcome { QDate(2025, 6, d), 3, full ? 3 : 1, 0 };
        };
        QList<DayOutcome> outcomes { day(1, true), day(2, true), day(3, false), day(4, false), day(6, false),
            day(7, false) };
        const QDateTime now = at(2025, 6, 6, 9);
        // At 6 June 09:00 only days 1 to 4 are past, four days, so Keep; day 6 is today and day 7
        // is later.
        QCOMPARE(dailyLoadAdvice(outcomes, {}, now), LoadAdvice::Keep);
        outcomes.insert(4, day(5, false));
        // Adding day 5 makes five past days with two full, 0.4, so TooMuch; listing 3 June as
        // disrupted brings it back to four days and Keep.
        QCOMPARE(dailyLoadAdvice(outcomes, {}, now), LoadAdvice::TooMuch);
        QCOMPARE(dailyLoadAdvice(outcomes, { QDate(2025, 6, 3) }, now), LoadAdvice::Keep);
    }

    void suggestedLimit_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<LoadAdvice>("advice");
        QTest::addColumn<int>("expected");
        // TooMuch lowers the limit by one, never below 1; every result is held within 1 to 12, and
        // SpareTime does not raise it.
        QTest::newRow("too much lowers") << 5 << LoadAdvice::TooMuch << 4;
        QTest::newRow("too much at 1 stays") << 1 << LoadAdvice::TooMuch << 1;
        QTest::newRow("keep") << 5 << LoadAdvice::Keep << 5;
        QTest::newRow("spare time does not raise") << 5 << LoadAdvice::SpareTime << 5;
        QTest::newRow("kept at most 12") << 15 << LoadAdvice::Keep << 12;
        QTest::newRow("too much from 15") << 15 << LoadAdvice::TooMuch << 12;
        QTest::newRow("kept at least 1") << 0 << LoadAdvice::Keep << 1;
    }

    void suggestedLimit()
    {
        QFETCH(int, current);
        QFETCH(LoadAdvice, advice);
        QFETCH(int, expected);
        QCOMPARE(::suggestedLimit(current, advice), expected);
    }
};

QTEST_APPLESS_MAIN(TestCapacity)
#include "tst_capacity.moc"
