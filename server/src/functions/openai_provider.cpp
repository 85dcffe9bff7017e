/*
 * Sends one chat-completions request per call with the system prompt and user message, and returns
 * the first choice's message content as text, or a failure whose reason is meant for the log.
 */
#include "functions/openai_provider.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

using namespace Qt::StringLiterals;

OpenAiProvider::OpenAiProvider(QString baseUrl, QString model, QByteArray apiKey, int timeoutSeconds)
    : m_baseUrl(std::move(baseUrl))
    , m_model(std::move(model))
    , m_apiKey(std::move(apiKey))
    , m_timeoutMs(timeoutSeconds * 1000)
{
    // Trailing slashes are removed so joining with /chat/completions cannot make a double slash.
    while (m_baseUrl.endsWith(u'/'))
        m_baseUrl.chop(1);
}

QCoro::Task<AiCompletion> OpenAiProvider::complete(QString action, QString systemPrompt, QString userMessage)
{
    Q_UNUSED(action);
    QNetworkRequest request(QUrl(m_baseUrl + u"/chat/completions"_s));
    request.setRawHeader("Content-Type", "application/json");
    if (!m_apiKey.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_apiKey);
    // Covers the whole transfer, and a timeout ends as a network error below; 0 seconds turns the
    // timeout off in Qt.
    request.setTransferTimeout(m_timeoutMs);
    const QJsonObject body {
        { u"model"_s, m_model },
        { u"messages"_s,
            QJsonArray { QJsonObject { { u"role"_s, u"system"_s }, { u"content"_s, systemPrompt } },
                QJsonObject { { u"role"_s, u"user"_s }, { u"content"_s, userMessage } } } },
        { u"response_format"_s, QJsonObject { { u"type"_s, u"json_object"_s } } },
        { u"temperature"_s, 0.3 },
    };
    // Owned here so the reply is deleted when the coroutine returns on any path.
    std::unique_ptr<QNetworkReply> reply(
        m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    co_await reply.get();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // status is 0 when no HTTP answer arrived, as with a refused connection.
    if (reply->error() != QNetworkReply::NoError || status != 200)
        co_return AiCompletion { false, {},
            u"model endpoint answered %1 (%2)"_s.arg(status).arg(reply->errorString()) };
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    const QJsonValue content = answer.value(u"choices"_s)
                                   .toArray()
                                   .first()
                                   .toObject()
                                   .value(u"message"_s)
                                   .toObject()
                                   .value(u"content"_s);
    // A body that is not JSON, or lacks a content string, ends here as a failure.
    if (!content.isString())
        co_return AiCompletion { false, {}, u"model endpoint sent no message content"_s };
    co_return AiCompletion { true, content.toString(), {} };
}
