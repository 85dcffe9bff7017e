/*
 * Turns an authentication failure into one value carrying a log line and a message for the user.
 * fromResponse maps a missing answer to the transport's kind, and an error answer to Refused with
 * its status plus the code and message read from its JSON body. text() then prefers a sentence for
 * the kind, then one for a known server code, then the server's own message, then a generic one
 * with the status. isRetryable() judges from the kind and status alone.
 */
#include "platform/supabase/auth_error.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only the kind's number, the status and the server's code go into the log text, never the
// server's message.
QString technical(AuthError::Kind kind, int status, const QString &code)
{
    return u"auth error: kind %1, status %2, code '%3'"_s.arg(int(kind)).arg(status).arg(code);
}

// The first of the places where the two error formats and OAuth errors put their message.
QString messageOf(const QJsonObject &body)
{
    // Keys are tried in this order and the first string wins: a body with both "error" and
    // "error_description" yields the description.
    for (const auto key : { "msg"_L1, "message"_L1, "error_description"_L1, "error"_L1 }) {
        if (body.value(key).isString())
            return body.value(key).toString();
    }
    return {};
}

QString codeOf(const QJsonObject &body)
{
    // A "code" that is not a string, such as a number, is passed over for "error_code"; with
    // neither, the result is empty.
    if (body.value("code"_L1).isString())
        return body.value("code"_L1).toString();
    return body.value("error_code"_L1).toString();
}

// The server's codes a user meets, in the user's language; anything else keeps its own message.
QString knownCodeText(const QString &code)
{
    if (code == "invalid_credentials"_L1)
        return AuthError::tr("Wrong email address or password.");
    if (code == "email_not_confirmed"_L1)
        return AuthError::tr("Please confirm your email address first: the link is in the mail we sent you.");
    if (code == "weak_password"_L1)
        return AuthError::tr("This password is too weak. Choose a longer one.");
    if (code == "user_already_exists"_L1 || code == "email_exists"_L1)
        return AuthError::tr("An account with this email address already exists.");
    if (code == "same_password"_L1)
        return AuthError::tr("The new password is the same as the old one.");
    if (code == "over_request_rate_limit"_L1 || code == "over_email_send_rate_limit"_L1)
        return AuthError::tr("Too many attempts. Wait a few minutes, then try again.");
    if (code == "signup_disabled"_L1)
        return AuthError::tr("This server does not accept new accounts.");
    if (code == "validation_failed"_L1)
        return AuthError::tr("Please check the email address and the password.");
    return {};
}

} // namespace

AuthError::AuthError(Kind kind, int status, const QString &code, const QString &serverMessage)
    : std::runtime_error(technical(kind, status, code).toStdString())
    , m_kind(kind)
    , m_status(status)
    , m_code(code)
    , m_serverMessage(serverMessage)
{ }

AuthError AuthError::fromResponse(const HttpResponse &response)
{
    // When there is no answer at all, only the kind is kept, so status stays 0 and code and
    // message stay empty.
    if (const std::optional<Kind> missing = noAnswerKind<Kind>(response))
        return AuthError(*missing);
    // A body that is not a JSON object reads as an empty object, leaving code and message empty so
    // text() falls back to the status sentence.
    const QJsonObject body = QJsonDocument::fromJson(response.body).object();
    return AuthError(Kind::Refused, response.status, codeOf(body), messageOf(body));
}

bool AuthError::isRetryable() const
{
    // Both ranges are inclusive: 502 and 522 are retryable, while 505, 519 and any 4xx are not.
    if (m_kind == Kind::Unreachable || m_kind == Kind::TimedOut)
        return true;
    return m_kind == Kind::Refused
        && ((m_status >= 500 && m_status <= 504) || (m_status >= 520 && m_status <= 530));
}

QString AuthError::text() const
{
    switch (m_kind) {
    case Kind::Unreachable:
        return tr("No connection to the server.");
    case Kind::TimedOut:
        return tr("The server is not answering. Try again in a moment.");
    case Kind::Cancelled:
        return tr("Cancelled.");
    case Kind::BadAnswer:
        return tr("The server's answer could not be read.");
    case Kind::NotSignedIn:
        return tr("You are not signed in.");
    case Kind::LinkRefused:
        return tr("This sign-in link is not valid or was used before. Start the sign-in again.");
    case Kind::BrowserUnavailable:
        return tr("The browser could not be opened for the sign-in.");
    case Kind::Refused:
        break;
    }
    // A known code wins over the server's own message: weak_password shows the translated sentence
    // whatever text came with it.
    if (const QString known = knownCodeText(m_code); !known.isEmpty())
        return known;
    if (!m_serverMessage.isEmpty())
        return m_serverMessage;
    return tr("The server refused the request (HTTP %1).").arg(m_status);
}
