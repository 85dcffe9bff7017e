/*
 * Serves canned model replies from a JSON fixtures file, chosen by action and by text in the user
 * message.
 */
#include "functions/scripted_ai_provider.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

QString ScriptedAiProvider::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"cannot read the AI fixtures "_s + path;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.object().value(u"responses"_s).isArray())
        return u"the AI fixtures file needs {\"responses\": [...]}"_s;
    // A second load replaces the whole list.
    m_responses = doc.object().value(u"responses"_s).toArray();
    return {};
}

QCoro::Task<AiCompletion> ScriptedAiProvider::complete(
    QString action, QString systemPrompt, QString userMessage)
{
    Q_UNUSED(systemPrompt);
    // Entries are tried in file order and the first match wins, so a narrower entry must come
    // before a broader one for the same action.
    for (const QJsonValue &value : std::as_const(m_responses)) {
        const QJsonObject entry = value.toObject();
        if (entry.value(u"action"_s).toString() != action)
            continue;
        // Matched against the indented JSON user message; an empty or missing contains matches any
        // message.
        const QString needle = entry.value(u"contains"_s).toString();
        if (!needle.isEmpty() && !userMessage.contains(needle))
            continue;
        if (entry.value(u"fail"_s).toBool())
            co_return AiCompletion { false, {}, u"scripted failure"_s };
        const QJsonValue reply = entry.value(u"reply"_s);
        // A string reply is returned as is, so fixtures can carry fenced or malformed text; any
        // other non-array, such as a number, becomes {}.
        if (reply.isString())
            co_return AiCompletion { true, reply.toString(), {} };
        const QJsonDocument doc
            = reply.isArray() ? QJsonDocument(reply.toArray()) : QJsonDocument(reply.toObject());
        co_return AiCompletion { true, QString::fromUtf8(doc.toJson(QJsonDocument::Compact)), {} };
    }
    co_return AiCompletion { false, {}, u"no scripted reply for "_s + action };
}
