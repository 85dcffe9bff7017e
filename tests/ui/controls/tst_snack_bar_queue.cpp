#include "features/shared/snack_bar_queue.h"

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
};

QTEST_APPLESS_MAIN(TestSnackBarQueue)
#include "tst_snack_bar_queue.moc"
