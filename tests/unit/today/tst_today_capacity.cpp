/*
 * Tests the sheet that sets today's available minutes and the unplanned load. The controller reads
 * today's capacity from the providers, useForToday and backToWeeklyPattern write the setting, and
 * day-level events record what changed. The fixture's clock stands on Thursday 12 March 2026, the
 * date each event carries.
 */
#include "features/today/today_capacity_controller.h"
#include "today_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

struct CapacitySheet
{
    TodayFixture f;
    TodayCapacityController sheet;
    QSignalSpy finished { &sheet, &TodayCapacityController::finished };

    CapacitySheet()
    {
        sheet.setProviders(&f.providers);
        // Waits until the settings provider holds a value before any test starts the sheet.
        QTRY_VERIFY(f.providers.settingValues().settingsProvider()->value().has_value());
    }

    std::optional<Setting> setting() { return f.run(f.settings().read()); }
    // Events with no task id belong to the day rather than to a task; each reads kind|value|date.
    QStringList dayEvents() { return f.data.events(u"task_id IS NULL"_s); }
};

} // namespace

class TestTodayCapacity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepperStartsAtTodaysAvailableTime();
    void useForTodayStoresTheOverrideAndLogsIt();
    void zeroClearsTheOverrideWithoutAnEvent();
    void backToTheWeeklyPattern();
    void sumLineFollowsTheStepper();
    void choosingNoClearsTheMinutes();
    void reopeningPreselectsTodaysLastReport();
};

void TestTodayCapacity::stepperStartsAtTodaysAvailableTime()
{
    CapacitySheet s;
    s.sheet.start();
    QCOMPARE(s.sheet.minutes(), 0);
    // The list starts on Monday, so the 300 minutes go to Thursday, the fixture's day.
    s.f.run(s.f.settings().setAvailableWeekly({ 0, 0, 0, 300, 0, 0, 0 })); // Thursday
    // start() takes its minutes from the capacity the providers hold, so the new pattern must
    // reach them first.
    QTRY_COMPARE(s.f.providers.planningValues().todayCapacity().availableMinutes, std::optional(300));
    s.sheet.start();
    QCOMPARE(s.sheet.minutes(), 300);
}

void TestTodayCapacity::useForTodayStoresTheOverrideAndLogsIt()
{
    CapacitySheet s;
    s.sheet.start();
    s.sheet.setMinutes(240);
    s.sheet.useForToday();
    QCOMPARE(s.finished.count(), 1);
    QTRY_COMPARE(s.dayEvents().size(), 1);
    // The first override of the day logs capacitySet; a later one logs capacityChanged.
    QCOMPARE(s.dayEvents(), QStringList { u"capacitySet|240|2026-03-12"_s });
    QCOMPARE(s.setting()->availableOverrideMinutes, std::optional(240));
    QCOMPARE(s.setting()->availableOverrideDay->date(), QDate(2026, 3, 12));

    s.sheet.start();
    s.sheet.setMinutes(180);
    s.sheet.useForToday();
    QTRY_COMPARE(s.dayEvents().size(), 2);
    QCOMPARE(s.dayEvents().last(), u"capacityChanged|180|2026-03-12"_s);
}

void TestTodayCapacity::zeroClearsTheOverrideWithoutAnEvent()
{
    CapacitySheet s;
    s.f.run(s.f.settings().setAvailableOverride(s.f.data.clock().now(), 120));
    s.sheet.start();
    // Zero means no override: both fields are cleared and nothing is logged, yet the sheet still
    // finishes.
    s.sheet.setMinutes(0);
    s.sheet.useForToday();
    QTRY_VERIFY(!s.setting()->availableOverrideMinutes.has_value());
    QVERIFY(!s.setting()->availableOverrideDay.has_value());
    QCOMPARE(s.dayEvents(), QStringList());
    QCOMPARE(s.finished.count(), 1);
}

void TestTodayCapacity::backToTheWeeklyPattern()
{
    CapacitySheet s;
    s.f.run(s.f.settings().setAvailableOverride(s.f.data.clock().now(), 120));
    s.sheet.start();
    s.sheet.setMinutes(300);
    s.sheet.backToWeeklyPattern();
    QTRY_VERIFY(!s.setting()->availableOverrideMinutes.has_value());
    QCOMPARE(s.dayEvents(), QStringList());
    QCOMPARE(s.finished.count(), 1);
}

void TestTodayCapacity::sumLineFollowsTheStepper()
{
    TodayCapacityController sheet;
    sheet.setCapacity({ .availableMinutes = 480, .bufferMinutes = 0 });
    sheet.start();
    QCOMPARE(sheet.sumLine(), QString()); // no buffer, no line
    sheet.setCapacity({ .availableMinutes = 480, .bufferMinutes = 60 });
    // 480 min reads as 8 h, and less the 60 min buffer that leaves 7 h; with no buffer there is no
    // line, as above.
    QCOMPARE(sheet.sumLine(), u"8 h available − 1 h buffer = 7 h to plan with"_s);
    sheet.setMinutes(30);
    // 30 − 60 would be negative and is shown as 0 min.
    QCOMPARE(sheet.sumLine(), u"30 min available − 1 h buffer = 0 min to plan with"_s);
    sheet.setMinutes(2000);
    // Values above 960 minutes, 16 h, come back as 960.
    QCOMPARE(sheet.minutes(), 960);
}

void TestTodayCapacity::choosingNoClearsTheMinutes()
{
    CapacitySheet s;
    s.sheet.start();
    QCOMPARE(s.sheet.load(), QString());
    s.sheet.noteUnplanned(); // nothing chosen: nothing to note
    QCOMPARE(s.finished.count(), 0);
    s.sheet.chooseLoad(u"some"_s);
    s.sheet.setUnplannedMinutes(30);
    QCOMPARE(s.sheet.unplannedMinutes(), QVariant(30));
    s.sheet.chooseLoad(u"none"_s);
    // Choosing none drops any minutes, so the event carries a dash for them.
    QVERIFY(s.sheet.unplannedMinutes().isNull());
    s.sheet.noteUnplanned();
    QCOMPARE(s.finished.count(), 1);
    QTRY_COMPARE(s.dayEvents(), QStringList { u"unplannedTime|none:-|2026-03-12"_s });
}

void TestTodayCapacity::reopeningPreselectsTodaysLastReport()
{
    CapacitySheet s;
    s.sheet.start();
    s.sheet.chooseLoad(u"much"_s);
    s.sheet.setUnplannedMinutes(120);
    s.sheet.noteUnplanned();
    QTRY_COMPARE(s.dayEvents().size(), 1);
    s.sheet.stop();

    s.sheet.start();
    QTRY_COMPARE(s.sheet.load(), u"much"_s);
    QCOMPARE(s.sheet.unplannedMinutes(), QVariant(120));

    // A report that arrives after the sheet closed is dropped.
    s.sheet.stop();
    // Holding the store's worker keeps the read of the last report from finishing until after
    // stop(), so its result arrives at a closed sheet and is dropped.
    const auto gate = s.f.data.holdWorker();
    s.sheet.start();
    s.sheet.stop();
    gate->release();
    s.f.data.drainWorker();
    QCOMPARE(s.sheet.load(), QString());

    // Without the hold the report may land while the sheet is still open; then it is shown.
    s.sheet.start();
    QTRY_COMPARE(s.sheet.load(), u"much"_s);
}

QTEST_MAIN(TestTodayCapacity)
#include "tst_today_capacity.moc"
