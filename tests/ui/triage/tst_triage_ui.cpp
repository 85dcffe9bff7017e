/*
 * Screen tests for triage, where backlog tasks are given a priority level or sorted within one
 * level: each test seeds backlog tasks in a UiFixture, loads TriageScreen on a StackView as the
 * app's shell does, and moves from the start page into the runner page by clicks and keys. Checks
 * read texts inside the runner item and the saved priority or position of tasks. Clicks wait until
 * the stack is no longer busy so they land on the page's final place.
 */
#include "features/triage/triage_controller.h"
#include "ui_fixture.h"

#include <QQuickStyle>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString imports = u"import Tavrel.Triage"_s;
// Pushed onto a StackView, as the app's shell does.
const QString body = u"StackView { anchors.fill: parent; focus: true; Component.onCompleted: push(screen) }\n"
                     u"Component { id: screen; TriageScreen { objectName: \"screen\" } }"_s;

// Searches only the visual subtree of `root`, so a name that other stack pages also use still
// finds the runner's own item; null when nothing matches.
QQuickItem *inside(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> found;
    if (root)
        UiFixture::collect(root, objectName, found);
    return found.value(0);
}

// Clicks the centre of the item in scene coordinates.
void click(UiFixture &f, QQuickItem *item)
{
    QVERIFY(item);
    QTest::mouseClick(
        f.window(), Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}

// Empty text for a missing item, so a comparison fails instead of dereferencing null.
QString textOf(QQuickItem *item)
{
    return item ? item->property("text").toString() : QString();
}

} // namespace

class TestTriageUi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }
    void assigningByKeysAndBackToTheStart();
    void fineSortThroughTheSheet();
    void emptyBacklogAndDimmedFineSort();
    void longTitleLeavesTheAnswersInView_data();
    void longTitleLeavesTheAnswersInView();
};

void TestTriageUi::assigningByKeysAndBackToTheStart()
{
    // The runner shows First before Second; key B gives First level 2 and advances the counter to
    // 1 / 2.
    UiFixture f;
    const QString second = f.backlogTask(u"Second"_s);
    const QString first = f.backlogTask(u"First"_s);
    QVERIFY(f.show(imports, body));
    QQuickItem *screen = f.find(u"screen"_s);
    QSignalSpy closes(screen, SIGNAL(closeRequested()));
    QQuickItem *assign = f.find(u"assignCard"_s);
    QTRY_VERIFY(UiFixture::shown(assign));
    QTRY_VERIFY(f.find(u"triageStartPage"_s)->hasActiveFocus());

    click(f, assign);
    QQuickItem *runner = nullptr;
    QTRY_VERIFY((runner = f.find(u"triageRunner"_s)) && runner->hasActiveFocus());
    // Taps land where the page stands once the push transition is over.
    QTRY_VERIFY(!f.find(u"screen"_s)->property("stack").value<QQuickItem *>()->property("busy").toBool());
    QCOMPARE(textOf(inside(runner, u"runnerTitle"_s)), u"Assign priority"_s);
    QCOMPARE(textOf(inside(runner, u"counter"_s)), u"0 / 2"_s);
    QCOMPARE(textOf(inside(runner, u"cardTitle"_s)), u"First"_s);

    QTest::keyClick(f.window(), Qt::Key_B);
    QCOMPARE(textOf(inside(runner, u"counter"_s)), u"1 / 2"_s);
    QCOMPARE(textOf(inside(runner, u"cardTitle"_s)), u"Second"_s);
    QTRY_COMPARE(f.data.task(first)->priorityLevel, std::optional(2));

    // Backspace steps back to the first card; Skip passes it without a change, and choice D gives
    // Second level 4, finishing the run at 2 / 2.
    QTest::keyClick(f.window(), Qt::Key_Backspace);
    QCOMPARE(textOf(inside(runner, u"counter"_s)), u"0 / 2"_s);
    click(f, inside(runner, u"skipAction"_s));
    QCOMPARE(textOf(inside(runner, u"counter"_s)), u"1 / 2"_s);
    click(f, inside(runner, u"choice-D"_s));
    QCOMPARE(textOf(inside(runner, u"counter"_s)), u"2 / 2"_s);
    QTRY_COMPARE(f.data.task(second)->priorityLevel, std::optional(4));
    QQuickItem *finished = inside(runner, u"finishedView"_s);
    QVERIFY(UiFixture::shown(finished));
    QVERIFY(!UiFixture::shown(inside(runner, u"counter"_s)));
    QCOMPARE(textOf(inside(runner, u"finishedMessage"_s)), u"2 tasks sorted."_s);
    // Once finished, the run takes no more answer keys.
    QTest::keyClick(f.window(), Qt::Key_A); // ignored once finished
    QVERIFY(UiFixture::shown(finished));

    // Finishing pops the runner, leaving the start page alone on the stack with focus, where
    // Escape asks the screen to close.
    click(f, inside(runner, u"finishButton"_s));
    auto *stack = screen->property("stack").value<QQuickItem *>();
    QTRY_COMPARE(stack->property("depth").toInt(), 1);
    QTRY_VERIFY(f.find(u"triageStartPage"_s)->hasActiveFocus());
    QTest::keyClick(f.window(), Qt::Key_Escape);
    QCOMPARE(closes.size(), 1);
}

void TestTriageUi::fineSortThroughTheSheet()
{
    // Tasks at levels 2 and 4 are seeded, so fine sort is enabled and the level sheet offers rows
    // B and D.
    UiFixture f;
    const QString high = f.backlogTask(u"Level B"_s);
    f.run(f.tasks().setPriorityLevel(high, 2));
    const QString other = f.backlogTask(u"Level D"_s);
    f.run(f.tasks().setPriorityLevel(other, 4));
    QVERIFY(f.show(imports, body));
    QQuickItem *fine = f.find(u"fineSortCard"_s);
    QTRY_VERIFY(UiFixture::shown(fine) && fine->isEnabled());

    click(f, fine);
    QQuickItem *rowB = nullptr;
    QTRY_VERIFY(
        (rowB = f.find(u"level-B"_s)) && UiFixture::shown(rowB) && UiFixture::shown(f.find(u"level-D"_s)));
    // The sheet has to be fully open before its row is clicked.
    QTRY_COMPARE(f.find<QObject>(u"levelSheet"_s)->property("position").toReal(), 1.0);
    click(f, rowB);

    QQuickItem *runner = nullptr;
    QTRY_VERIFY((runner = f.find(u"triageRunner"_s)) && runner->hasActiveFocus());
    // Taps land where the page stands once the push transition is over.
    QTRY_VERIFY(!f.find(u"screen"_s)->property("stack").value<QQuickItem *>()->property("busy").toBool());
    QCOMPARE(textOf(inside(runner, u"runnerTitle"_s)), u"Fine-sort · B"_s);
    QCOMPARE(textOf(inside(runner, u"question"_s)), u"How high within B?"_s);
    // Fine sort has no "none" answer, and letter keys are not among its answers, so A leaves the
    // counter at 0 / 1.
    QVERIFY(!inside(runner, u"noneAction"_s)->isVisible());
    QTest::keyClick(f.window(), Qt::Key_A); // not a fine-sort key
    QCOMPARE(textOf(inside(runner, u"counter"_s)), u"0 / 1"_s);
    // Key 2 places the only B task, setting its backlog position to the value checked.
    QTest::keyClick(f.window(), Qt::Key_2);
    QTRY_COMPARE(f.data.task(high)->backlogPosition, std::optional(1'000'000.0));
    QVERIFY(UiFixture::shown(inside(runner, u"finishedView"_s)));
    QCOMPARE(textOf(inside(runner, u"finishedMessage"_s)), u"1 tasks sorted."_s);
}

void TestTriageUi::emptyBacklogAndDimmedFineSort()
{
    {
        UiFixture f;
        QVERIFY(f.show(imports, body));
        QTRY_VERIFY(UiFixture::shown(f.find(u"emptyState"_s)));
        QVERIFY(!UiFixture::shown(f.find(u"assignCard"_s)));
    }
    UiFixture f;
    // A task with no level leaves nothing to fine-sort, so the card is dimmed to half opacity and
    // disabled.
    f.backlogTask(u"No level"_s);
    QVERIFY(f.show(imports, body));
    QQuickItem *fine = f.find(u"fineSortCard"_s);
    QTRY_VERIFY(UiFixture::shown(fine));
    QCOMPARE(fine->opacity(), 0.5);
    QVERIFY(!fine->isEnabled());
    click(f, fine);
    // The short wait gives a sheet that wrongly opened time to show before the checks.
    QTest::qWait(50);
    QVERIFY(!f.find<QObject>(u"levelSheet"_s)->property("visible").toBool());
    QVERIFY(!f.find(u"triageRunner"_s));
}

void TestTriageUi::longTitleLeavesTheAnswersInView_data()
{
    // Both titles are exactly 500 characters, one with spaces to break at and one without.
    QTest::addColumn<QString>("title");
    QTest::newRow("long words") << u"Donaudampfschifffahrtskapitänsmütze "_s.repeated(14).first(500);
    QTest::newRow("one unbroken word") << QString(500, u'W');
}

void TestTriageUi::longTitleLeavesTheAnswersInView()
{
    QFETCH(QString, title);
    UiFixture f;
    // The task also carries a note, which takes more room on the card.
    f.backlogTask(title, { .note = u"A note"_s });
    QVERIFY(f.show(imports, body));
    QQuickItem *assign = f.find(u"assignCard"_s);
    QTRY_VERIFY(UiFixture::shown(assign));
    click(f, assign);
    QQuickItem *runner = nullptr;
    QTRY_VERIFY((runner = f.find(u"triageRunner"_s)) && runner->hasActiveFocus());
    QTRY_VERIFY(!f.find(u"screen"_s)->property("stack").value<QQuickItem *>()->property("busy").toBool());
    QCOMPARE(textOf(inside(runner, u"cardTitle"_s)), title);
    // Every answer control, not just the title, must stay within the runner page.
    for (const QString &name :
        { u"cardTitle"_s, u"question"_s, u"choice-A"_s, u"choice-D"_s, u"backAction"_s, u"skipAction"_s }) {
        QVERIFY2(UiFixture::fitsInside(inside(runner, name), runner), qPrintable(name));
    }
}

QTEST_MAIN(TestTriageUi)
#include "tst_triage_ui.moc"
