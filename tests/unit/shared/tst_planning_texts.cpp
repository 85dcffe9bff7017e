/*
 * Checks the planning rules' labels, questions and estimate hints through the committed
 * translations. Each row sets a language on the shared switcher and only then builds its text, so
 * the translation in force is the one for that row. Suggestions are built once in the data
 * function and then rendered in each language, as a reason line and a main line.
 */
#include "features/shared/planning_texts.h"
#include "l10n/language.h"

#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

using Text = std::function<QString()>;
// Registering Text lets a row carry a callable through QFETCH.
Q_DECLARE_METATYPE(Text)

// The planning rules' words in the language the app would show, through the committed translations.
class TestPlanningTexts : public QObject
{
    Q_OBJECT

    LanguageSwitcher m_language;

private Q_SLOTS:
    void texts_data()
    {
        QTest::addColumn<QString>("language");
        // The text is stored as a callable rather than a string, because translating inside the
        // data function would use whichever language was active at that moment.
        QTest::addColumn<Text>("text");
        QTest::addColumn<QString>("expected");

        using namespace PlanningTexts;
        // Builds one row from a language, a deferred text and the expected words.
        const auto row = [](const char *name, const QString &language, Text text, const QString &expected) {
            QTest::newRow(name) << language << text << expected;
        };
        row(
            "quadrant, de", u"de"_s, [] { return quadrantLabel(Quadrant::ImportantUrgent); },
            u"Wichtig & dringend"_s);
        row(
            "quadrant, en", u"en"_s, [] { return quadrantLabel(Quadrant::ImportantUrgent); },
            u"Important & urgent"_s);
        row(
            "rest quadrant, de", u"de"_s, [] { return quadrantLabel(Quadrant::Rest); }, u"Weder noch"_s);
        row(
            "rest quadrant, en", u"en"_s, [] { return quadrantLabel(Quadrant::Rest); }, u"Neither"_s);
        // No recurrence reads as a one-off task.
        row(
            "one-off, de", u"de"_s, [] { return recurrenceLabel(std::nullopt); }, u"Einmalig"_s);
        row(
            "weekly, de", u"de"_s, [] { return recurrenceLabel(Recurrence::Weekly); }, u"Wöchentlich"_s);
        row(
            "custom, en", u"en"_s, [] { return recurrenceLabel(Recurrence::Custom); }, u"Every N days"_s);
        row(
            "custom, de", u"de"_s, [] { return recurrenceLabel(Recurrence::Custom); }, u"Alle N Tage"_s);
        row(
            "limit question, de", u"de"_s,
            [] { return pullConfirmationQuestion(PullConfirmation::TaskLimitReached); },
            u"Dein Limit ist erreicht — trotzdem hinzufügen?"_s);
        row(
            "budget question, en", u"en"_s,
            [] { return pullConfirmationQuestion(PullConfirmation::TimeBudgetReached); },
            u"You've hit your time budget — add anyway?"_s);
        row(
            "budget question, de", u"de"_s,
            [] { return pullConfirmationQuestion(PullConfirmation::TimeBudgetReached); },
            u"Dein Zeitbudget ist erreicht — trotzdem hinzufügen?"_s);
        // When no confirmation is needed, the question is empty, so nothing is shown.
        row(
            "no question", u"de"_s, [] { return pullConfirmationQuestion(PullConfirmation::NotNeeded); },
            QString());
        row(
            "load, de", u"de"_s, [] { return unplannedLoadLabel(UnplannedLoad::Much); }, u"Viel"_s);
        row(
            "no load, en", u"en"_s, [] { return unplannedLoadLabel(UnplannedLoad::None); }, u"No"_s);
    }

    void texts()
    {
        QFETCH(QString, language);
        QFETCH(Text, text);
        QFETCH(QString, expected);
        m_language.apply(language);
        QCOMPARE(text(), expected);
    }

    void suggestion_data()
    {
        QTest::addColumn<EstimateSuggestion>("suggestion");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("mainLine");
        const EstimateSuggestion plain
            = decideSuggestion(::aiSuggestion(90, std::nullopt), std::nullopt).suggestion;
        QTest::newRow("plain, German") << plain << u"de"_s << u"Geschätzt, noch ohne eigene Messwerte"_s
                                       << u"Bei dir meist eher 1 h 30"_s;
        QTest::newRow("plain, English")
            << plain << u"en"_s << u"Estimated, with no measured times of your own yet"_s
            << u"You usually need nearer 1 h 30"_s;
        // As the expected lines show, 60 is the suggested minutes, shown as 1 h; 9 is the count of
        // similar tasks; and 45 is the user's own estimate.
        EstimateSuggestion learned { 60, EstimateBasis::SimilarTasks, 9, std::nullopt, 45, false,
            Confidence::Fair };
        QTest::newRow("learned, fair, German") << learned << u"de"_s << u"Aus 9 ähnlichen Aufgaben gelernt"_s
                                               << u"Deine Schätzung: 45 min · Bei dir meist eher 1 h"_s;
        QTest::newRow("learned, fair, English") << learned << u"en"_s << u"Learned from 9 similar tasks"_s
                                                << u"Your estimate: 45 min · you usually need nearer 1 h"_s;
        // Weak confidence changes only the reason; the main line stays the same as for fair
        // confidence.
        learned.confidence = Confidence::Weak;
        QTest::newRow("learned, weak")
            << learned << u"en"_s << u"A few similar tasks took you about this long"_s
            << u"Your estimate: 45 min · you usually need nearer 1 h"_s;
        QTest::newRow("learned, weak, German")
            << learned << u"de"_s << u"Bei einigen ähnlichen Aufgaben hast du das gebraucht"_s
            << u"Deine Schätzung: 45 min · Bei dir meist eher 1 h"_s;
        // 80 minutes times the factor 1.5 gives 120, shown as 2 h, while the reason quotes the raw
        // 1 h 20.
        const EstimateSuggestion corrected = ::aiSuggestion(80, 1.5);
        QTest::newRow("personal factor, German")
            << corrected << u"de"_s << u"Geschätzt 1 h 20 – nach deinen bisherigen Messungen angepasst"_s
            << u"Bei dir meist eher 2 h"_s;
        QTest::newRow("personal factor, English")
            << corrected << u"en"_s << u"Estimated 1 h 20 — adjusted by your measured times"_s
            << u"You usually need nearer 2 h"_s;
    }

    void suggestion()
    {
        QFETCH(EstimateSuggestion, suggestion);
        QFETCH(QString, language);
        QFETCH(QString, reason);
        QFETCH(QString, mainLine);
        // Applied before rendering, because one suggestion value is shared by rows in both
        // languages.
        m_language.apply(language);
        QCOMPARE(PlanningTexts::suggestionReason(suggestion), reason);
        QCOMPARE(PlanningTexts::suggestionMainLine(suggestion), mainLine);
    }
};

QTEST_GUILESS_MAIN(TestPlanningTexts)
#include "tst_planning_texts.moc"
