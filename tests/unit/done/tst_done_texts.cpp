/*
 * Checks the translated texts of the done screen and the progress sheet, loading the English or
 * German translation from resources for each row. ProgressTexts::view turns points, a streak and
 * day outcomes into a ProgressView compared field by field; the rows show that level 1 ends at 100
 * points and level 2 at 300, and that a day goal counts when everything planned for that day was
 * done. init and cleanup keep at most one translator installed per row and remove it afterwards,
 * so one language does not carry into the next row.
 */
#include "features/done/done_days.h"
#include "features/done/progress_texts.h"

#include <QTest>
#include <QTranslator>

using namespace Qt::Literals::StringLiterals;

namespace {

QDateTime now()
{
    return QDateTime(QDate(2026, 3, 12), QTime(10, 0));
}

// Fields are the date, the planned count, the done count and the points, in that order; points
// default to 0.
DayOutcome outcome(int day, int planned, int done, int points = 0)
{
    return { QDate(2026, 3, day), planned, done, points };
}

} // namespace

// The words of the done screen and the progress sheet in both languages, with the plural rules.
class TestDoneTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void progress_data();
    void progress();
    void streakPlurals_data();
    void streakPlurals();
    void germanDoneWords();

private:
    void install(const QString &language);

    // Kept here so cleanup can remove it from the application before it is destroyed.
    std::unique_ptr<QTranslator> m_translator;
};

void TestDoneTexts::install(const QString &language)
{
    m_translator = std::make_unique<QTranslator>();
    // Files come from the :/i18n resource, named by language code.
    QVERIFY(m_translator->load(u":/i18n/tavrel_%1.qm"_s.arg(language)));
    QCoreApplication::installTranslator(m_translator.get());
}

void TestDoneTexts::init()
{
    m_translator.reset();
}

void TestDoneTexts::cleanup()
{
    // Removing the translator before reset leaves the application no pointer to a destroyed
    // object.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
}

void TestDoneTexts::progress_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("points");
    QTest::addColumn<QList<DayOutcome>>("outcomes");
    QTest::addColumn<bool>("hasProgress");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("pointsText");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("toGo");
    QTest::addColumn<QString>("dayGoals");
    QTest::addColumn<bool>("todayOpen");

    // Today has 2 planned and 1 done: no day goal and no points, so there is no progress yet and
    // today is open.
    QTest::newRow("nothing yet: first-day text only")
        << u"en"_s << 0 << QList<DayOutcome> { outcome(12, 2, 1) } << false << u"Level 1"_s << u"0 points"_s
        << 0.0 << u"100 to go until level 2"_s << u"0 day goals reached"_s << true;
    // A full yesterday counts as progress even without points, and no outcome for today leaves
    // today not open.
    QTest::newRow("a full day without points still shows progress")
        << u"en"_s << 0 << QList<DayOutcome> { outcome(11, 1, 1) } << true << u"Level 1"_s << u"0 points"_s
        << 0.0 << u"100 to go until level 2"_s << u"1 day goal reached"_s << false;
    // 150 points sit in level 2, which runs from 100 to 300: (150 - 100) / 200 = 0.25. Today, the
    // 12th, is full as well, so it is not open.
    QTest::newRow("150 points, English")
        << u"en"_s << 150 << QList<DayOutcome> { outcome(10, 2, 2), outcome(11, 3, 3), outcome(12, 2, 2) }
        << true << u"Level 2"_s << u"150 points"_s << 0.25 << u"150 to go until level 3"_s
        << u"3 day goals reached"_s << false;
    // Only the 11th is full; the 12th, today, has 3 planned and 1 done, so it stays open.
    QTest::newRow("150 points, German")
        << u"de"_s << 150 << QList<DayOutcome> { outcome(11, 3, 3), outcome(12, 3, 1) } << true
        << u"Stufe 2"_s << u"150 Punkte"_s << 0.25 << u"Noch 150 bis Stufe 3"_s << u"1 Tagesziel erreicht"_s
        << true;
    // 41 of level 1's 100 points give 0.41 and 59 to go.
    QTest::newRow("German plural of day goals")
        << u"de"_s << 41 << QList<DayOutcome> { outcome(10, 1, 1), outcome(11, 1, 1) } << true << u"Stufe 1"_s
        << u"41 Punkte"_s << 0.41 << u"Noch 59 bis Stufe 2"_s << u"2 Tagesziele erreicht"_s << false;
}

void TestDoneTexts::progress()
{
    QFETCH(QString, language);
    QFETCH(int, points);
    QFETCH(QList<DayOutcome>, outcomes);
    install(language);
    // The streak is 0 here; now() makes 12 March today.
    const ProgressView view = ProgressTexts::view(points, 0, outcomes, now());
    QTEST(view.hasProgress, "hasProgress");
    QTEST(view.levelText, "level");
    QTEST(view.pointsText, "pointsText");
    QTEST(view.levelProgress, "progress");
    QTEST(view.toGoText, "toGo");
    QTEST(view.dayGoalsText, "dayGoals");
    QTEST(view.todayOpen, "todayOpen");
}

void TestDoneTexts::streakPlurals_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("streak");
    QTest::addColumn<QString>("text");
    QTest::newRow("en 0") << u"en"_s << 0 << u"No streak yet"_s;
    QTest::newRow("en 1") << u"en"_s << 1 << u"1 day in a row"_s;
    QTest::newRow("en 4") << u"en"_s << 4 << u"4 days in a row"_s;
    QTest::newRow("de 0") << u"de"_s << 0 << u"Noch keine Serie"_s;
    QTest::newRow("de 1") << u"de"_s << 1 << u"1 Tag in Folge"_s;
    QTest::newRow("de 12") << u"de"_s << 12 << u"12 Tage in Folge"_s;
}

void TestDoneTexts::streakPlurals()
{
    QFETCH(QString, language);
    QFETCH(int, streak);
    install(language);
    QTEST(ProgressTexts::streakText(streak), "text");
    // The view's streak text must match the standalone function.
    QTEST(ProgressTexts::view(10, streak, {}, now()).streakText, "text");
}

void TestDoneTexts::germanDoneWords()
{
    install(u"de"_s);
    const QDate today(2026, 3, 12);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The German locale is passed in for the date format, while the installed translator supplies
    // the words.
    QCOMPARE(DoneDays::label(today, today, german), u"Heute"_s);
    QCOMPARE(DoneDays::label(QDate(2026, 3, 11), today, german), u"Gestern"_s);
    QCOMPARE(DoneDays::label(QDate(2026, 3, 10), today, german), u"Dienstag, 10. März 2026"_s);
    QCOMPARE(DoneDays::label(std::nullopt, today, german), u"Ohne Datum"_s);
    // The German message opens with a low quotation mark.
    QCOMPARE(DoneDays::broughtBackMessage(u"Miete zahlen"_s), u"„Miete zahlen\" liegt wieder im Backlog"_s);
}

QTEST_GUILESS_MAIN(TestDoneTexts)
#include "tst_done_texts.moc"
