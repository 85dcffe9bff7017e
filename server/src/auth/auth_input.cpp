/*
 * Holds the checks on what clients send to the auth API. Each check yields either a pass (true or
 * nullopt) or a ready authError response in the client's shape, which a handler can return
 * directly.
 */
#include "auth/auth_input.h"

#include "auth/auth_error.h"
#include "mail/mail_message.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace authinput {

namespace {

constexpr int kMinPasswordLength = 6;
// The limit counts UTF-8 bytes, so 40 two-byte characters, which make 80 bytes, are refused.
constexpr int kMaxPasswordBytes = 72; // bcrypt ignores everything beyond

} // namespace

std::optional<QJsonObject> jsonObject(const QByteArray &body)
{
    // A body of only whitespace counts as empty and becomes an empty object. A JSON array or
    // scalar gives nullopt, just as broken JSON does.
    if (body.trimmed().isEmpty())
        return QJsonObject {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QJsonObject parseJsonText(const QByteArray &json)
{
    // Invalid text or a non-object yields an empty object, with no error reported.
    return QJsonDocument::fromJson(json).object();
}

HttpResponse badJson(const HttpRequest &request)
{
    return authError(request, 400, u"bad_json"_s, u"Could not parse request body as JSON"_s);
}

bool validEmail(const QString &email)
{
    static const QRegularExpression pattern(u"^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"_s);
    // Only an address that can go into a mail header and an SMTP command as it is.
    return email.size() <= 255 && pattern.match(email).hasMatch() && MailMessage::isPlainAddress(email);
}

HttpResponse invalidEmail(const HttpRequest &request)
{
    return authError(
        request, 400, u"validation_failed"_s, u"Unable to validate email address: invalid format"_s);
}

std::optional<HttpResponse> passwordProblem(const HttpRequest &request, const QString &password)
{
    if (password.toUtf8().size() > kMaxPasswordBytes)
        return authError(
            request, 400, u"validation_failed"_s, u"Password cannot be longer than 72 characters"_s);
    // Length here counts UTF-16 code units, not bytes. The 422 reply carries weak_password.reasons
    // ["length"].
    if (password.size() < kMinPasswordLength)
        return authError(request, 422, u"weak_password"_s,
            u"Password should be at least %1 characters."_s.arg(kMinPasswordLength),
            { { u"weak_password"_s, QJsonObject { { u"reasons"_s, QJsonArray { u"length"_s } } } } });
    return std::nullopt;
}

std::optional<HttpResponse> pkceProblem(
    const HttpRequest &request, const QString &challenge, const QString &method)
{
    const QString lower = method.toLower();
    // The method is compared case-insensitively. The challenge must be 43 to 128 UTF-16 code units
    // long.
    if (challenge.size() < 43 || challenge.size() > 128 || (lower != "s256"_L1 && lower != "plain"_L1))
        return authError(request, 400, u"validation_failed"_s,
            u"PKCE flow requires code_challenge (43 to 128 characters) and code_challenge_method"_s);
    return std::nullopt;
}

QString clientKey(const HttpRequest &request)
{
    // request.client is used when it is set; otherwise the peer address is the key.
    return (request.client.isNull() ? request.peer : request.client).toString();
}

} // namespace authinput
