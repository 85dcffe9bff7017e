/*
 * Checks that pinLocalTimeZone sets TZ to the system zone file only when TZ is unset, and leaves
 * any set value as it was, empty included. It also checks that pinning does not shift local time.
 * Each row sets TZ, reloads it into the C library, records two offsets, pins, and then compares TZ
 * and the offsets.
 */
#include "platform/local_time_zone.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>
#include <ctime>
#include <optional>

// QFETCH needs std::optional<QByteArray> registered as a metatype so that it can carry the unset
// row.
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// Offsets of a winter and a summer instant, as local time sees them now.
QList<int> localOffsets()
{
    return { QDateTime::fromSecsSinceEpoch(1'800'000'000).offsetFromUtc(),
        QDateTime::fromSecsSinceEpoch(1'815'000'000).offsetFromUtc() };
}

} // namespace

class TstLocalTimeZone : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesTheSystemZoneOnlyWhenNoneIsSet_data();
    void namesTheSystemZoneOnlyWhenNoneIsSet();
};

void TstLocalTimeZone::namesTheSystemZoneOnlyWhenNoneIsSet_data()
{
    QTest::addColumn<std::optional<QByteArray>>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("unset") << std::optional<QByteArray>() << QByteArray(":/etc/localtime");
    QTest::newRow("a named zone") << std::optional<QByteArray>("America/New_York")
                                  << QByteArray("America/New_York");
    // Empty means UTC to the C library: the user's choice stays.
    QTest::newRow("empty") << std::optional<QByteArray>("") << QByteArray("");
}

void TstLocalTimeZone::namesTheSystemZoneOnlyWhenNoneIsSet()
{
    QFETCH(std::optional<QByteArray>, before);
    QFETCH(QByteArray, after);
    // The unset row expects the zone file's path, so it cannot run on a machine where that file is
    // missing.
    if (!before && !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        QSKIP("this machine has no system time zone file");
    if (before)
        qputenv("TZ", *before);
    else
        qunsetenv("TZ");
    // Makes the C library reread TZ now; without it, the offsets recorded next could still reflect
    // the previous row's zone.
    tzset();
    const QList<int> offsets = localOffsets();

    pinLocalTimeZone();

    QCOMPARE(qgetenv("TZ"), after);
    // Equal offsets before and after pinning show that pinning named the zone that was already in
    // use.
    QCOMPARE(localOffsets(), offsets);
}

QTEST_GUILESS_MAIN(TstLocalTimeZone)
#include "tst_local_time_zone.moc"
