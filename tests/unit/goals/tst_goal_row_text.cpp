/*
 * Checks the text lines under a goal's name in English and German, loading the compiled
 * translation from resources for each row. alignmentLines turns planned and measured minutes, days
 * since activity and planned days into zero to three lines. contextLine joins the goal's horizon
 * with the names of the projects that belong to that goal.
 */
#include "features/goals/goal_row_text.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>
#include <memory>

using namespace Qt::StringLiterals;

// The lines under a goal's name, read in the language the app would show.
class TestGoalRowText : public QObject
{
    Q_OBJECT

private:
    // Owned here, so each row can replace the language of the row before it.
    std::unique_ptr<QTranslator> m_translator;

    void useLanguage(const QString &language)
    {
        // The previous translator is removed first, so only one language's translations are
        // installed at a time.
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator = std::make_unique<QTranslator>();
        QVERIFY(m_translator->load(u":/i18n/tavrel_"_s + language + u".qm"_s));
        QCoreApplication::installTranslator(m_translator.get());
    }

private Q_SLOTS:
    void alignmentLines_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("planned");
        QTest::addColumn<int>("actual");
        QTest::addColumn<int>("daysSince"); // -1: no activity in the window
        QTest::addColumn<int>("plannedDays");
        QTest::addColumn<QStringList>("expected");

        // 90 planned minutes read as 1 h 30. The measured line appears only when actual minutes
        // are above zero.
        QTest::newRow("planned, measured, two days ago")
            << u"en"_s << 90 << 45 << 2 << 12
            << QStringList { u"1 h 30 planned in the last 30 days"_s, u"of that, 45 min actually measured"_s,
                   u"last considered 2 days ago"_s };
        QTest::newRow("the same in German")
            << u"de"_s << 90 << 45 << 2 << 12
            << QStringList { u"1 h 30 in den letzten 30 Tagen eingeplant"_s,
                   u"davon 45 min tatsächlich gemessen"_s, u"zuletzt vor 2 Tagen berücksichtigt"_s };
        // Activity today gives no "last considered" line; one day ago reads as yesterday in the
        // next rows.
        QTest::newRow("last planned today")
            << u"en"_s << 60 << 0 << 0 << 12 << QStringList { u"1 h planned in the last 30 days"_s };
        QTest::newRow("yesterday") << u"en"_s << 30 << 0 << 1 << 12
                                   << QStringList { u"30 min planned in the last 30 days"_s,
                                          u"last considered yesterday"_s };
        QTest::newRow("yesterday in German")
            << u"de"_s << 0 << 0 << 1 << 12 << QStringList { u"zuletzt gestern berücksichtigt"_s };
        // Zero planned minutes drop the planned line, leaving only the days line.
        QTest::newRow("in days without estimates")
            << u"en"_s << 0 << 0 << 5 << 12 << QStringList { u"last considered 5 days ago"_s };
        // With no activity, the "not in a day" line appears for 5 or 3 planned days but not for 2.
        QTest::newRow("not in a day, five planned days")
            << u"en"_s << 0 << 0 << -1 << 5 << QStringList { u"has not been in a day in the last 30 days"_s };
        QTest::newRow("not in a day, in German")
            << u"de"_s << 0 << 0 << -1 << 3
            << QStringList { u"in den letzten 30 Tagen nicht im Tag vorgekommen"_s };
        QTest::newRow("not in a day, only two planned days")
            << u"en"_s << 0 << 0 << -1 << 2 << QStringList {};
        // Activity today and nothing planned gives no lines at all.
        QTest::newRow("in a day today without estimate") << u"en"_s << 0 << 0 << 0 << 20 << QStringList {};
    }

    void alignmentLines()
    {
        QFETCH(QString, language);
        QFETCH(int, planned);
        QFETCH(int, actual);
        QFETCH(int, daysSince);
        QFETCH(int, plannedDays);
        QFETCH(QStringList, expected);
        useLanguage(language);
        const GoalTimeFacts facts { .plannedMinutes = planned,
            .actualMinutes = actual,
            .daysSinceActivity = daysSince < 0 ? std::nullopt : std::optional(daysSince),
            .plannedDays = plannedDays };
        QCOMPARE(GoalRowText::alignmentLines(facts), expected);
    }

    void contextLine_data()
    {
        QTest::addColumn<QString>("horizon");
        QTest::addColumn<QString>("expected");

        // The horizon comes first, set apart by a wider separator. Only the projects of g1 follow,
        // in list order, so Other and Loose are left out; a blank horizon counts as none.
        QTest::newRow("horizon and projects") << u"this year"_s << u"this year  ·  Alpha · beta"_s;
        QTest::newRow("projects only") << QString() << u"Alpha · beta"_s;
        QTest::newRow("blank horizon") << u"  "_s << u"Alpha · beta"_s;
    }

    void contextLine()
    {
        QFETCH(QString, horizon);
        QFETCH(QString, expected);
        Goal goal { .id = u"g1"_s, .name = u"Run a marathon"_s };
        // A null horizon leaves the field unset, while the blank row sets whitespace that must
        // still be ignored.
        if (!horizon.isNull())
            goal.timeHorizon = horizon;
        const QList<Project> projects {
            Project { .id = u"p1"_s, .name = u"Alpha"_s, .goalId = u"g1"_s },
            Project { .id = u"p2"_s, .name = u"Other"_s, .goalId = u"g2"_s },
            Project { .id = u"p3"_s, .name = u"Loose"_s },
            Project { .id = u"p4"_s, .name = u"beta"_s, .goalId = u"g1"_s },
        };
        QCOMPARE(GoalRowText::contextLine(goal, projects), expected);
    }

    void contextLineEmptyWithoutHorizonAndProjects()
    {
        const Goal goal { .id = u"g1"_s, .name = u"Alone"_s };
        // No horizon and no project of this goal gives an empty string, not a lone separator.
        QCOMPARE(
            GoalRowText::contextLine(goal, { Project { .id = u"p"_s, .name = u"x"_s, .goalId = u"g2"_s } }),
            QString());
    }
};

QTEST_GUILESS_MAIN(TestGoalRowText)
#include "tst_goal_row_text.moc"
