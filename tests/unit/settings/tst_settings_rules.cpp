/*
 * Table tests for the pure settings rules. They cover the budget choices offered for a stored
 * budget, narrow weekday names in Monday-first order, replacing one day of a week, the holiday
 * picker's date range, building a web page URL from a host, and the build line.
 */
#include "features/settings/settings_rules.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace SettingsRules;

class TestSettingsRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void budgetChoices_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("expected");

        // A stored budget that is not among the eight presets is merged into its sorted place,
        // here between 120 and 180.
        QTest::newRow("150 set elsewhere") << 150 << QList<int> { 30, 60, 90, 120, 150, 180, 240, 300, 360 };
        // A stored value that is already a preset leaves the list unchanged.
        QTest::newRow("120 of the set") << 120 << QList<int> { 30, 60, 90, 120, 180, 240, 300, 360 };
        // Values below or above every preset go at the front or at the end of the list.
        QTest::newRow("smaller than all") << 15 << QList<int> { 15, 30, 60, 90, 120, 180, 240, 300, 360 };
        QTest::newRow("larger than all") << 480 << QList<int> { 30, 60, 90, 120, 180, 240, 300, 360, 480 };
    }

    void budgetChoices()
    {
        QFETCH(int, stored);
        QFETCH(QList<int>, expected);
        QCOMPARE(SettingsRules::budgetChoices(stored), expected);
    }

    void narrowWeekdayNamesBeginOnMonday_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("expected");

        // German repeats letters (M twice, D twice, S twice); the duplicates are expected and are
        // not collapsed.
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany)
                                << QStringList { u"M"_s, u"D"_s, u"M"_s, u"D"_s, u"F"_s, u"S"_s, u"S"_s };
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                 << QStringList { u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s };
    }

    void narrowWeekdayNamesBeginOnMonday()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, expected);
        QCOMPARE(narrowWeekdayNames(locale), expected);
    }

    void weekWithDayReplacesOnlyThatDay_data()
    {
        QTest::addColumn<QList<int>>("week");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QList<int>>("expected");

        QTest::newRow("Wednesday") << QList<int> { 120, 120, 120, 120, 120, 0, 0 } << 2 << 90
                                   << QList<int> { 120, 120, 90, 120, 120, 0, 0 };
        // A list shorter than seven days is padded with zeros before the day is set, so Sunday (6)
        // gets 30 and the other missing days get 0.
        QTest::newRow("Sunday of a short list")
            << QList<int> { 60 } << 6 << 30 << QList<int> { 60, 0, 0, 0, 0, 0, 30 };
        // Day 7 is outside the week, so the list comes back unchanged.
        QTest::newRow("no such day") << QList<int> { 1, 2, 3, 4, 5, 6, 7 } << 7 << 30
                                     << QList<int> { 1, 2, 3, 4, 5, 6, 7 };
    }

    void weekWithDayReplacesOnlyThatDay()
    {
        QFETCH(QList<int>, week);
        QFETCH(int, day);
        QFETCH(int, minutes);
        QFETCH(QList<int>, expected);
        QCOMPARE(weekWithDay(week, day, minutes), expected);
    }

    void holidayPickerRange_data()
    {
        QTest::addColumn<QDateTime>("pausedUntil");
        QTest::addColumn<QDate>("initial");

        // With no pause, the picker opens a week after today: 2026-03-19 for the now used below.
        QTest::newRow("no pause: a week from today") << QDateTime() << QDate(2026, 3, 19);
        QTest::newRow("stored end") << QDateTime(QDate(2026, 4, 2), QTime(0, 0)) << QDate(2026, 4, 2);
        // A stored end before today is raised to the first selectable day.
        QTest::newRow("end already past") << QDateTime(QDate(2026, 3, 1), QTime(0, 0)) << QDate(2026, 3, 12);
        // An end past the one-year limit is lowered to the last selectable day.
        QTest::newRow("end beyond a year") << QDateTime(QDate(2028, 1, 1), QTime(0, 0)) << QDate(2027, 3, 12);
    }

    void holidayPickerRange()
    {
        QFETCH(QDateTime, pausedUntil);
        QFETCH(QDate, initial);
        // A late-evening time still gives that same day as the first selectable day, and exactly
        // one year later as the last.
        const QDateTime now(QDate(2026, 3, 12), QTime(22, 30));
        const auto range = SettingsRules::holidayPickerRange(
            now, pausedUntil.isValid() ? std::optional(pausedUntil) : std::nullopt);
        QCOMPARE(range.first, QDate(2026, 3, 12));
        QCOMPARE(range.initial, initial);
        QCOMPARE(range.last, QDate(2027, 3, 12));
    }

    void webPage_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("expected");

        // A host given with a scheme, with a trailing slash, or bare all yield one https URL with
        // a single slash before the path.
        QTest::newRow("with scheme") << u"https://tavrel.app"_s << u"https://tavrel.app/datenschutz/"_s;
        QTest::newRow("trailing slash") << u"https://tavrel.app/"_s << u"https://tavrel.app/datenschutz/"_s;
        QTest::newRow("bare host") << u"tavrel.app"_s << u"https://tavrel.app/datenschutz/"_s;
    }

    void webPage()
    {
        QFETCH(QString, host);
        QFETCH(QString, expected);
        QCOMPARE(SettingsRules::webPage(host, u"/datenschutz/"_s), QUrl(expected));
    }

    void buildLine() { QCOMPARE(SettingsRules::buildLine(u"1.0.5"_s), u"tavrel 1.0.5 · 2026-09-24 11:40"_s); }
};

QTEST_GUILESS_MAIN(TestSettingsRules)
#include "tst_settings_rules.moc"
