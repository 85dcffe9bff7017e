/*
 * Runs OpenAiProvider against a local TCP server that answers one HTTP request with a fixed status
 * and body and keeps what it received. The success test checks the request itself: the path, the
 * bearer header, the model and the two chat messages. It also checks that the assistant content is
 * returned unchanged. The failure rows expect ok to be false with an error text set.
 */
#include "functions/openai_provider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A stand-in for an OpenAI-compatible endpoint: answers every request with one canned response
// and remembers what it was sent.
class FakeModelEndpoint : public QObject
{
public:
    // Listens on a free loopback port. It answers only once a whole request, with the body its
    // Content-Length announces, has arrived, and then closes the connection.
    FakeModelEndpoint(int status, QByteArray body)
        : m_status(status)
        , m_body(std::move(body))
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = m_server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // Data may arrive in several readyRead calls, so it is gathered before parsing.
                m_received += socket->readAll();
                const qsizetype end = m_received.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = m_received.left(end);
                // Searches a lowercased copy so the header is found whatever its case. 15 is the
                // length of "content-length:", so the value starts 15 bytes after the match.
                const qsizetype at = head.toLower().indexOf("content-length:");
                const qsizetype length
                    = head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toLongLong();
                // Waits for more data until the full body is present after the blank line.
                if (m_received.size() < end + 4 + length)
                    return;
                requestHead = head;
                requestBody = m_received.mid(end + 4, length);
                // Connection: close together with Content-Length lets the client end its read when
                // the body is complete.
                socket->write("HTTP/1.1 " + QByteArray::number(m_status)
                    + " X\r\nContent-Type: application/json\r\n"
                      "Content-Length: "
                    + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                socket->disconnectFromHost();
            });
        });
    }
    // The provider is given this base, which ends in /v1/, and the test expects requests at
    // /v1/chat/completions.
    QString url() const { return u"http://127.0.0.1:%1/v1/"_s.arg(m_server.serverPort()); }

    // Public so the tests can inspect the request after the call has finished.
    QByteArray requestHead;
    QByteArray requestBody;

private:
    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    QByteArray m_received;
};

} // namespace

class TestOpenAiProvider : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsAChatCompletionAndReturnsTheContent()
    {
        const QJsonObject completion { { u"choices"_s,
            QJsonArray { QJsonObject { { u"message"_s,
                QJsonObject {
                    { u"role"_s, u"assistant"_s }, { u"content"_s, u"{\"minutes\": 30}"_s } } } } } } };
        FakeModelEndpoint endpoint(200, QJsonDocument(completion).toJson());
        OpenAiProvider provider(endpoint.url(), u"small-model"_s, "key-123", 10);
        // QCoro::waitFor runs an event loop until the coroutine finishes. That lets the endpoint's
        // slots run in the same thread.
        const AiCompletion result
            = QCoro::waitFor(provider.complete(u"estimateDuration"_s, u"system text"_s, u"user text"_s));
        QVERIFY(result.ok);
        // The content is returned as the raw string, with no attempt to parse the JSON inside it.
        QCOMPARE(result.text, u"{\"minutes\": 30}"_s);

        QVERIFY(endpoint.requestHead.startsWith("POST /v1/chat/completions "));
        QVERIFY(endpoint.requestHead.contains("Authorization: Bearer key-123"));
        const QJsonObject sent = QJsonDocument::fromJson(endpoint.requestBody).object();
        QCOMPARE(sent.value(u"model"_s).toString(), u"small-model"_s);
        const QJsonArray messages = sent.value(u"messages"_s).toArray();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0].toObject().value(u"role"_s).toString(), u"system"_s);
        QCOMPARE(messages[0].toObject().value(u"content"_s).toString(), u"system text"_s);
        QCOMPARE(messages[1].toObject().value(u"content"_s).toString(), u"user text"_s);
    }

    void failuresAreReportedNotPassedOn_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // These rows cover an HTTP error status, a valid reply with no choices, and a body that is
        // not JSON.
        QTest::newRow("server error") << 500 << R"({"error":{"message":"overloaded"}})"_ba;
        QTest::newRow("no choices") << 200 << R"({"object":"chat.completion"})"_ba;
        QTest::newRow("not JSON") << 200 << "<html>gateway</html>"_ba;
    }
    void failuresAreReportedNotPassedOn()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        FakeModelEndpoint endpoint(status, body);
        // An empty key is given here, and the test expects the request to be sent with no
        // Authorization header.
        OpenAiProvider provider(endpoint.url(), u"m"_s, {}, 10);
        const AiCompletion result = QCoro::waitFor(provider.complete(u"clarify"_s, u"s"_s, u"u"_s));
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(!endpoint.requestHead.contains("Authorization"));
    }
};

QTEST_GUILESS_MAIN(TestOpenAiProvider)
#include "tst_openai_provider.moc"
