/*
 * Table-driven check of redirectAllowListAdmits, which decides whether a redirect target URL falls
 * under any entry of an allow-list. The data function pairs one list with one target and the
 * expected answer, and the test function parses the target with QUrl and compares. Rows cover
 * matching by scheme, host, port and path, user info and dot-segment tricks, and entries that are
 * blank, padded or have no host.
 */
#include "auth/redirect_allow_list.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Where the operator's allow-list lets redirect_to lead.
class TestRedirectAllowList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An entry with a path admits that path and anything below it, with the default port and host
    // case normalized. "/callbacks" fails because the path must match whole segments, not just
    // characters.
    void admitsOnlyTheListedPlaces_data()
    {
        QTest::addColumn<QStringList>("allowList");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("admitted");
        const QStringList app { u"https://app.example/callback"_s };
        QTest::newRow("the entry itself") << app << u"https://app.example/callback"_s << true;
        QTest::newRow("below it, with a query")
            << app << u"https://app.example/callback/done?x=1#top"_s << true;
        QTest::newRow("default port written out") << app << u"https://app.example:443/callback"_s << true;
        QTest::newRow("host in capitals") << app << u"https://APP.example/callback"_s << true;
        QTest::newRow("longer host") << app << u"https://app.example.evil.net/callback"_s << false;
        // Both user-info rows are refused. In the first, the host after "@" is evil.net. In the
        // second, the host is the listed one, so any user info in the target is refused.
        QTest::newRow("entry as user name") << app << u"https://app.example@evil.net/callback"_s << false;
        QTest::newRow("user name before the host")
            << app << u"https://evil.net@app.example/callback"_s << false;
        QTest::newRow("longer last segment") << app << u"https://app.example/callbacks"_s << false;
        // "/callback/../admin" would resolve to "/admin". The percent-encoded "%2e%2e" form is
        // refused too, so dot segments never get past the path prefix check.
        QTest::newRow("climbing out") << app << u"https://app.example/callback/../admin"_s << false;
        QTest::newRow("climbing out, encoded")
            << app << u"https://app.example/callback/%2e%2e/admin"_s << false;
        QTest::newRow("other path") << app << u"https://app.example/admin"_s << false;
        QTest::newRow("other scheme") << app << u"http://app.example/callback"_s << false;
        QTest::newRow("other port") << app << u"https://app.example:8443/callback"_s << false;
        // A relative target has no scheme or host, so it matches no entry.
        QTest::newRow("relative") << app << u"/callback"_s << false;

        // An entry of scheme and host alone admits every path on that exact host and port.
        const QStringList origin { u"https://app.example"_s };
        QTest::newRow("origin entry, any path") << origin << u"https://app.example/anything"_s << true;
        QTest::newRow("origin entry, longer host") << origin << u"https://app.example.evil.net/"_s << false;
        QTest::newRow("trailing slash entry")
            << QStringList { u"https://app.example/cb/"_s } << u"https://app.example/cb/x"_s << true;
        QTest::newRow("app scheme") << QStringList { u"tavrel://auth"_s } << u"tavrel://auth/done"_s << true;
        QTest::newRow("app scheme, other host")
            << QStringList { u"tavrel://auth"_s } << u"tavrel://evil/done"_s << false;
        QTest::newRow("entry with spaces around") << QStringList { u"  https://app.example/callback "_s }
                                                  << u"https://app.example/callback"_s << true;
        // Entries are trimmed first. One that is empty, blank or has no host admits nothing, and
        // the last row shows that such an entry is skipped rather than ending the search.
        QTest::newRow("blank entry") << QStringList { u" "_s } << u"https://evil.net/"_s << false;
        QTest::newRow("empty entry") << QStringList { QString() } << u"https://evil.net/"_s << false;
        QTest::newRow("entry without a host")
            << QStringList { u"https:"_s } << u"https://evil.net/"_s << false;
        QTest::newRow("second entry matches")
            << QStringList { u" "_s, u"https://other.example"_s } << u"https://other.example/x"_s << true;
    }
    void admitsOnlyTheListedPlaces()
    {
        QFETCH(QStringList, allowList);
        QFETCH(QString, target);
        QFETCH(bool, admitted);
        QCOMPARE(redirectAllowListAdmits(allowList, QUrl(target)), admitted);
    }
};

QTEST_GUILESS_MAIN(TestRedirectAllowList)
#include "tst_redirect_allow_list.moc"
