#include "features/shared/snack_bar_queue.h"

#include <QJSEngine>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSnackBarQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsOneAtATimeInOrder()
    {
        SnackBarQueue queue;
        QSignalSpy current(&queue, &SnackBarQueue::currentChanged);

        queue.show(u"first"_s, 1000);
        queue.show(u"second"_s, 2000);
        queue.show(u"third"_s);

        QCOMPARE(queue.current(), u"first"_s);
        QCOMPARE(queue.currentDuration(), 1000);
        QCOMPARE(queue.waiting(), 2);
        QCOMPARE(current.count(), 1);

        queue.dismiss();
        QCOMPARE(queue.current(), u"second"_s);
        QCOMPARE(queue.currentDuration(), 2000);
        queue.dismiss();
        QCOMPARE(queue.current(), u"third"_s);
        QCOMPARE(queue.currentDuration(), int(SnackBarQueue::s_defaultDuration));
        queue.dismiss();
        QVERIFY(!queue.showing());
        QCOMPARE(queue.waiting(), 0);
        QCOMPARE(current.count(), 4);
    }

    // The host restarts its timer on every change, so the same text twice must still be two changes.
    void sameTextTwiceIsTwoMessages()
    {
        SnackBarQueue queue;
        QSignalSpy current(&queue, &SnackBarQueue::currentChanged);
        queue.show(u"saved"_s);
        queue.show(u"saved"_s);
        queue.dismiss();
        QCOMPARE(queue.current(), u"saved"_s);
        QCOMPARE(current.count(), 2);
    }

    void blankTextsAndStrayDismissesAreIgnored()
    {
        SnackBarQueue queue;
        QSignalSpy current(&queue, &SnackBarQueue::currentChanged);
        queue.show(u"   "_s);
        queue.show(QString());
        queue.dismiss();
        QVERIFY(!queue.showing());
        QCOMPARE(current.count(), 0);

        queue.show(u"x"_s, -5);
        QCOMPARE(queue.currentDuration(), int(SnackBarQueue::s_defaultDuration));
    }

    void clearDropsEverything()
    {
        SnackBarQueue queue;
        queue.show(u"a"_s);
        queue.show(u"b"_s);
        queue.clear();
        QVERIFY(!queue.showing());
        QCOMPARE(queue.waiting(), 0);
        queue.show(u"c"_s);
        QCOMPARE(queue.current(), u"c"_s);
    }

    // The button runs its own message's function once, and the message ends with it.
    void actionRunsOnceAndEndsItsMessage()
    {
        QJSEngine engine;
        engine.evaluate(u"var runs = []"_s);
        SnackBarQueue queue;
        queue.showWithAction(
            u"Saved"_s, u"Show"_s, engine.evaluate(u"(function() { runs.push('first') })"_s));
        queue.show(u"plain"_s);
        QCOMPARE(queue.actionLabel(), u"Show"_s);

        queue.triggerAction();
        QCOMPARE(engine.evaluate(u"runs.join()"_s).toString(), u"first"_s);
        QCOMPARE(queue.current(), u"plain"_s);
        QCOMPARE(queue.actionLabel(), QString());
        queue.triggerAction(); // a message without action only ends
        QVERIFY(!queue.showing());
        QCOMPARE(engine.evaluate(u"runs.join()"_s).toString(), u"first"_s);
    }

    void sameTagReplacesShownAndWaiting_data()
    {
        QTest::addColumn<bool>("tagShowing");
        QTest::addColumn<QStringList>("shownInTurn");
        // The tagged message is the one showing: the newer one takes its place at once.
        QTest::newRow("showing") << true << QStringList { u"b saved"_s, u"other"_s };
        // It waits behind another: the newer one keeps the place in the queue, not both.
        QTest::newRow("waiting") << false << QStringList { u"other"_s, u"b saved"_s };
    }

    void sameTagReplacesShownAndWaiting()
    {
        QFETCH(bool, tagShowing);
        QFETCH(QStringList, shownInTurn);
        QJSEngine engine;
        const QJSValue none = engine.evaluate(u"(function() {})"_s);
        SnackBarQueue queue;
        QSignalSpy current(&queue, &SnackBarQueue::currentChanged);
        if (!tagShowing)
            queue.show(u"other"_s);
        queue.showWithAction(u"a saved"_s, u"Show"_s, none, 4000, u"capture"_s);
        if (tagShowing)
            queue.show(u"other"_s);
        queue.showWithAction(u"b saved"_s, u"Show"_s, none, 4000, u"capture"_s);

        QStringList shown;
        while (queue.showing()) {
            shown.append(queue.current());
            queue.dismiss();
        }
        QCOMPARE(shown, shownInTurn);
        // Each replacement is a change, so the host starts the new message's time afresh.
        QCOMPARE(current.count(), tagShowing ? 4 : 3);
    }
};

QTEST_GUILESS_MAIN(TestSnackBarQueue)
#include "tst_snack_bar_queue.moc"
