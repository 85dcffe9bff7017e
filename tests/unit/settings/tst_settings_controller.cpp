/*
 * Drives the settings screen's controller over a real store built by DataFixture. Each test
 * changes a value through the controller or the repository. It then waits with QTRY until the
 * change comes back through the providers, and checks both the controller's view and the stored
 * row. The fixture wires together the store, the providers built on it, an interface language and
 * the controller; its members are constructed in declaration order.
 */
#include "data/providers.h"
#include "data_fixture.h"
#include "features/settings/settings_controller.h"
#include "l10n/language.h"

using namespace Qt::StringLiterals;

namespace {

struct SettingsFixture
{
    // Declared first so that its database and clock already exist when providers is built from
    // them on the next line.
    DataFixture data;
    Providers providers { data.database(), data.clock() };
    LanguageSwitcher language;
    SettingsController controller;

    SettingsFixture()
    {
        // English is applied first, so the label and weekday checks do not depend on the machine's
        // language.
        language.apply(Language::english);
        controller.setProviders(&providers);
    }

    // Runs a repository task to completion; used both for setup writes and for reading the stored
    // row.
    template <typename T> T run(QCoro::Task<T> task) { return waitForTask(std::move(task)); }

    SettingsRepository &settings() { return *providers.settingsRepository(); }
    // Gives nullopt while no settings row has been written.
    std::optional<Setting> stored() { return run(settings().read()); }

    // Waits until the screen shows what the store now holds.
    void settle() { QTRY_COMPARE(providers.settingValues().setting(), stored()); }
};

// Collects each choice's label entry in order; a choice without one gives an empty string.
QStringList labelsOf(const QVariantList &choices)
{
    QStringList labels;
    for (const QVariant &choice : choices)
        labels.append(choice.toMap().value(u"label"_s).toString());
    return labels;
}

} // namespace

// The settings screen's values and writes over a real store.
class TestSettingsController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheDefaultsWithoutARowAndTheFirstSaveCreatesIt()
    {
        SettingsFixture f;
        // Waits until the provider holds a value, so the defaults below are read after loading
        // while still no row is stored.
        QTRY_VERIFY(f.providers.settingValues().settingsProvider()->value().has_value());
        QCOMPARE(f.stored(), std::nullopt);
        QCOMPARE(f.controller.planningMode(), u"count"_s);
        QCOMPARE(f.controller.dailyLimit(), 5);
        QCOMPARE(f.controller.dailyBudget(), 120);
        QCOMPARE(f.controller.carryOverMode(), u"manual"_s);
        QCOMPARE(f.controller.weeklyMinutes(), QList<int>(7, 0));
        QCOMPARE(f.controller.bufferMinutes(), 0);
        QVERIFY(f.controller.gamificationEnabled());
        QVERIFY(!f.controller.holidayModeActive());
        QCOMPARE(f.controller.locale(), QString());
        QCOMPARE(f.controller.appearance(), u"frisch"_s);

        // The first change writes a whole row, so the untouched daily limit is stored too, as its
        // default of 5.
        f.controller.chooseCarryOverMode(u"auto"_s);
        QTRY_COMPARE(f.controller.carryOverMode(), u"auto"_s);
        QCOMPARE(f.stored()->dailyLimit, 5);
        QCOMPARE(f.stored()->carryOverMode, CarryOverMode::Auto);
    }

    void dailyLimitNeverGoesBelowOne()
    {
        SettingsFixture f;
        f.run(f.settings().setDailyLimit(2));
        QTRY_COMPARE(f.controller.dailyLimit(), 2);
        QVERIFY(f.controller.canDecreaseDailyLimit());

        // From 2 down to 1, the lowest limit; after this the controller reports that it can no
        // longer decrease.
        f.controller.decreaseDailyLimit();
        QTRY_COMPARE(f.controller.dailyLimit(), 1);
        QVERIFY(!f.controller.canDecreaseDailyLimit());
        // At 1 a further decrease changes nothing, so the increase that follows lands on 2, not on
        // 1.
        f.controller.decreaseDailyLimit();
        f.controller.increaseDailyLimit();
        QTRY_COMPARE(f.controller.dailyLimit(), 2);
        QCOMPARE(f.stored()->dailyLimit, 2);
    }

    void budgetChoicesIncludeTheStoredBudget_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("index");

        // 150 is not one of the presets, so it is inserted in order after 2 h and shows as 2 h 30
        // at index 4, making nine choices.
        QTest::newRow("150") << 150
                             << QStringList { u"30 min"_s, u"1 h"_s, u"1 h 30"_s, u"2 h"_s, u"2 h 30"_s,
                                    u"3 h"_s, u"4 h"_s, u"5 h"_s, u"6 h"_s }
                             << 4;
        // 120 is already a preset, so there is no duplicate: eight choices, with 120 at index 3.
        QTest::newRow("120") << 120
                             << QStringList { u"30 min"_s, u"1 h"_s, u"1 h 30"_s, u"2 h"_s, u"3 h"_s,
                                    u"4 h"_s, u"5 h"_s, u"6 h"_s }
                             << 3;
    }

    void budgetChoicesIncludeTheStoredBudget()
    {
        QFETCH(int, stored);
        QFETCH(QStringList, labels);
        QFETCH(int, index);
        SettingsFixture f;
        f.run(f.settings().setDailyBudgetMinutes(stored));
        QTRY_COMPARE(f.controller.dailyBudget(), stored);
        QCOMPARE(labelsOf(f.controller.budgetChoices()), labels);
        QCOMPARE(f.controller.budgetIndex(), index);
        // The index must point at the choice whose value is the stored budget.
        QCOMPARE(f.controller.budgetChoices().at(index).toMap().value(u"value"_s).toInt(), stored);
    }

    void aWeekdayChangeWritesTheWholeWeekWithThatDayReplaced()
    {
        SettingsFixture f;
        f.run(f.settings().setAvailableWeekly({ 120, 120, 120, 120, 120, 0, 0 }));
        QTRY_COMPARE(f.controller.weeklyMinutes(), (QList<int> { 120, 120, 120, 120, 120, 0, 0 }));

        // 990 minutes is more than the 960 a day allows, so day 5 is stored as 960.
        f.controller.setWeekdayMinutes(5, 990);
        QTRY_COMPARE(f.controller.weeklyMinutes(), (QList<int> { 120, 120, 120, 120, 120, 960, 0 }));
        // The whole week is written again each time, so the earlier 960 for day 5 survives this
        // change to day 0.
        f.controller.setWeekdayMinutes(0, 0);
        QTRY_COMPARE(f.controller.weeklyMinutes(), (QList<int> { 0, 120, 120, 120, 120, 960, 0 }));
        QCOMPARE(f.stored()->availableWeekly, u"0,120,120,120,120,960,0"_s);
    }

    void weekdayNamesFollowTheLanguage()
    {
        SettingsFixture f;
        // Index 1 is the second day of a week that begins on Monday, so English shows T and German
        // shows D.
        QCOMPARE(f.controller.weekdayNames().at(1), u"T"_s);
        QSignalSpy changes(&f.controller, &SettingsController::settingsChanged);
        f.language.apply(Language::german);
        // The language change alone must notify the screen, without any write to the store.
        QVERIFY(changes.count() >= 1);
        QCOMPARE(f.controller.weekdayNames().at(1), u"D"_s);
        // No pause is set, so there is no end date to show.
        QCOMPARE(f.controller.pauseEndText(), QString());
    }

    void bufferIsKeptWithinEightHours()
    {
        SettingsFixture f;
        // 510 is more than the 480-minute cap of eight hours and is clamped to it; 450 is within
        // the cap and kept as it is.
        f.controller.setBufferMinutes(510);
        QTRY_COMPARE(f.controller.bufferMinutes(), 480);
        f.controller.setBufferMinutes(450);
        QTRY_COMPARE(f.controller.bufferMinutes(), 450);
    }

    void systemDefaultStoresNoLocale()
    {
        SettingsFixture f;
        // The app switches its language when the providers report a new locale.
        QSignalSpy localeChanges(&f.providers.settingValues(), &SettingValues::localeChanged);
        f.controller.chooseLocale(u"en"_s);
        QTRY_COMPARE(f.controller.locale(), u"en"_s);
        QCOMPARE(f.providers.settingValues().locale(), u"en"_s);
        QVERIFY(localeChanges.count() >= 1);
        // Cleared so that the next check counts only the switch back to the system default.
        localeChanges.clear();

        f.controller.chooseLocale(QString());
        QTRY_COMPARE(f.controller.locale(), QString());
        // Choosing the empty value stores no locale at all, rather than an empty string.
        QCOMPARE(f.stored()->locale, std::nullopt);
        QCOMPARE(f.providers.settingValues().locale(), QString());
        QVERIFY(localeChanges.count() >= 1);
    }

    void turningStreakOffKeepsThePauseEnd()
    {
        SettingsFixture f;
        // Midnight of the chosen day; the same value must come back as the stored pause end.
        const QDateTime picked(QDate(2026, 3, 20), QTime(0, 0));
        f.controller.startHolidayMode(picked);
        QTRY_VERIFY(f.controller.holidayModeActive());
        QCOMPARE(f.controller.pauseEndText(), u"Mar 20, 2026"_s);
        QCOMPARE(f.controller.holidayInitialDate().date(), QDate(2026, 3, 20));

        f.controller.setGamificationEnabled(false);
        QTRY_VERIFY(!f.controller.gamificationEnabled());
        // Turning gamification off leaves the stored pause end untouched, so holiday mode stays
        // active.
        QCOMPARE(f.stored()->pausedUntil, picked);
        QVERIFY(f.controller.holidayModeActive());

        f.controller.endHolidayMode();
        QTRY_VERIFY(!f.controller.holidayModeActive());
        QCOMPARE(f.stored()->pausedUntil, std::nullopt);
        // With no pause stored, the picker falls back to its default day, which here is
        // 2026-03-19.
        QCOMPARE(f.controller.holidayInitialDate().date(), QDate(2026, 3, 19));
    }

    void appearanceAndPlanningModeWriteThrough()
    {
        SettingsFixture f;
        f.controller.chooseAppearance(u"edel"_s);
        f.controller.choosePlanningMode(u"time"_s);
        // The invalid value comes after the valid one and must not overwrite it.
        f.controller.chooseAppearance(u"purple"_s); // not an appearance: ignored
        QTRY_COMPARE(f.controller.appearance(), u"edel"_s);
        QTRY_COMPARE(f.controller.planningMode(), u"time"_s);
        // Waits until the shown setting equals a fresh read of the store, so the stored appearance
        // is checked only after both writes have landed.
        f.settle();
        QCOMPARE(f.stored()->appearance, Appearance::Edel);
    }

    void buildLineAndLegalPages()
    {
        SettingsFixture f;
        QCOMPARE(f.controller.buildLine(), u"tavrel 1.0.5 · 2026-09-24 11:40"_s);
        QCOMPARE(f.controller.privacyUrl().path(), u"/datenschutz/"_s);
        QCOMPARE(f.controller.legalNoticeUrl().path(), u"/impressum/"_s);
        // The legal pages must open over https.
        QCOMPARE(f.controller.privacyUrl().scheme(), u"https"_s);
    }
};

QTEST_GUILESS_MAIN(TestSettingsController)
#include "tst_settings_controller.moc"
