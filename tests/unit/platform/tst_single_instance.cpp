/*
 * Checks SingleInstance. The first claim on a data folder succeeds. A later claim on the same
 * folder fails and delivers its links to the first instance's activated signal, one emission per
 * start. Different folders get different server names, so both can claim. A stale socket file with
 * no listener does not block a new claim.
 */
#include "platform/single_instance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// One app per data folder: later starts hand their links to the first.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aLaterStartHandsItsLinksToTheFirst();
    void anotherFolderRunsBesideIt();
    void aSocketLeftByACrashIsTakenOver();
};

void TestSingleInstance::aLaterStartHandsItsLinksToTheFirst()
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    QVERIFY(first.claim({}));
    QSignalSpy activated(&first, &SingleInstance::activated);
    const QUrl link(u"tavrel://auth-callback?code=c0de"_s);

    // The trailing slash names the same folder, so it must map to the same server and lose the
    // claim.
    SingleInstance second(folder.path() + u"/"_s);
    QVERIFY(!second.claim({ link }));
    QVERIFY(activated.wait());
    SingleInstance third(folder.path());
    // A start with no links still reaches the first instance, which then reports an empty URL, as
    // the last compare checks.
    QVERIFY(!third.claim({}));
    QTRY_COMPARE(activated.count(), 2);

    QCOMPARE(activated.at(0).first().toUrl(), link);
    QCOMPARE(activated.at(1).first().toUrl(), QUrl());
}

void TestSingleInstance::anotherFolderRunsBesideIt()
{
    QTemporaryDir one;
    QTemporaryDir other;
    SingleInstance first(one.path());
    SingleInstance second(other.path());

    QVERIFY(first.claim({}));
    QVERIFY(second.claim({}));
    QVERIFY(first.serverName() != second.serverName());
}

void TestSingleInstance::aSocketLeftByACrashIsTakenOver()
{
    QTemporaryDir folder;
    // The name is taken from a throwaway instance that never claims, so nothing is listening under
    // it yet.
    const QString name = SingleInstance(folder.path()).serverName();
    // The socket's file left behind with nobody listening, as a killed instance leaves it.
    QFile stale(QDir(QDir::tempPath()).filePath(name));
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.close();

    SingleInstance next(folder.path());
    QVERIFY(next.claim({}));
    SingleInstance later(folder.path());
    // After the takeover the new instance is really listening, because a further claim fails.
    QVERIFY(!later.claim({}));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
