/*
 * Tests HttpClient against a local ManifestServer that answers with a chosen status, body and
 * delay. They check that a reply counts as answered whatever its status, that a slow reply times
 * out, that a refused connection finishes without an answer, and that destroying the client
 * completes its pending tasks as cancelled.
 */
#include "manifest_server.h"
#include "platform/http_client.h"
#include "wait_for.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using Outcome = HttpResponse::Outcome;
// Registers Outcome so it can be a QTest data column.
Q_DECLARE_METATYPE(Outcome)

class TestHttpClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answers_data();
    void answers();
    void unreachableHostIsATransportError();
    void destroyingTheClientCancelsEveryRequestAtOnce();
};

void TestHttpClient::answers_data()
{
    QTest::addColumn<int>("status");
    // delayMs is how long the server waits, and timeoutMs is the limit given to get.
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("answered");

    QTest::newRow("200 in time") << 200 << 0 << 5000 << Outcome::Finished << true;
    // A 404 is still Finished and answered; only transport problems leave a response unanswered.
    QTest::newRow("404 is an answer too") << 404 << 0 << 5000 << Outcome::Finished << true;
    // 2000 ms of server delay against a 200 ms limit gives TimedOut, with no status and no body.
    QTest::newRow("too slow") << 200 << 2000 << 200 << Outcome::TimedOut << false;
}

void TestHttpClient::answers()
{
    QFETCH(int, status);
    QFETCH(int, delayMs);
    QFETCH(int, timeoutMs);
    QFETCH(Outcome, outcome);
    QFETCH(bool, answered);
    ManifestServer server;
    server.answer(status, R"({"version":"1.0.6"})"_ba, std::chrono::milliseconds(delayMs));
    HttpClient http;

    const HttpResponse response
        = waitForTask(http.get(QNetworkRequest(server.url()), std::chrono::milliseconds(timeoutMs)));

    QCOMPARE(response.outcome, outcome);
    QCOMPARE(response.answered(), answered);
    // An unanswered response has status 0 and an empty body.
    QCOMPARE(response.status, answered ? status : 0);
    QCOMPARE(response.body, answered ? R"({"version":"1.0.6"})"_ba : QByteArray());
    // Nothing is left in flight once the task completes, including after a timeout.
    QCOMPARE(http.requestsInFlight(), 0);
}

void TestHttpClient::unreachableHostIsATransportError()
{
    HttpClient http;
    const HttpResponse response
        = waitForTask(http.get(QNetworkRequest(QUrl(u"http://127.0.0.1:9/x.json"_s)), 5s));
    // A refused connection still counts as Finished, but with no answer and the network error set.
    QCOMPARE(response.outcome, Outcome::Finished);
    QVERIFY(!response.answered());
    QCOMPARE(response.error, QNetworkReply::ConnectionRefusedError);
}

// A coroutine left waiting for an answer that can no longer come would never free its frame.
void TestHttpClient::destroyingTheClientCancelsEveryRequestAtOnce()
{
    ManifestServer server;
    // A 5 s server delay keeps both requests pending while the client is destroyed.
    server.answer(200, "{}", 5s);
    auto http = std::make_unique<HttpClient>();
    QCoro::Task<HttpResponse> first = http->get(QNetworkRequest(server.url()), 10s);
    QCoro::Task<HttpResponse> second = http->get(QNetworkRequest(server.url()), 10s);
    // Waits until the server has both requests, so both are truly in flight.
    QTRY_COMPARE(server.requestCount(), 2);

    http.reset();

    // Both tasks are ready straight after reset, with no event loop turn, so the cancellation
    // happens inside the destructor.
    QVERIFY(first.isReady());
    QVERIFY(second.isReady());
    QCOMPARE(waitForTask(std::move(first)).outcome, Outcome::Cancelled);
    QCOMPARE(waitForTask(std::move(second)).outcome, Outcome::Cancelled);
}

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
