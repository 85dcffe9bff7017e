#pragma once

#include <QCoroTask>
#include <QString>

// A language model behind one call: a system prompt and a user message in, the model's reply
// text out (expected to be a JSON object, but nothing here trusts that).
struct AiCompletion
{
    bool ok = false;
    QString text;
    QString error; // why it failed; for the log, never for the client
};

class AiProvider
{
public:
    virtual ~AiProvider() = default;
    virtual QCoro::Task<AiCompletion> complete(QString action, QString systemPrompt, QString userMessage) = 0;
};
