/*
 * Tests the backlog filter functions against a fixed clock. `filteredBacklog` narrows a task list
 * by a text query, a project and a due-only switch. `isOpen` reports whether a filter narrows
 * nothing. `dueAttentionCount` counts overdue and due-today tasks whatever the filter is.
 * `groupedByQuadrant` sorts tasks into groups by their important and urgent flags. The builders
 * below each return a changed copy, so rows are composed as due(inProject(task(...))).
 */
#include "features/backlog/backlog_filter.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The "now" passed to `filteredBacklog` and `dueAttentionCount`, so day offsets given to `due`
// have a fixed meaning.
const QDateTime s_now(QDate(2026, 3, 10), QTime(9, 0));

// `createdAt` is fixed, so two tasks built with the same arguments differ in nothing; the note is
// absent unless given.
Task task(const QString &id, const QString &title, std::optional<QString> note = {})
{
    Task t;
    t.id = id;
    t.title = title;
    t.note = std::move(note);
    t.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return t;
}

Task due(Task t, int daysFromNow)
{
    // The due date is midnight of s_now's day plus the offset. An offset of 0 gives 10 March
    // 00:00, which is before s_now at 9:00 yet still counts as today; -2 gives 8 March.
    t.dueDate = QDateTime(s_now.date().addDays(daysFromNow), QTime(0, 0));
    return t;
}

Task inProject(Task t, const QString &projectId)
{
    t.projectId = projectId;
    return t;
}

Task flagged(Task t, bool important, bool urgent)
{
    t.important = important;
    t.urgent = urgent;
    return t;
}

// Keeps the list order, so comparing id lists also checks that filtering preserves the input
// order.
QStringList idsOf(const QList<Task> &tasks)
{
    QStringList ids;
    for (const Task &t : tasks)
        ids.append(t.id);
    return ids;
}

} // namespace

class TestBacklogFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("dueOnly");
        QTest::addColumn<QStringList>("expected");

        // With no query, no project and due-only off, all four tasks come back in input order.
        QTest::newRow("nothing narrows")
            << u""_s << u""_s << false << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s };
        QTest::newRow("title, any case") << u"MILCH"_s << u""_s << false << QStringList { u"a"_s };
        // "zahnarzt" appears only in b's note, not in any title, so matching must look at notes
        // too.
        QTest::newRow("note only") << u"zahnarzt"_s << u""_s << false << QStringList { u"b"_s };
        // Spaces and the tab around the query are trimmed before matching; the blank query below
        // therefore narrows nothing.
        QTest::newRow("query trimmed") << u"  Milch \t"_s << u""_s << false << QStringList { u"a"_s };
        QTest::newRow("blank query") << u"   "_s << u""_s << false
                                     << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s };
        // Lower-casing must handle non-ASCII letters: "ÜBER" matches c's title "Über den Plan
        // reden".
        QTest::newRow("umlaut lower-cased") << u"ÜBER"_s << u""_s << false << QStringList { u"c"_s };
        QTest::newRow("project") << u""_s << u"p1"_s << false << QStringList { u"b"_s, u"c"_s };
        QTest::newRow("project and query") << u"über"_s << u"p1"_s << false << QStringList { u"c"_s };
        // a (two days overdue) and b (due today) pass; c (due tomorrow) and d (no due date) are
        // dropped.
        QTest::newRow("due only: overdue and today")
            << u""_s << u""_s << true << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("due only in project") << u""_s << u"p1"_s << true << QStringList { u"b"_s };
        QTest::newRow("due only, query matches nothing") << u"xyz"_s << u""_s << true << QStringList {};
    }

    void filters()
    {
        QFETCH(QString, query);
        QFETCH(QString, project);
        QFETCH(bool, dueOnly);
        QFETCH(QStringList, expected);

        // a is overdue with no project; b is due today in p1 with a note; c is due tomorrow in p1;
        // d has neither a due date nor a project.
        const QList<Task> backlog {
            due(task(u"a"_s, u"Milch kaufen"_s), -2),
            due(inProject(task(u"b"_s, u"Anrufen"_s, u"Termin beim Zahnarzt"_s), u"p1"_s), 0),
            due(inProject(task(u"c"_s, u"Über den Plan reden"_s), u"p1"_s), 1),
            task(u"d"_s, u"Steuer"_s),
        };
        // An empty project column means no project filter, that is nullopt rather than an empty
        // id.
        const BacklogFilter filter { .query = query,
            .projectId = project.isEmpty() ? std::nullopt : std::optional(project),
            .dueOnly = dueOnly };
        QCOMPARE(idsOf(filteredBacklog(backlog, filter, s_now)), expected);
    }

    void openFilter_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<bool>("dueOnly");
        QTest::addColumn<bool>("open");

        // A filter is open only when the trimmed query is empty, no project is set and due-only is
        // off; each of the other rows sets one of these.
        QTest::newRow("empty") << u""_s << false << false << true;
        QTest::newRow("blank query") << u"  "_s << false << false << true;
        QTest::newRow("query") << u"x"_s << false << false << false;
        QTest::newRow("project") << u""_s << true << false << false;
        QTest::newRow("due only") << u""_s << false << true << false;
    }

    void openFilter()
    {
        QFETCH(QString, query);
        QFETCH(bool, withProject);
        QFETCH(bool, dueOnly);
        QFETCH(bool, open);
        const BacklogFilter filter { .query = query,
            .projectId = withProject ? std::optional(u"p"_s) : std::nullopt,
            .dueOnly = dueOnly };
        QCOMPARE(filter.isOpen(), open);
    }

    void dueCountIgnoresFilters()
    {
        // Two overdue and one due today, all in a project that a filter would hide.
        const QList<Task> backlog {
            due(inProject(task(u"a"_s, u"a"_s), u"p"_s), -1),
            due(inProject(task(u"b"_s, u"b"_s), u"p"_s), -30),
            due(inProject(task(u"c"_s, u"c"_s), u"p"_s), 0),
            due(task(u"d"_s, u"d"_s), 1),
            task(u"e"_s, u"e"_s),
        };
        // Only the project is set, and "other" matches no task, so every task is hidden.
        const BacklogFilter hidingAll { .projectId = u"other"_s };
        QVERIFY(filteredBacklog(backlog, hidingAll, s_now).isEmpty());
        // 3 counts a (-1), b (-30) and c (0); d is due tomorrow and e has no due date.
        QCOMPARE(dueAttentionCount(backlog, s_now), 3);
    }

    void groups()
    {
        const QList<Task> tasks {
            flagged(task(u"rest"_s, u"r"_s), false, false),
            flagged(task(u"both"_s, u"b"_s), true, true),
            flagged(task(u"imp1"_s, u"i1"_s), true, false),
            flagged(task(u"imp2"_s, u"i2"_s), true, false),
        };
        // Groups come in the order ImportantUrgent, Important, Rest, and within a group tasks keep
        // their input order.
        const QList<QuadrantGroup> groups = groupedByQuadrant(tasks);
        QCOMPARE(groups.size(), 3); // no urgent-only task, so no urgent group
        QCOMPARE(groups[0].quadrant, Quadrant::ImportantUrgent);
        QCOMPARE(groups[1].quadrant, Quadrant::Important);
        QCOMPARE(idsOf(groups[1].tasks), (QStringList { u"imp1"_s, u"imp2"_s }));
        QCOMPARE(groups[2].quadrant, Quadrant::Rest);
        // An empty task list yields no groups at all, not empty ones.
        QVERIFY(groupedByQuadrant({}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBacklogFilter)
#include "tst_backlog_filter.moc"
