/*
 * Runs UpdateService against a local ManifestServer through a real HttpClient. Each check()
 * coroutine is awaited with waitForTask, and the test reads the UpdateCheck it yields. Each test
 * sets the server's status, body and optional delay, then builds a service with the server's URL
 * and a time-out. The service offers only a newer version from a 200 answer carrying a valid
 * manifest. It returns nothing for any other answer, a time-out or an unreachable host, and it
 * refuses to fetch a manifest URL the address rule rejects. The manifest URL comes from an
 * environment variable first and a build-time default otherwise.
 */
#include "core/update/update_service.h"
#include "manifest_server.h"
#include "platform/http_client.h"
#include "wait_for.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A complete manifest newer than the build's 1.0.5, reused where only the status should make the
// difference.
const QByteArray manifest106
    = R"({"version":"1.0.6","download_url":"https://tavrel.app/download/tavrel-1.0.6.exe","notes":"Faster"})"_ba;

// Counts the requests that reach the network.
class CountingNetwork : public QNetworkAccessManager
{
public:
    // Incremented for every request before it is handed on, so a count of zero proves nothing was
    // sent.
    int requests = 0;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        ++requests;
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

} // namespace

class TestUpdateService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void newerVersionIsOffered();
    void noOffer_data();
    void noOffer();
    void slowAnswerTimesOut();
    void timeoutDefaultsToSixSeconds();
    void remotePlainHttpManifestIsNotFetched();
    void unreachableServerGivesNone();
    void manifestUrlFromEnvironment();

private:
    // Builds a service for the current server and blocks until its single check finishes. The
    // service lives only for that check.
    std::optional<AvailableUpdate> check(std::chrono::milliseconds timeout = 5s)
    {
        UpdateService service(m_http, m_server->url(), timeout);
        return waitForTask(service.check()).offered;
    }

    HttpClient m_http;
    std::unique_ptr<ManifestServer> m_server;
};

void TestUpdateService::init()
{
    // A fresh server per test keeps answers and request counts from leaking between rows.
    m_server = std::make_unique<ManifestServer>();
    QVERIFY(m_server->isListening());
}

void TestUpdateService::newerVersionIsOffered()
{
    m_server->answer(200, manifest106);
    const auto update = check();
    QVERIFY(update);
    QCOMPARE(update->version, u"1.0.6"_s);
    QCOMPARE(update->downloadUrl, u"https://tavrel.app/download/tavrel-1.0.6.exe"_s);
    QCOMPARE(update->notes, u"Faster"_s);
    QCOMPARE(m_server->requestCount(), 1);
}

void TestUpdateService::noOffer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    // Every row reaches the server once yet offers nothing. The version is not newer, the status
    // is not 200 even with a good body, or parseManifest rejects the body.
    QTest::newRow("same version") << 200 << R"({"version":"1.0.5","download_url":"https://tavrel.app/d"})"_ba;
    QTest::newRow("older version") << 200
                                   << R"({"version":"1.0.4","download_url":"https://tavrel.app/d"})"_ba;
    QTest::newRow("404 with a good manifest") << 404 << manifest106;
    QTest::newRow("500") << 500 << manifest106;
    QTest::newRow("204 without body") << 204 << QByteArray();
    QTest::newRow("bad JSON") << 200 << R"({"version":"1.0.6",)"_ba;
    QTest::newRow("missing download_url") << 200 << R"({"version":"1.0.6"})"_ba;
    QTest::newRow("missing version") << 200 << R"({"download_url":"https://tavrel.app/d"})"_ba;
    QTest::newRow("version of a wrong type")
        << 200 << R"({"version":[9],"download_url":"https://tavrel.app/d"})"_ba;
    QTest::newRow("non-https download")
        << 200 << R"({"version":"1.0.6","download_url":"http://tavrel.app/d"})"_ba;
    QTest::newRow("javascript download")
        << 200 << R"j({"version":"1.0.6","download_url":"javascript:x()"})j"_ba;
}

void TestUpdateService::noOffer()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    m_server->answer(status, body);
    QCOMPARE(check(), std::nullopt);
    QCOMPARE(m_server->requestCount(), 1);
}

void TestUpdateService::slowAnswerTimesOut()
{
    // The server answers after 2 s while the service waits only 300 ms, so the result must be
    // empty.
    m_server->answer(200, manifest106, 2s);
    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(check(300ms), std::nullopt);
    QCOMPARE(m_server->requestCount(), 1);
    // Gave up at the time-out instead of waiting for the late answer.
    QVERIFY2(elapsed.elapsed() < 1500, qPrintable(QString::number(elapsed.elapsed())));
}

void TestUpdateService::timeoutDefaultsToSixSeconds()
{
    QCOMPARE(UpdateService::defaultTimeout, 6000ms);
}

void TestUpdateService::remotePlainHttpManifestIsNotFetched()
{
    CountingNetwork network;
    HttpClient http(&network);
    // A remote plain-http URL and a file URL are both refused before any request is created.
    for (const QString &url : { u"http://tavrel.app/desktop_version.json"_s, u"file:///tmp/m.json"_s }) {
        UpdateService service(http, QUrl(url));
        QCOMPARE(waitForTask(service.check()).offered, std::nullopt);
    }
    QCOMPARE(network.requests, 0);
}

void TestUpdateService::unreachableServerGivesNone()
{
    const QUrl url = m_server->url();
    // Destroying the server leaves its URL with nothing listening, so the request fails. That
    // failure is reported as no offer, not as a cancellation.
    m_server.reset();
    UpdateService service(m_http, url, 5s);
    const UpdateCheck result = waitForTask(service.check());
    QCOMPARE(result.offered, std::nullopt);
    QVERIFY(!result.cancelled);
}

void TestUpdateService::manifestUrlFromEnvironment()
{
    // The environment variable overrides the build's URL, and a loopback http address is taken as
    // given. Once the variable is unset, BUILD_MANIFEST_URL applies.
    qputenv("TAVREL_UPDATE_URL", "http://127.0.0.1:9/m.json");
    QCOMPARE(UpdateService::configuredManifestUrl(), QUrl(u"http://127.0.0.1:9/m.json"_s));
    qunsetenv("TAVREL_UPDATE_URL");
    QCOMPARE(UpdateService::configuredManifestUrl(), QUrl(QStringLiteral(BUILD_MANIFEST_URL)));
}

QTEST_GUILESS_MAIN(TestUpdateService)
#include "tst_update_service.moc"
