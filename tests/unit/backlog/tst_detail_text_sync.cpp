/*
 * Tests `DetailTextSync`, which decides when stored title and note text should replace what the
 * detail fields show, and which trims text on save so that its own saves, when the store sends
 * them back, are not seen as changes. It also tests `noteWithDraft`, which joins a note and a
 * draft, and `goalFieldOf`, which builds the goal field from a task's project, the active goals
 * and all goals.
 */
#include "features/task_detail/detail_text_sync.h"
#include "features/task_detail/goal_field.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestDetailTextSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesOnlyRealChanges()
    {
        // A fresh sync has shown nothing yet, so the first stored values replace both fields, with
        // the note explicitly none.
        DetailTextSync sync;
        QCOMPARE(sync.showStored(u"a"_s, std::nullopt),
            (DetailTextSync::Replacement { .title = u"a"_s, .note = std::nullopt }));
        // The same values again (another field changed): nothing is replaced.
        QCOMPARE(sync.showStored(u"a"_s, std::nullopt), DetailTextSync::Replacement {});
        // Only the note differs from what is shown, so the replacement carries a note and leaves
        // the title unset.
        QCOMPARE(sync.showStored(u"a"_s, u"n"_s), (DetailTextSync::Replacement { .note = u"n"_s }));
        // What was just saved comes back from the store: no replacement.
        sync.save(u" b "_s, u"n"_s);
        QCOMPARE(sync.showStored(u"b"_s, u"n"_s), DetailTextSync::Replacement {});
    }

    void saveRules_data()
    {
        QTest::addColumn<QString>("titleField");
        QTest::addColumn<QString>("noteField");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("note"); // "<none>" for none

        QTest::newRow("trimmed") << u"  Steuer "_s << u"\n Belege \n"_s << u"Steuer"_s << u"Belege"_s;
        QTest::newRow("blank note is none") << u"x"_s << u"   "_s << u"x"_s << u"<none>"_s;
        // Trimming is not applied to a title that would end up empty: the blank title is saved as
        // typed.
        QTest::newRow("blank title kept as typed") << u"   "_s << QString() << u"   "_s << u"<none>"_s;
    }

    void saveRules()
    {
        QFETCH(QString, titleField);
        QFETCH(QString, noteField);
        QFETCH(QString, title);
        QFETCH(QString, note);
        DetailTextSync sync;
        const DetailTextSync::Saved saved = sync.save(titleField, noteField);
        QCOMPARE(saved.title, title);
        QCOMPARE(saved.note.value_or(u"<none>"_s), note);
    }

    void noteWithDraftJoins()
    {
        // A missing or blank note yields the trimmed draft alone; otherwise the trimmed note and
        // the trimmed draft are joined by a blank line.
        QCOMPARE(noteWithDraft(QString(), u" d "_s), u"d"_s);
        QCOMPARE(noteWithDraft(u"  "_s, u"d"_s), u"d"_s);
        QCOMPARE(noteWithDraft(u" n "_s, u" d "_s), u"n\n\nd"_s);
    }

    void goalField()
    {
        const Goal active { .id = u"g1"_s, .name = u"Gesundheit"_s };
        Goal paused { .id = u"g2"_s, .name = u"Alt"_s };
        paused.status = GoalStatus::Paused;
        const Project running { .id = u"p"_s, .name = u"Laufen"_s, .goalId = u"g1"_s };
        const QHash<QString, Goal> all { { u"g1"_s, active }, { u"g2"_s, paused } };

        Task task;
        task.projectId = u"p"_s;
        // The arguments are the task, the projects by id, the active goals and all goals by id.
        // Project p points to g1, so the field shows that goal and names the project it comes
        // through.
        GoalField field = goalFieldOf(task, { { u"p"_s, running } }, { active }, all);
        QVERIFY(field.visible);
        QCOMPARE(field.viaGoalName, std::optional(u"Gesundheit"_s));
        QCOMPARE(field.viaProjectName, u"Laufen"_s);

        // An archived project lends no goal; without active goals the field hides.
        field = goalFieldOf(task, {}, {}, all);
        QVERIFY(!field.visible);
        QVERIFY(!field.viaGoalName);

        // The task's own paused goal is still offered, so the field does not read "no goal".
        task.goalId = u"g2"_s;
        // The choices are the one active goal plus the task's own paused g2, which comes last.
        field = goalFieldOf(task, {}, { active }, all);
        QCOMPARE(field.choices.size(), 2);
        QCOMPARE(field.choices.last(), (GoalChoice { u"g2"_s, u"Alt"_s }));
    }
};

QTEST_GUILESS_MAIN(TestDetailTextSync)
#include "tst_detail_text_sync.moc"
