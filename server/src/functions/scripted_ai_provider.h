#pragma once

#include "functions/ai_provider.h"

#include <QJsonArray>

// Answers from a fixtures file instead of a model, for tests and demos:
//   {"responses": [{"action": "estimateDuration", "contains": "report", "reply": {"minutes": 45}}, …]}
// The first entry whose action matches and whose "contains" (optional) occurs in the user message
// wins; "reply" is returned as the model's text (objects are serialised, strings kept as they are),
// and "fail": true makes the call fail like an unreachable model.
class ScriptedAiProvider : public AiProvider
{
public:
    QString load(const QString &path); // empty on success
    QCoro::Task<AiCompletion> complete(QString action, QString systemPrompt, QString userMessage) override;

private:
    QJsonArray m_responses;
};
