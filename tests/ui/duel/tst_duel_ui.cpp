/*
 * Drives DuelScreen in a real window through UiFixture. Each test stores today's tasks, waits in
 * settle until the task-list provider matches the store, then loads the screen inside a StackView
 * and finds its parts by objectName. Key presses and clicks pick a winner. The checks then cover
 * the result, the focus and close signals, what the store holds afterwards, and that long titles
 * stay inside the window and their cards.
 */
#include "features/duel/duel_controller.h"
#include "ui_fixture.h"

#include <QQuickStyle>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString imports = u"import Tavrel.Duel"_s;
// Pushed onto a StackView, as the app's shell does.
const QString body = u"StackView { anchors.fill: parent; focus: true; Component.onCompleted: push(screen) }\n"
                     u"Component { id: screen; DuelScreen { objectName: \"screen\" } }"_s;

QString textOf(QQuickItem *item)
{
    // A missing item gives an empty string, so a failed lookup shows up as a mismatch in QCOMPARE
    // rather than a crash.
    return item ? item->property("text").toString() : QString();
}

void click(UiFixture &f, QQuickItem *item)
{
    QVERIFY(item);
    // Clicks the centre of the item, mapped into scene coordinates, since the window takes window
    // positions.
    QTest::mouseClick(
        f.window(), Qt::LeftButton, {}, item->mapToScene(item->boundingRect().center()).toPoint());
}

QQuickItem *titleOf(UiFixture &f, const QString &card)
{
    QList<QQuickItem *> found;
    // The title is the first item named cardTitle found under the card; value(0) gives null when
    // there is none.
    UiFixture::collect(f.find(card), u"cardTitle"_s, found);
    return found.value(0);
}

QString titleIn(UiFixture &f, const QString &card)
{
    return textOf(titleOf(f, card));
}

// Today's list as the screens see it has caught up with the store, as it has long done when the
// user opens the duel.
void settle(UiFixture &f)
{
    // Takes the first value that watchToday emits for the clock's current time, then polls until
    // the provider's today list equals it.
    const QList<Task> stored = firstValue(f.tasks().watchToday(f.data.clock().now()));
    QTRY_VERIFY(f.providers.taskLists().todayTasks() == stored);
}

} // namespace

class TestDuelUi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QQuickStyle::setStyle(u"Material"_s); }
    void keysAnswerAndEnterStartsFocus();
    void tapAndCloseWritesNothing();
    void emptyDay();
    void longTitlesStayInsideCardsAndResult_data();
    void longTitlesStayInsideCardsAndResult();
};

void TestDuelUi::keysAnswerAndEnterStartsFocus()
{
    UiFixture f;
    f.todayTask(u"Alpha"_s);
    f.todayTask(u"Beta"_s);
    const QString gamma = f.todayTask(u"Gamma"_s);
    settle(f);
    QVERIFY(f.show(imports, body));
    QQuickItem *screen = f.find(u"screen"_s);
    QSignalSpy focus(screen, SIGNAL(focusRequested()));
    QTRY_VERIFY(UiFixture::shown(f.find(u"duelView"_s)));
    // The StackView passes focus to the pushed screen, so its key handling works without a click.
    QVERIFY(screen->hasActiveFocus());
    // The first two tasks in today's order fill the upper and lower cards.
    QCOMPARE(titleIn(f, u"upperCard"_s), u"Alpha"_s);
    QCOMPARE(titleIn(f, u"lowerCard"_s), u"Beta"_s);

    // Up answers the pair and brings the next task, Gamma, into the lower card.
    QTest::keyClick(f.window(), Qt::Key_Up);
    QCOMPARE(titleIn(f, u"lowerCard"_s), u"Gamma"_s);
    // Key 2 picks the lower card, which ends the duel with Gamma as the winner.
    QTest::keyClick(f.window(), Qt::Key_2);
    QQuickItem *result = f.find(u"resultView"_s);
    QVERIFY(UiFixture::shown(result));
    QCOMPARE(textOf(f.find(u"winnerTitle"_s)), u"Gamma"_s);

    QTest::keyClick(f.window(), Qt::Key_Return);
    QTRY_COMPARE(focus.size(), 1);
    // The reorder is stored by the time the screen asks for focus.
    const QList<Task> day = firstValue(f.tasks().watchToday(f.data.clock().now()));
    // The winner, Gamma, now comes first in today's stored order.
    QCOMPARE(day.first().id, gamma);
}

void TestDuelUi::tapAndCloseWritesNothing()
{
    UiFixture f;
    f.todayTask(u"Alpha"_s);
    f.todayTask(u"Beta"_s);
    settle(f);
    // A snapshot of every stored task, compared at the end to show that closing wrote nothing.
    const QList<Task> before = f.data.tasks();
    QVERIFY(f.show(imports, body));
    QQuickItem *screen = f.find(u"screen"_s);
    QSignalSpy closes(screen, SIGNAL(closeRequested()));
    QSignalSpy focus(screen, SIGNAL(focusRequested()));
    QTRY_VERIFY(UiFixture::shown(f.find(u"lowerCard"_s)));
    click(f, f.find(u"lowerCard"_s));
    QTRY_COMPARE(textOf(f.find(u"winnerTitle"_s)), u"Beta"_s);
    click(f, f.find(u"closeButton"_s));
    // The close button and then Escape each emit closeRequested once; neither asks for focus.
    QCOMPARE(closes.size(), 1);
    QTest::keyClick(f.window(), Qt::Key_Escape);
    QCOMPARE(closes.size(), 2);
    QCOMPARE(focus.size(), 0);
    QCOMPARE(f.data.tasks(), before);
}

void TestDuelUi::emptyDay()
{
    UiFixture f;
    // The only task is created with the third argument true, and the screen must then show its
    // empty state instead of a duel.
    f.todayTask(u"Done"_s, {}, true);
    settle(f);
    QVERIFY(f.show(imports, body));
    QTRY_VERIFY(UiFixture::shown(f.find(u"emptyState"_s)));
    QVERIFY(!UiFixture::shown(f.find(u"duelView"_s)));
    QVERIFY(!UiFixture::shown(f.find(u"resultView"_s)));
}

void TestDuelUi::longTitlesStayInsideCardsAndResult_data()
{
    QTest::addColumn<QString>("title");
    // A 36-character word plus space, repeated 14 times (504 characters) and cut to 500, gives a
    // title that can wrap only at spaces.
    QTest::newRow("long words") << u"Donaudampfschifffahrtskapitänsmütze "_s.repeated(14).first(500);
    // 500 letters with no break point, so wrapping must break inside the word.
    QTest::newRow("one unbroken word") << QString(500, u'W');
}

void TestDuelUi::longTitlesStayInsideCardsAndResult()
{
    QFETCH(QString, title);
    UiFixture f;
    f.todayTask(title);
    f.todayTask(title);
    settle(f);
    QVERIFY(f.show(imports, body));
    QTRY_VERIFY(UiFixture::shown(f.find(u"duelView"_s)));
    // Polled, because the lower card's title may be set after the view first shows.
    QTRY_COMPARE(titleIn(f, u"lowerCard"_s), title);
    QQuickItem *content = f.window()->contentItem();
    // Each card must fit in the window's content, and each title must fit in its card.
    for (const QString &card : { u"upperCard"_s, u"lowerCard"_s }) {
        QVERIFY2(UiFixture::fitsInside(f.find(card), content), qPrintable(card));
        QVERIFY2(UiFixture::fitsInside(titleOf(f, card), f.find(card)), qPrintable(card));
    }

    click(f, f.find(u"upperCard"_s));
    QTRY_VERIFY(UiFixture::shown(f.find(u"resultView"_s)));
    // After a pick, the winner's title and both buttons must still fit in the window.
    QVERIFY(UiFixture::fitsInside(f.find(u"winnerTitle"_s), content));
    QVERIFY(UiFixture::fitsInside(f.find(u"focusButton"_s), content));
    QVERIFY(UiFixture::fitsInside(f.find(u"closeButton"_s), content));
}

QTEST_MAIN(TestDuelUi)
#include "tst_duel_ui.moc"
