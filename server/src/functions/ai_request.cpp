/*
 * Checks the app's body for the "ai" function and keeps only the accepted fields. parse refuses
 * any action outside actions(), then applies the field rules of that action's group; any failure
 * sets error. userMessage turns the accepted fields into the text the model receives.
 */
#include "functions/ai_request.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// Sizes in QString units (UTF-16) for one text, and items for one list or conversation.
constexpr int kMaxText = 20000;
constexpr int kMaxItems = 200;

bool isShortText(const QJsonValue &v)
{
    return v.isString() && v.toString().size() <= kMaxText;
}

bool isTextList(const QJsonValue &v)
{
    if (!v.isArray() || v.toArray().size() > kMaxItems)
        return false;
    for (const QJsonValue &item : v.toArray()) {
        if (!isShortText(item))
            return false;
    }
    return true;
}

bool isConversation(const QJsonValue &v)
{
    // A conversation needs at least one message; a non-object item reads as an empty role and
    // fails.
    if (!v.isArray() || v.toArray().isEmpty() || v.toArray().size() > kMaxItems)
        return false;
    for (const QJsonValue &item : v.toArray()) {
        const QJsonObject m = item.toObject();
        const QString role = m.value(u"role"_s).toString();
        if ((role != "user"_L1 && role != "assistant"_L1) || !isShortText(m.value(u"text"_s)))
            return false;
    }
    return true;
}

// Copies the optional text fields that are present; false if one has the wrong type.
bool copyTexts(const QJsonObject &from, QJsonObject &to, const QStringList &keys)
{
    for (const QString &key : keys) {
        const QJsonValue v = from.value(key);
        // Absent and null both count as not given; any other non-string, or text over kMaxText,
        // fails.
        if (v.isUndefined() || v.isNull())
            continue;
        if (!isShortText(v))
            return false;
        to.insert(key, v);
    }
    return true;
}

} // namespace

const QStringList &AiRequest::actions()
{
    static const QStringList names { u"runSkill"_s, u"parseTask"_s, u"estimateDuration"_s, u"clarify"_s,
        u"suggestSubtasks"_s, u"compassTurn"_s };
    return names;
}

AiRequest AiRequest::parse(const QByteArray &body)
{
    AiRequest request;
    // A body that is not a JSON object gives an empty object, so the action is empty and the
    // request is an unknown_action.
    const QJsonObject in = QJsonDocument::fromJson(body).object();
    request.action = in.value(u"action"_s).toString();
    if (!actions().contains(request.action)) {
        request.error = u"unknown_action"_s;
        return request;
    }
    bool ok = true;
    QJsonObject &out = request.input;
    if (request.action == "runSkill"_L1) {
        // A missing or non-string output defaults to "text"; ai_answer reads it back to choose
        // steps or text.
        const QString output = in.value(u"output"_s).toString(u"text"_s);
        ok = isShortText(in.value(u"text"_s)) && !in.value(u"text"_s).toString().trimmed().isEmpty()
            && (output == "text"_L1 || output == "steps"_L1) && copyTexts(in, out, { u"skill"_s, u"text"_s });
        out.insert(u"output"_s, output);
        if (in.value(u"answered"_s).isBool())
            out.insert(u"answered"_s, in.value(u"answered"_s));
    } else if (request.action == "compassTurn"_L1) {
        ok = isConversation(in.value(u"messages"_s));
        out.insert(u"messages"_s, in.value(u"messages"_s));
        for (const QString &key : { u"known"_s, u"openAreas"_s }) {
            // contains is true for an explicit null too, which then fails isTextList.
            if (in.contains(key)) {
                ok = ok && isTextList(in.value(key));
                out.insert(key, in.value(key));
            }
        }
    } else {
        // The other four actions share one shape: a non-blank title plus optional texts.
        ok = isShortText(in.value(u"title"_s)) && !in.value(u"title"_s).toString().trimmed().isEmpty()
            && copyTexts(in, out, { u"title"_s, u"note"_s, u"details"_s, u"answers"_s, u"today"_s });
    }
    if (!ok)
        request.error = u"invalid_request"_s;
    return request;
}

QString AiRequest::userMessage() const
{
    // Only the accepted fields are written, so the model never sees unknown fields or the action.
    return QString::fromUtf8(QJsonDocument(input).toJson(QJsonDocument::Indented));
}
