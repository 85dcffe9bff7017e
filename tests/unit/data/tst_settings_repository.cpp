/*
 * Checks SettingsRepository against a test database. The first write creates a full row with
 * defaults, and each setter changes only its field and updatedAt. Some fields clear to NULL while
 * others keep their value, and numbers outside their range are clamped. Compass marks keep either
 * the first or the latest moment, and saves started together do not overwrite each other. watch()
 * follows the row, and a write through another user's repository leaves this user's row unchanged.
 */
#include "data/settings_repository.h"
#include "data_fixture.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A repository for user-1 over the fixture database. row() dereferences the result of read(), so
// it may only be called once a row exists.
struct Settings
{
    DataFixture data;
    SettingsRepository settings { data.database(), u"user-1"_s, data.clock() };

    template <typename T> T run(QCoro::Task<T> task) { return waitForTask(std::move(task)); }

    Setting row() { return *run(settings.read()); }
};

} // namespace

class TestSettingsRepository : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstSaveCreatesACompleteRow();
    void saveChangesOnlyItsFieldAndKeepsCreation();
    void clearableAndKeptFields();
    void clamps_data();
    void clamps();
    void compassMarksKeepTheFirstMoment();
    void savesStartedBackToBackKeepBothFields();
    void watchFollowsTheUsersRowOnly();
    void anotherUsersRowIsNotTouched();
};

void TestSettingsRepository::firstSaveCreatesACompleteRow()
{
    Settings s;
    // Before any write, read() yields no row. One setter then creates the row with every other
    // field at its default. createdAt is copied from the row and only checked for validity, while
    // updatedAt equals the fixture clock's time.
    QCOMPARE(s.run(s.settings.read()), std::nullopt);
    s.run(s.settings.setDailyLimit(3));
    const Setting row = s.row();
    Setting expected { .userId = u"user-1"_s, .dailyLimit = 3 };
    expected.createdAt = row.createdAt;
    expected.updatedAt = QDateTime(QDate(2026, 3, 12), QTime(10, 0));
    QCOMPARE(row, expected);
    QVERIFY(row.createdAt.isValid());
}

void TestSettingsRepository::saveChangesOnlyItsFieldAndKeepsCreation()
{
    Settings s;
    // Inserts the row directly, with timestamps 1000 seconds after the epoch, so the creation time
    // can be told apart from the clock's time.
    s.data.sql([](SqlConnection &c) {
        c.execute(
            u"INSERT INTO settings (user_id, daily_limit, planning_mode, theme_seed, locale, created_at, "
            u"updated_at) VALUES ('user-1', 7, 'time', 4290926367, 'de', 1000, 1000)"_s);
    });
    const Setting before = s.row();
    // One minute later, updatedAt moves to 10:01 while createdAt and the other inserted columns,
    // including the theme seed, stay as they were.
    s.data.clock().advanceMs(60000);
    s.run(s.settings.setAppearance(Appearance::Edel));
    Setting expected = before;
    expected.appearance = Appearance::Edel;
    expected.updatedAt = QDateTime(QDate(2026, 3, 12), QTime(10, 1));
    QCOMPARE(s.row(), expected);
    QCOMPARE(s.row().createdAt, QDateTime::fromSecsSinceEpoch(1000));
    QCOMPARE(s.row().themeSeed, std::optional<qint64>(0xFFC2571F));
}

void TestSettingsRepository::clearableAndKeptFields()
{
    Settings s;
    const QDateTime pause = at(2026, 4, 1);
    s.run(s.settings.setLocale(u"de"_s));
    s.run(s.settings.setAppearance(Appearance::Warm));
    s.run(s.settings.setPausedUntil(pause));
    s.run(s.settings.setAvailableOverride(at(2026, 3, 12, 8), 200));
    s.run(s.settings.setAiWithheldContext(u"note,steps"_s));
    s.run(s.settings.setCompassReview(ReviewInterval::Custom, 10));
    Setting row = s.row();
    QCOMPARE(row.locale, std::optional(u"de"_s));
    QCOMPARE(row.pausedUntil, std::optional(pause));
    QCOMPARE(row.availableOverrideMinutes, std::optional(200));
    QCOMPARE(row.aiWithheldContext, std::optional(u"note,steps"_s));
    QCOMPARE(row.compassReviewDays, std::optional(10));

    // A nullopt or an empty string stores NULL for these columns. Clearing the override clears
    // both its day and its minutes.
    s.run(s.settings.setLocale(std::nullopt));
    s.run(s.settings.setPausedUntil(std::nullopt));
    s.run(s.settings.setAvailableOverride(std::nullopt, std::nullopt));
    s.run(s.settings.setAiWithheldContext(QString()));
    // Passing nullopt days with a new interval keeps the earlier 10 days, while the interval
    // itself changes to Monthly.
    s.run(s.settings.setCompassReview(ReviewInterval::Monthly, std::nullopt));
    s.run(s.settings.save({}));
    row = s.row();
    QCOMPARE(row.locale, std::nullopt);
    QCOMPARE(row.pausedUntil, std::nullopt);
    QCOMPARE(row.availableOverrideDay, std::nullopt);
    QCOMPARE(row.availableOverrideMinutes, std::nullopt);
    QCOMPARE(row.aiWithheldContext, std::nullopt);
    // Kept fields cannot be cleared by a save that does not give them.
    QCOMPARE(row.appearance, std::optional(Appearance::Warm));
    QCOMPARE(row.compassReviewInterval, std::optional(ReviewInterval::Monthly));
    QCOMPARE(row.compassReviewDays, std::optional(10));
}

void TestSettingsRepository::clamps_data()
{
    // The buffer is held to 0..480 and each weekly entry to 0..960. The weekly list is padded with
    // zeros or cut to seven entries. For example, 2000 becomes 960, -1 becomes 0, and the eighth
    // value 500 is dropped.
    QTest::addColumn<int>("buffer");
    QTest::addColumn<int>("storedBuffer");
    QTest::addColumn<QList<int>>("weekly");
    QTest::addColumn<QString>("storedWeekly");
    QTest::newRow("above") << 600 << 480 << QList<int>({ 30, 2000, 0 }) << u"30,960,0,0,0,0,0"_s;
    QTest::newRow("below") << -5 << 0 << QList<int>({ -1, 1, 0, 0, 0, 0, 0, 500 }) << u"0,1,0,0,0,0,0"_s;
    QTest::newRow("within") << 45 << 45 << QList<int>({ 120, 120, 120, 120, 120 })
                            << u"120,120,120,120,120,0,0"_s;
}

void TestSettingsRepository::clamps()
{
    QFETCH(int, buffer);
    QFETCH(int, storedBuffer);
    QFETCH(QList<int>, weekly);
    QFETCH(QString, storedWeekly);
    Settings s;
    s.run(s.settings.setBufferMinutes(buffer));
    s.run(s.settings.setAvailableWeekly(weekly));
    QCOMPARE(s.row().bufferMinutes, storedBuffer);
    QCOMPARE(s.row().availableWeekly, std::optional(storedWeekly));
}

void TestSettingsRepository::compassMarksKeepTheFirstMoment()
{
    Settings s;
    // The offered and setup marks keep the first call's time and ignore the second call. The
    // review mark takes the latest call.
    s.run(s.settings.markCompassOffered(at(2026, 3, 1)));
    s.run(s.settings.markCompassOffered(at(2026, 3, 5)));
    s.run(s.settings.markCompassSetup(at(2026, 3, 2)));
    s.run(s.settings.markCompassSetup(at(2026, 3, 6)));
    s.run(s.settings.markCompassReviewed(at(2026, 3, 3)));
    s.run(s.settings.markCompassReviewed(at(2026, 3, 7)));
    const Setting row = s.row();
    QCOMPARE(row.compassOfferedAt, std::optional(at(2026, 3, 1)));
    QCOMPARE(row.compassSetupAt, std::optional(at(2026, 3, 2)));
    QCOMPARE(row.compassLastReview, std::optional(at(2026, 3, 7)));
}

void TestSettingsRepository::savesStartedBackToBackKeepBothFields()
{
    Settings s;
    // Both saves start before either ends; the second must see the row the first wrote.
    auto first = s.settings.setDailyLimit(8);
    auto second = s.settings.setPlanningMode(PlanningMode::Time);
    auto third = s.settings.setLocale(u"en"_s);
    s.run(std::move(first));
    s.run(std::move(second));
    s.run(std::move(third));
    const Setting row = s.row();
    QCOMPARE(row.dailyLimit, 8);
    QCOMPARE(row.planningMode, PlanningMode::Time);
    QCOMPARE(row.locale, std::optional(u"en"_s));
}

void TestSettingsRepository::watchFollowsTheUsersRowOnly()
{
    Settings s;
    // The first load finishes with an outer optional that holds a value, meaning "loaded", and an
    // empty inner optional, meaning "no row yet". After a write, the inner value becomes the row.
    auto watch = s.settings.watch();
    QTRY_COMPARE(watch->isLoading(), false);
    QCOMPARE(watch->value(), std::optional<std::optional<Setting>>(std::in_place));
    s.run(s.settings.setGamificationEnabled(false));
    QTRY_VERIFY(watch->value() && *watch->value());
    QVERIFY(!(*watch->value())->gamificationEnabled);
}

void TestSettingsRepository::anotherUsersRowIsNotTouched()
{
    Settings s;
    SettingsRepository other(s.data.database(), u"user-2"_s, s.data.clock());
    // The other user's write creates only that user's row. This user's row is then created by its
    // own setter, so its limit is the default 5, and the other row keeps the default Manual sort.
    s.run(other.setDailyLimit(2));
    s.run(s.settings.setBacklogSort(BacklogSort::Newest));
    QCOMPARE(s.row().dailyLimit, 5);
    QCOMPARE(s.row().backlogSort, BacklogSort::Newest);
    QCOMPARE(s.run(other.read())->backlogSort, BacklogSort::Manual);
    QCOMPARE(s.run(other.read())->dailyLimit, 2);
}

QTEST_GUILESS_MAIN(TestSettingsRepository)
#include "tst_settings_repository.moc"
