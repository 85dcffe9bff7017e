/*
 * Exercises DuelController, which takes up to five open tasks, in priority order, from the highest
 * quadrant that today has open tasks in, and asks pairwise which matters more until one winner
 * remains. The current holder is shown as the upper card and each remaining candidate in turn as
 * the lower one; picking the lower card replaces the holder, so n candidates need n - 1 answers.
 * Candidates are taken once, when providers are set; answering writes nothing, and only starting
 * focus moves the winner to the top of the day, with busy and focusReady marking that write. The
 * open helper first waits for today's list to match the store, so the candidates include every
 * task created before it.
 */
#include "features/duel/duel_controller.h"
#include "today_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList candidateTitles(const DuelController &duel)
{
    return titlesOf(duel.candidates());
}

// Reads the stored today list once, in its day order, through the repository's watch.
QList<Task> todayInOrder(TodayFixture &f)
{
    return firstValue(f.tasks().watchToday(f.data.clock().now()));
}

// Opens the duel the way the screen does, once today's list has caught up with the store (as it has
// long done when the user opens the duel), and waits for its candidates.
void open(DuelController &duel, TodayFixture &f)
{
    const QList<Task> stored = todayInOrder(f);
    QTRY_VERIFY(f.providers.taskLists().todayTasks() == stored);
    duel.setProviders(&f.providers);
    // Loading ends once the candidates are taken; the view is then Duel, Result or Empty.
    QTRY_VERIFY(duel.view() != DuelController::View::Loading);
}

// Answers with the upper card until the result shows; yields the number of questions asked.
int answerAll(DuelController &duel)
{
    int questions = 0;
    // The cap of 10 ends the loop if the view never leaves Duel, so a stuck controller fails the
    // count instead of hanging.
    while (duel.view() == DuelController::View::Duel && questions < 10) {
        duel.pickUpper();
        ++questions;
    }
    return questions;
}

// Start of the day that lies the given number of days after the clock's date.
QDateTime inDays(TodayFixture &f, int days)
{
    return f.data.clock().now().date().addDays(days).startOfDay();
}

} // namespace

class TestDuelController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyTheTopQuadrantTakesPart()
    {
        TodayFixture f;
        f.todayTask(u"urgent"_s, { .urgent = true });
        f.todayTask(u"both 1"_s, { .important = true, .urgent = true });
        f.todayTask(u"both 2"_s, { .dueDate = inDays(f, 3), .important = true, .urgent = true });
        f.todayTask(u"both but done"_s, { .important = true, .urgent = true }, true);
        DuelController duel;
        open(duel, f);
        // Only the open both-flag tasks take part; both 2 has a due date, so it ranks first and is
        // the upper card.
        QCOMPARE(candidateTitles(duel), (QStringList { u"both 2"_s, u"both 1"_s }));
        QCOMPARE(duel.view(), DuelController::View::Duel);
        QCOMPARE(duel.upper().value(u"title"_s).toString(), u"both 2"_s);
        QCOMPARE(duel.lower().value(u"title"_s).toString(), u"both 1"_s);
        duel.pickLower();
        // Two candidates need one answer; the lower card wins and becomes the only card shown.
        QCOMPARE(duel.view(), DuelController::View::Result);
        QCOMPARE(duel.upper().value(u"title"_s).toString(), u"both 1"_s);
        QVERIFY(duel.lower().isEmpty());
    }

    void atMostFiveOfSeven()
    {
        TodayFixture f;
        // Later in the day means due sooner, so the priority order is the reverse of the day's.
        for (int i = 1; i <= 7; ++i)
            f.todayTask(u"t%1"_s.arg(i), { .dueDate = inDays(f, 10 - i), .important = true });
        DuelController duel;
        open(duel, f);
        // t7 is due in 3 days and t1 in 9; the five soonest are taken, leaving out t1 and t2.
        QCOMPARE(candidateTitles(duel), (QStringList { u"t7"_s, u"t6"_s, u"t5"_s, u"t4"_s, u"t3"_s }));
        // Five candidates need four answers.
        QCOMPARE(answerAll(duel), 4);
        QCOMPARE(duel.view(), DuelController::View::Result);
    }

    void winnerIsTheLastOneStanding_data()
    {
        QTest::addColumn<QString>("answers"); // u: upper, l: lower
        QTest::addColumn<QString>("winner");
        QTest::newRow("first holds") << u"uuu"_s << u"a"_s;
        QTest::newRow("last challenger") << u"uul"_s << u"d"_s;
        QTest::newRow("second, then kept") << u"luu"_s << u"b"_s;
        QTest::newRow("each replaced") << u"lll"_s << u"d"_s;
        QTest::newRow("third kept") << u"ulu"_s << u"c"_s;
    }

    void winnerIsTheLastOneStanding()
    {
        QFETCH(QString, answers);
        QFETCH(QString, winner);
        TodayFixture f;
        for (const QString &title : { u"a"_s, u"b"_s, u"c"_s, u"d"_s })
            f.todayTask(title);
        DuelController duel;
        open(duel, f);
        QCOMPARE(candidateTitles(duel), (QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s }));
        for (QChar answer : answers) {
            QCOMPARE(duel.view(), DuelController::View::Duel);
            // For example, ulu: a beats b, c beats a, then c beats d, so c wins.
            answer == u'u' ? duel.pickUpper() : duel.pickLower();
        }
        QCOMPARE(duel.view(), DuelController::View::Result);
        QCOMPARE(duel.upper().value(u"title"_s).toString(), winner);
        duel.pickLower(); // nothing left to compare
        // After the result, an answer changes nothing.
        QCOMPARE(duel.upper().value(u"title"_s).toString(), winner);
    }

    void singleOpenTaskShowsTheResultAtOnce()
    {
        TodayFixture f;
        f.todayTask(u"done"_s, {}, true);
        f.todayTask(u"only"_s);
        DuelController duel;
        open(duel, f);
        // The done task is left out, so one open task means no question at all.
        QCOMPARE(duel.view(), DuelController::View::Result);
        QCOMPARE(duel.upper().value(u"title"_s).toString(), u"only"_s);
    }

    void noOpenTaskIsEmpty()
    {
        TodayFixture f;
        f.todayTask(u"done"_s, {}, true);
        DuelController duel;
        open(duel, f);
        QCOMPARE(duel.view(), DuelController::View::Empty);
        // With no winner, Return is not consumed.
        QVERIFY(!duel.handleKey(Qt::Key_Return));
    }

    void candidatesAreTakenOnce()
    {
        TodayFixture f;
        f.todayTask(u"a"_s);
        const QString b = f.todayTask(u"b"_s);
        DuelController duel;
        open(duel, f);
        QSignalSpy changes(&duel, &DuelController::stateChanged);
        // A both-flag task added after opening and b being completed change neither the candidates
        // nor the state; the list size of 3 shows both changes reached the today list first.
        f.todayTask(u"both"_s, { .important = true, .urgent = true });
        f.run(f.tasks().setDone(b, true));
        QTRY_COMPARE(f.providers.taskLists().todayTasks()->size(), 3);
        QCOMPARE(candidateTitles(duel), (QStringList { u"a"_s, u"b"_s }));
        QCOMPARE(changes.size(), 0);
    }

    void startInFocusPutsTheWinnerFirst()
    {
        TodayFixture f;
        const QString done = f.todayTask(u"done first"_s, {}, true);
        f.todayTask(u"a"_s);
        const QString b = f.todayTask(u"b"_s);
        DuelController duel;
        open(duel, f);
        // Candidates are a and b; picking the lower card makes b the winner.
        duel.pickLower();
        QCOMPARE(duel.upper().value(u"taskId"_s).toString(), b);
        QSignalSpy ready(&duel, &DuelController::focusReady);
        // Return starts focus once the result shows.
        QVERIFY(duel.handleKey(Qt::Key_Return));
        QVERIFY(duel.busy());
        QVERIFY(ready.wait());
        QVERIFY(!duel.busy());
        // Before every task of the day, the done one included.
        QCOMPARE(*f.data.task(b)->dayPosition, *f.data.task(done)->dayPosition - 1);
        QCOMPARE(todayInOrder(f).first().id, b);
    }

    void startInFocusWhenAlreadyFirst()
    {
        TodayFixture f;
        const QString first = f.todayTask(u"first"_s, { .important = true });
        f.todayTask(u"second"_s);
        DuelController duel;
        open(duel, f);
        QCOMPARE(duel.view(), DuelController::View::Result); // only one important task
        QSignalSpy ready(&duel, &DuelController::focusReady);
        // startFocus still signals focusReady when the winner is already first.
        duel.startFocus();
        QVERIFY(ready.wait());
        QCOMPARE(todayInOrder(f).first().id, first);
    }

    void answeringWritesNothing()
    {
        TodayFixture f;
        f.todayTask(u"a"_s);
        f.todayTask(u"b"_s);
        f.todayTask(u"c"_s);
        // Snapshot of every stored task before the duel opens; it must be unchanged after all
        // answers.
        const QList<Task> before = f.data.tasks();
        DuelController duel;
        open(duel, f);
        f.data.clock().advanceMs(60'000);
        QCOMPARE(answerAll(duel), 2);
        QCOMPARE(duel.view(), DuelController::View::Result);
        QCOMPARE(f.data.tasks(), before);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<QString>("winner");
        // With two candidates, one answer ends the duel: Up and 1 keep a, Down and 2 take b.
        QTest::newRow("up keeps the upper") << int(Qt::Key_Up) << true << u"a"_s;
        QTest::newRow("1 keeps the upper") << int(Qt::Key_1) << true << u"a"_s;
        QTest::newRow("down takes the lower") << int(Qt::Key_Down) << true << u"b"_s;
        QTest::newRow("2 takes the lower") << int(Qt::Key_2) << true << u"b"_s;
        QTest::newRow("enter is not an answer") << int(Qt::Key_Return) << false << QString();
        QTest::newRow("escape is the screen's") << int(Qt::Key_Escape) << false << QString();
        QTest::newRow("3 is ignored") << int(Qt::Key_3) << false << QString();
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, consumed);
        QFETCH(QString, winner);
        TodayFixture f;
        f.todayTask(u"a"_s);
        f.todayTask(u"b"_s);
        DuelController duel;
        open(duel, f);
        QCOMPARE(duel.handleKey(key), consumed);
        // A key that is not consumed leaves the duel open.
        QCOMPARE(duel.view(), winner.isEmpty() ? DuelController::View::Duel : DuelController::View::Result);
        if (!winner.isEmpty()) {
            QCOMPARE(duel.upper().value(u"title"_s).toString(), winner);
            // Once the result shows, Up is no longer an answer and is not consumed.
            QVERIFY(!duel.handleKey(Qt::Key_Up)); // no question left
        }
    }
};

QTEST_GUILESS_MAIN(TestDuelController)
#include "tst_duel_controller.moc"
