/*
 * Table-driven tests of the two pure functions that vet an update manifest. parseManifest turns a
 * response body into an AvailableUpdate or nothing, and isSafeWebAddress decides which download
 * addresses pass. parseManifest does not compare versions: an older one is still returned, and
 * judging it is left to the caller. It rejects any body that is not a JSON object with a non-blank
 * version and a download_url that passes the address rule. The address rows pin that rule: https
 * to any host passes, plain http passes only to loopback, and the listed other schemes, hosts and
 * relative forms are refused.
 */
#include "core/update/safe_web_address.h"
#include "core/update/update_manifest.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestUpdateManifest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parseManifest_data();
    void parseManifest();
    void safeWebAddress_data();
    void safeWebAddress();
};

void TestUpdateManifest::parseManifest_data()
{
    QTest::addColumn<QByteArray>("body");
    // An empty optional is expected for every rejected body. Otherwise every field, notes
    // included, must match.
    QTest::addColumn<std::optional<AvailableUpdate>>("expected");

    // Builds an expected offer. Notes default to empty, which is also what the parser yields when
    // notes are absent or not a string.
    const auto offer = [](const QString &version, const QString &url, const QString &notes = {}) {
        return std::optional(AvailableUpdate { .version = version, .downloadUrl = url, .notes = notes });
    };
    const std::optional<AvailableUpdate> none;
    const QString url = u"https://tavrel.app/download/tavrel-1.0.6.exe"_s;

    QTest::newRow("complete")
        << R"({"version":"1.0.6","download_url":"https://tavrel.app/download/tavrel-1.0.6.exe","notes":"Fixes"})"_ba
        << offer(u"1.0.6"_s, url, u"Fixes"_s);
    QTest::newRow("an older version is still read")
        << R"({"version":"1.0.4","download_url":"https://tavrel.app/download/tavrel-1.0.6.exe"})"_ba
        << offer(u"1.0.4"_s, url);
    QTest::newRow("notes are optional")
        << R"({"version":"1.0.6","download_url":"https://tavrel.app/download/tavrel-1.0.6.exe"})"_ba
        << offer(u"1.0.6"_s, url);
    QTest::newRow("notes of another type are dropped")
        << R"({"version":"1.0.6","download_url":"https://tavrel.app/download/tavrel-1.0.6.exe","notes":[1]})"_ba
        << offer(u"1.0.6"_s, url);
    QTest::newRow("extra keys are ignored")
        << R"({"version":"1.0.6","download_url":"https://tavrel.app/download/tavrel-1.0.6.exe","sha":"x"})"_ba
        << offer(u"1.0.6"_s, url);
    // A JSON number version is kept as its text: 1.1 becomes "1.1", and 2 becomes "2", not "2.0".
    QTest::newRow("a numeric version by its text")
        << R"({"version":1.1,"download_url":"https://tavrel.app/download/tavrel-1.0.6.exe"})"_ba
        << offer(u"1.1"_s, url);
    QTest::newRow("a whole-number version") << R"({"version":2,"download_url":"https://tavrel.app/x"})"_ba
                                            << offer(u"2"_s, u"https://tavrel.app/x"_s);
    // Plain http passes here only because the host is loopback, which is the same rule
    // isSafeWebAddress applies.
    QTest::newRow("http to loopback")
        << R"({"version":"1.0.6","download_url":"http://127.0.0.1:8080/t.exe"})"_ba
        << offer(u"1.0.6"_s, u"http://127.0.0.1:8080/t.exe"_s);

    // From here on every body yields nothing. The reasons are unparseable text, a non-object, a
    // required key that is missing, blank or of the wrong type, or a download address the address
    // rule refuses.
    QTest::newRow("not JSON") << "<html>Not found</html>"_ba << none;
    QTest::newRow("truncated JSON") << R"({"version":"1.0.6","download_url":"https://tav)"_ba << none;
    QTest::newRow("empty body") << QByteArray() << none;
    QTest::newRow("an array") << R"([{"version":"1.0.6","download_url":"https://tavrel.app/x"}])"_ba << none;
    QTest::newRow("a string") << R"("1.0.6")"_ba << none;
    QTest::newRow("missing version") << R"({"download_url":"https://tavrel.app/x"})"_ba << none;
    QTest::newRow("missing download_url") << R"({"version":"1.0.6"})"_ba << none;
    QTest::newRow("empty version") << R"({"version":"","download_url":"https://tavrel.app/x"})"_ba << none;
    // A version made only of spaces is refused like an empty one.
    QTest::newRow("blank version") << R"({"version":"  ","download_url":"https://tavrel.app/x"})"_ba << none;
    QTest::newRow("empty download_url") << R"({"version":"1.0.6","download_url":""})"_ba << none;
    QTest::newRow("null version") << R"({"version":null,"download_url":"https://tavrel.app/x"})"_ba << none;
    QTest::newRow("array version") << R"({"version":[2],"download_url":"https://tavrel.app/x"})"_ba << none;
    QTest::newRow("object version") << R"({"version":{"v":2},"download_url":"https://tavrel.app/x"})"_ba
                                    << none;
    // Only strings and numbers count as versions; null, arrays, objects and booleans do not.
    QTest::newRow("boolean version") << R"({"version":true,"download_url":"https://tavrel.app/x"})"_ba
                                     << none;
    QTest::newRow("numeric download_url") << R"({"version":"1.0.6","download_url":42})"_ba << none;
    // This is the same host as the accepted https addresses, refused only for being plain http to
    // a non-loopback host.
    QTest::newRow("plain http download")
        << R"({"version":"1.0.6","download_url":"http://tavrel.app/t.exe"})"_ba << none;
    // A file address is refused even though it is absolute.
    QTest::newRow("file download") << R"({"version":"1.0.6","download_url":"file:///C:/Windows/cmd.exe"})"_ba
                                   << none;
    QTest::newRow("relative download")
        << R"({"version":"1.0.6","download_url":"/download/t.exe"})"_ba << none;
}

void TestUpdateManifest::parseManifest()
{
    QFETCH(QByteArray, body);
    QFETCH(std::optional<AvailableUpdate>, expected);
    QCOMPARE(::parseManifest(body), expected);
}

void TestUpdateManifest::safeWebAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("safe");

    // Accepted are https with any host, port or query, and http only when the host is a loopback
    // name or address. Scheme and host letters may be in any case.
    QTest::newRow("https") << u"https://tavrel.app/download"_s << true;
    QTest::newRow("https with port and query") << u"https://tavrel.app:8443/d?x=1"_s << true;
    QTest::newRow("scheme in capitals") << u"HTTPS://tavrel.app/d"_s << true;
    QTest::newRow("http to 127.0.0.1") << u"http://127.0.0.1:8080/d"_s << true;
    QTest::newRow("http to elsewhere in 127/8") << u"http://127.45.6.7/d"_s << true;
    QTest::newRow("http to ::1") << u"http://[::1]:8080/d"_s << true;
    QTest::newRow("http to localhost") << u"http://localhost/d"_s << true;
    QTest::newRow("http to LOCALHOST") << u"http://LOCALHOST/d"_s << true;

    // Refused are non-loopback http, private and unspecified addresses, hosts that merely begin
    // with a loopback name, other schemes, and addresses without a host.
    QTest::newRow("http to a remote host") << u"http://tavrel.app/d"_s << false;
    QTest::newRow("http to a private address") << u"http://192.168.1.2/d"_s << false;
    // Loopback must be the whole host, not just its leading label or labels.
    QTest::newRow("http to a look-alike host") << u"http://localhost.example.com/d"_s << false;
    QTest::newRow("http to 127.0.0.1 as a subdomain") << u"http://127.0.0.1.example.com/d"_s << false;
    QTest::newRow("http to 0.0.0.0") << u"http://0.0.0.0/d"_s << false;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    QTest::newRow("ftp") << u"ftp://tavrel.app/d"_s << false;
    QTest::newRow("custom scheme") << u"ms-settings:windowsupdate"_s << false;
    // An https scheme alone is not enough; the host must be present too.
    QTest::newRow("https without host") << u"https:///d"_s << false;
    QTest::newRow("relative") << u"/download"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestUpdateManifest::safeWebAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, safe);
    // StrictMode makes QUrl mark malformed input invalid instead of correcting it, so garbage
    // reaches isSafeWebAddress as an invalid URL.
    QCOMPARE(isSafeWebAddress(QUrl(address, QUrl::StrictMode)), safe);
}

QTEST_GUILESS_MAIN(TestUpdateManifest)
#include "tst_update_manifest.moc"
