#pragma once

#include "functions/ai_provider.h"

#include <QNetworkAccessManager>

// An OpenAI-compatible chat-completions endpoint (base URL, model and key are settings).
class OpenAiProvider : public AiProvider
{
public:
    OpenAiProvider(QString baseUrl, QString model, QByteArray apiKey, int timeoutSeconds);
    QCoro::Task<AiCompletion> complete(QString action, QString systemPrompt, QString userMessage) override;

private:
    QNetworkAccessManager m_network;
    QString m_baseUrl;
    QString m_model;
    QByteArray m_apiKey;
    int m_timeoutMs;
};
