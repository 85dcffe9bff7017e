/*
 * Turns database errors and caller-authentication failures into JSON HTTP error responses.
 * restError() gives every response the fields code, message, details and hint, sending empty
 * details and hints as null. restDatabaseError() derives the status from the SQLSTATE through
 * statusFor().
 */
#include "rest/postgrest_error.h"

using namespace Qt::StringLiterals;

namespace {

QJsonValue textOrNull(const QString &s)
{
    return s.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(s);
}

int statusFor(const QByteArray &state, const Caller &caller)
{
    // Specific codes are tested before their class prefixes, so 23505 (unique violation) gives 409
    // while other 23xxx codes fall to 400 below. Likewise, 42501 (insufficient privilege) gives
    // 401 for anon and 403 otherwise, rather than 400.
    if (state == "23505" || state == "23503")
        return 409;
    if (state == "42501")
        return caller.role == "anon"_L1 ? 401 : 403;
    if (state == "42P01" || state == "42883")
        return 404;
    // Connection exceptions (class 08), insufficient resources (class 53) and admin shutdown
    // (57P01) are answered with 503.
    if (state.startsWith("08") || state.startsWith("53") || state == "57P01")
        return 503;
    if (state.startsWith("22") || state.startsWith("23") || state.startsWith("42") || state == "P0001")
        return 400;
    return 500;
}

} // namespace

HttpResponse restError(
    int status, const QString &code, const QString &message, const QString &details, const QString &hint)
{
    return HttpResponse::json(status,
        QJsonObject { { u"code"_s, code }, { u"message"_s, message }, { u"details"_s, textOrNull(details) },
            { u"hint"_s, textOrNull(hint) } });
}

HttpResponse restDatabaseError(const PgError &error, const Caller &caller)
{
    // An empty SQLSTATE means the server sent no error, so the failure is reported as a client or
    // connection problem.
    if (error.sqlState.isEmpty())
        return restError(503, u"PGRST001"_s, u"Database client error. Retrying the connection."_s);
    return restError(statusFor(error.sqlState, caller), QString::fromUtf8(error.sqlState),
        QString::fromUtf8(error.message), QString::fromUtf8(error.detail), QString::fromUtf8(error.hint));
}

HttpResponse restCallerError(const Caller &caller)
{
    switch (caller.error) {
    case Caller::Error::MissingApiKey:
        // These two bodies carry only a message and a hint, unlike the four fields restError()
        // writes.
        return HttpResponse::json(401,
            QJsonObject { { u"message"_s, u"No API key found in request"_s },
                { u"hint"_s, u"No `apikey` request header or url param was found."_s } });
    case Caller::Error::InvalidApiKey:
        return HttpResponse::json(401,
            QJsonObject { { u"message"_s, u"Invalid API key"_s },
                { u"hint"_s, u"Double check your Supabase `anon` or `service_role` API key."_s } });
    case Caller::Error::ExpiredJwt:
        return restError(401, u"PGRST303"_s, u"JWT expired"_s)
            .withHeader(
                "WWW-Authenticate", "Bearer error=\"invalid_token\", error_description=\"JWT expired\"");
    case Caller::Error::BadRole:
        return restError(401, u"PGRST301"_s, u"JWT role is not allowed"_s);
    // InvalidJwt and None both fall through to the generic decode-failure response.
    case Caller::Error::InvalidJwt:
    case Caller::Error::None:
        break;
    }
    return restError(401, u"PGRST301"_s, u"JWT could not be decoded"_s)
        .withHeader("WWW-Authenticate",
            "Bearer error=\"invalid_token\", error_description=\"JWT could not be decoded\"");
}
