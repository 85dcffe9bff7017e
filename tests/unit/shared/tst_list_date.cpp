/*
 * Checks list dates. listDate shortens the locale's long date format, keeping the day, a short
 * month and the year. compactDayDate adds a short weekday in front. When no locale is given,
 * listDate follows the interface language set through LanguageSwitcher.
 */
#include "features/shared/list_date.h"
#include "l10n/language.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Dates in lists come from the locale's own long format, shortened; the two interface languages
// must keep showing what they showed with their fixed patterns.
class TestListDate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void format_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        const QDate december(2026, 12, 16);
        // German keeps the dot after the day and after the shortened month.
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << december
                                << u"16. Dez. 2026"_s;
        QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates) << december
                                    << u"Dec 16, 2026"_s;
        QTest::newRow("British English")
            << QLocale(QLocale::English, QLocale::UnitedKingdom) << december << u"16 Dec 2026"_s;
        // A single-digit day has no leading zero, and here the month is written out in full.
        QTest::newRow("German, single-digit day")
            << QLocale(QLocale::German, QLocale::Germany) << QDate(2027, 3, 5) << u"5. März 2027"_s;
    }

    void format()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(listDate(date, locale), expected);
        // The list format never carries the full weekday name.
        QVERIFY(!listDateFormat(locale).contains(u"dddd"_s));
    }

    void compactDayDate_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << u"Mi., 16. Dez. 2026"_s;
        QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                    << u"Wed, Dec 16, 2026"_s;
        QTest::newRow("British English")
            << QLocale(QLocale::English, QLocale::UnitedKingdom) << u"Wed, 16 Dec 2026"_s;
    }

    void compactDayDate()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, expected);
        const QDate december(2026, 12, 16);
        QCOMPARE(::compactDayDate(december, locale), expected);
        // The compact form must come out shorter than the locale's full long date.
        QVERIFY(expected.size() < locale.toString(december, QLocale::LongFormat).size());
    }

    void followsTheInterfaceLanguage()
    {
        // A local switcher is enough, because listDate without a locale reads the language that
        // the switcher applies.
        LanguageSwitcher language;
        language.apply(Language::english);
        QCOMPARE(listDate(QDate(2026, 12, 16)), u"Dec 16, 2026"_s);
        language.apply(Language::german);
        QCOMPARE(listDate(QDate(2026, 12, 16)), u"16. Dez. 2026"_s);
    }
};

QTEST_GUILESS_MAIN(TestListDate)
#include "tst_list_date.moc"
