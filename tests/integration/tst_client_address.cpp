/*
 * Checks which address the per-client limits charge a request to. Each row gives a list of trusted
 * proxies, the socket peer, an X-Forwarded-For value and the client expected from them. The rows
 * show that the header counts only when the peer is a trusted proxy. Its entries are then read
 * from the right, passing over trusted proxies, and the first one not trusted is the client.
 */
#include "http/client_address.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Whom the per-client limits count a request against, behind proxies or not.
class TestClientAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty trusted string turns into an empty list at the split in resolve, so no peer is
    // treated as a proxy.
    void resolve_data()
    {
        QTest::addColumn<QString>("trusted");
        QTest::addColumn<QString>("peer");
        QTest::addColumn<QByteArray>("forwardedFor");
        QTest::addColumn<QString>("client");
        // A single address and a CIDR subnet, so the rows test both exact matches and prefix
        // matches.
        const QString proxies = u"10.0.0.1, 192.168.0.0/16"_s;
        QTest::newRow("no proxies: the header is anyone's word")
            << QString() << u"203.0.113.9"_s << "198.51.100.1"_ba << u"203.0.113.9"_s;
        QTest::newRow("peer is not a proxy")
            << proxies << u"203.0.113.9"_s << "198.51.100.1"_ba << u"203.0.113.9"_s;
        QTest::newRow("proxy names the client")
            << proxies << u"10.0.0.1"_s << "198.51.100.1"_ba << u"198.51.100.1"_s;
        QTest::newRow("client's own entry on the left is passed over")
            << proxies << u"10.0.0.1"_s << "1.2.3.4, 198.51.100.1"_ba << u"198.51.100.1"_s;
        QTest::newRow("chain of proxies, subnet")
            << proxies << u"10.0.0.1"_s << "198.51.100.1, 192.168.4.4"_ba << u"198.51.100.1"_s;
        QTest::newRow("lines joined, spaces")
            << proxies << u"10.0.0.1"_s << " 198.51.100.1 ,, 192.168.4.4"_ba << u"198.51.100.1"_s;
        QTest::newRow("only proxies: the first")
            << proxies << u"10.0.0.1"_s << "192.168.1.1, 192.168.4.4"_ba << u"192.168.1.1"_s;
        QTest::newRow("no header: the proxy") << proxies << u"10.0.0.1"_s << QByteArray() << u"10.0.0.1"_s;
        QTest::newRow("unreadable entry: the proxy that wrote it")
            << proxies << u"10.0.0.1"_s << "198.51.100.1, unknown, 192.168.4.4"_ba << u"192.168.4.4"_s;
        QTest::newRow("IPv4-mapped peer")
            << proxies << u"::ffff:10.0.0.1"_s << "198.51.100.1"_ba << u"198.51.100.1"_s;
        QTest::newRow("IPv6 client") << proxies << u"10.0.0.1"_s << "2001:db8::7"_ba << u"2001:db8::7"_s;
    }
    void resolve()
    {
        QFETCH(QString, trusted);
        QFETCH(QString, peer);
        QFETCH(QByteArray, forwardedFor);
        QFETCH(QString, client);
        const auto clients = ClientAddress::fromTrustedProxies(trusted.split(u',', Qt::SkipEmptyParts));
        QVERIFY(clients.has_value());
        QCOMPARE(clients->resolve(QHostAddress(peer), forwardedFor), QHostAddress(client));
    }

    void unreadableProxyEntriesAreRefused()
    {
        // A host name is refused rather than resolved.
        QVERIFY(!ClientAddress::fromTrustedProxies({ u"proxy.example"_s }));
        // A prefix longer than any address allows makes the whole list fail.
        QVERIFY(!ClientAddress::fromTrustedProxies({ u"10.0.0.0/99"_s }));
        // Surrounding whitespace and IPv6 entries are both accepted.
        QVERIFY(ClientAddress::fromTrustedProxies({ u" 10.0.0.0/8"_s, u"::1"_s }));
    }
};

QTEST_GUILESS_MAIN(TestClientAddress)
#include "tst_client_address.moc"
