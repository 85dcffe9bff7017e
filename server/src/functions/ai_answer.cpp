/*
 * Turns a model's reply text into the answer for the request's action, or nothing when it does not
 * fit. The text is parsed as one JSON object after any Markdown fence is stripped, then
 * validateAiAnswer picks a shaping function by action. Each shaper keeps only known fields, trims
 * texts, caps list lengths with the constants below and maps unknown enumerated values to
 * defaults. A missing required field refuses the whole reply, while a bad optional one is just
 * dropped.
 */
#include "functions/ai_answer.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Caps on the items kept per list; kMaxMinutes is one week, 7 × 24 × 60 = 10080 minutes.
constexpr int kMaxSteps = 12;
constexpr int kMaxQuestions = 5;
constexpr int kMaxOptions = 6;
constexpr int kMaxProposals = 6;
constexpr int kMaxMinutes = 7 * 24 * 60;

std::optional<QJsonObject> parseObject(QString text)
{
    text = text.trimmed();
    // Models like to wrap JSON in a Markdown fence.
    if (text.startsWith("```"_L1)) {
        // Drops the opening fence line, language tag included, up to the first newline; with no
        // newline indexOf gives -1, mid(0) keeps the fence and the parse below fails.
        text = text.mid(text.indexOf(u'\n') + 1);
        if (text.endsWith("```"_L1))
            text.chop(3);
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QString trimmedText(const QJsonValue &v)
{
    return v.isString() ? v.toString().trimmed() : QString();
}

std::optional<QJsonArray> textList(const QJsonValue &v, int max)
{
    if (!v.isArray())
        return std::nullopt;
    QJsonArray out;
    // Blank and non-string items are skipped, not fatal, and past max nothing more is appended, so
    // the first max usable items survive; a list with none usable comes back empty, and only a
    // non-array gives nothing.
    for (const QJsonValue &item : v.toArray()) {
        const QString s = trimmedText(item);
        if (!s.isEmpty() && out.size() < max)
            out.append(s);
    }
    return out;
}

std::optional<QJsonObject> question(const QJsonValue &v)
{
    const QString text = trimmedText(v.toObject().value(u"question"_s));
    const auto options = textList(v.toObject().value(u"options"_s), kMaxOptions);
    if (text.isEmpty() || !options || options->isEmpty())
        return std::nullopt;
    return QJsonObject { { u"question"_s, text }, { u"options"_s, *options } };
}

std::optional<int> minutes(const QJsonValue &v)
{
    // Starts at -1 so a missing, null or boolean value falls below the range and is refused.
    double value = -1;
    if (v.isDouble()) {
        value = v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        // A string must hold a whole number: "30" gives 30, "30.5" fails.
        value = v.toString().trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Numbers round to the nearest minute: 2.4 gives 2, while 0.4 gives 0 and is refused.
    const int rounded = int(qRound(value));
    if (rounded < 1 || rounded > kMaxMinutes)
        return std::nullopt;
    return rounded;
}

std::optional<QJsonObject> runSkill(const AiRequest &request, const QJsonObject &reply)
{
    // A valid question wins whichever output was asked for; an invalid one is ignored and the
    // reply is read as steps or text.
    if (reply.contains(u"question"_s)) {
        const auto q = question(reply.value(u"question"_s));
        if (q)
            return QJsonObject { { u"question"_s, *q } };
    }
    // AiRequest::parse always sets output; here, unlike suggestSubtasks, an empty step list
    // refuses the reply.
    if (request.input.value(u"output"_s).toString() == "steps"_L1) {
        const auto steps = textList(reply.value(u"steps"_s), kMaxSteps);
        if (!steps || steps->isEmpty())
            return std::nullopt;
        return QJsonObject { { u"steps"_s, *steps } };
    }
    const QString text = trimmedText(reply.value(u"text"_s));
    if (text.isEmpty())
        return std::nullopt;
    return QJsonObject { { u"text"_s, text } };
}

std::optional<QJsonObject> parseTask(const QJsonObject &reply)
{
    const QString title = trimmedText(reply.value(u"title"_s));
    if (title.isEmpty())
        return std::nullopt;
    QJsonObject out { { u"title"_s, title } };
    // Optional fields that do not fit are left out rather than failing the whole parse.
    const QString note = trimmedText(reply.value(u"note"_s));
    if (!note.isEmpty())
        out.insert(u"note"_s, note);
    for (const QString &flag : { u"important"_s, u"urgent"_s }) {
        if (reply.value(flag).isBool())
            out.insert(flag, reply.value(flag));
    }
    const QString due = trimmedText(reply.value(u"due"_s));
    // The length check keeps only the plain ten-character year-month-day form; any other due is
    // left out.
    if (QDate::fromString(due, Qt::ISODate).isValid() && due.size() == 10)
        out.insert(u"due"_s, due);
    if (const auto m = minutes(reply.value(u"minutes"_s)))
        out.insert(u"minutes"_s, *m);
    return out;
}

std::optional<QJsonObject> clarify(const QJsonObject &reply)
{
    if (!reply.value(u"questions"_s).isArray())
        return std::nullopt;
    QJsonArray questions;
    for (const QJsonValue &v : reply.value(u"questions"_s).toArray()) {
        // At most kMaxQuestions valid questions are kept; an array with none valid still yields an
        // empty list, not nothing.
        if (const auto q = question(v); q && questions.size() < kMaxQuestions)
            questions.append(*q);
    }
    return QJsonObject { { u"questions"_s, questions } };
}

std::optional<QJsonObject> compassTurn(const QJsonObject &reply)
{
    static const QStringList types { u"area"_s, u"relationship"_s, u"value"_s, u"interest"_s, u"hobby"_s,
        u"thing"_s, u"pet"_s, u"goal"_s, u"wish"_s, u"preserve"_s, u"other"_s };
    static const QStringList orientations { u"preserve"_s, u"change"_s, u"achieve"_s, u"wish"_s, u"none"_s };
    // Refused only with neither a proposals array nor a boolean can_close; with one present the
    // other becomes empty or false.
    if (!reply.value(u"proposals"_s).isArray() && !reply.value(u"can_close"_s).isBool())
        return std::nullopt;
    QJsonArray proposals;
    QSet<QString> labels;
    for (const QJsonValue &v : reply.value(u"proposals"_s).toArray()) {
        const QJsonObject p = v.toObject();
        const QString label = trimmedText(p.value(u"label"_s));
        // Labels are unique regardless of case, first kept: "Family" then "family" give one
        // proposal; skipped labels do not count toward kMaxProposals.
        if (label.isEmpty() || labels.contains(label.toLower()))
            continue;
        labels.insert(label.toLower());
        const QString type = trimmedText(p.value(u"type"_s));
        const QString orientation = trimmedText(p.value(u"orientation"_s));
        QJsonObject proposal { { u"type"_s, types.contains(type) ? type : u"other"_s }, { u"label"_s, label },
            { u"orientation"_s, orientations.contains(orientation) ? orientation : u"none"_s },
            { u"uncertain"_s, p.value(u"uncertain"_s).toBool(false) } };
        for (const QString &key : { u"description"_s, u"parent_label"_s }) {
            if (const QString s = trimmedText(p.value(key)); !s.isEmpty())
                proposal.insert(key, s);
        }
        proposals.append(proposal);
        if (proposals.size() == kMaxProposals)
            break;
    }
    QJsonObject out { { u"message"_s, trimmedText(reply.value(u"message"_s)) }, { u"proposals"_s, proposals },
        { u"can_close"_s, reply.value(u"can_close"_s).toBool(false) } };
    const QString area = trimmedText(reply.value(u"area"_s));
    const QString status = trimmedText(reply.value(u"area_status"_s));
    // area and area_status are kept only as a pair.
    if (!area.isEmpty() && !status.isEmpty()) {
        out.insert(u"area"_s, area);
        out.insert(u"area_status"_s, status);
    }
    return out;
}

} // namespace

std::optional<QJsonObject> validateAiAnswer(const AiRequest &request, const QString &modelText)
{
    const auto reply = parseObject(modelText);
    if (!reply)
        return std::nullopt;
    const QString &action = request.action;
    if (action == "runSkill"_L1)
        return runSkill(request, *reply);
    if (action == "parseTask"_L1)
        return parseTask(*reply);
    if (action == "estimateDuration"_L1) {
        const auto m = minutes(reply->value(u"minutes"_s));
        return m ? std::optional(QJsonObject { { u"minutes"_s, *m } }) : std::nullopt;
    }
    if (action == "clarify"_L1)
        return clarify(*reply);
    if (action == "suggestSubtasks"_L1) {
        const auto steps = textList(reply->value(u"steps"_s), kMaxSteps);
        // Here an empty steps array is accepted; only a non-array refuses the reply.
        return steps ? std::optional(QJsonObject { { u"steps"_s, *steps } }) : std::nullopt;
    }
    // parse admits only the six actions, so what remains is compassTurn.
    return compassTurn(*reply);
}
