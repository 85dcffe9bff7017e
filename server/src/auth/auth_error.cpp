/*
 * Builds auth error replies in one of two JSON shapes, chosen by whether the request carries the
 * x-supabase-api-version header.
 */
#include "auth/auth_error.h"

using namespace Qt::StringLiterals;

HttpResponse authError(const HttpRequest &request, int status, const QString &code, const QString &message,
    const QJsonObject &extra)
{
    const QByteArray version = request.header("x-supabase-api-version");
    // Fields from extra are kept, but a key named like code or message is overwritten by the
    // values set below.
    QJsonObject body = extra;
    if (!version.isEmpty()) {
        body.insert(u"code"_s, code);
        body.insert(u"message"_s, message);
        return HttpResponse::json(status, body).withHeader("X-Supabase-Api-Version", version);
    }
    // Without the header, "code" holds the numeric HTTP status and the string code moves to
    // error_code.
    body.insert(u"code"_s, status);
    body.insert(u"error_code"_s, code);
    body.insert(u"msg"_s, message);
    return HttpResponse::json(status, body);
}
