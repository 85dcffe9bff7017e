#pragma once

#include "http/http_request.h"
#include "http/http_response.h"

#include <QJsonObject>
#include <optional>

// Reading and checking what clients send to the auth API.
namespace authinput {

// The request body as a JSON object; an empty body is an empty object, anything else is nullopt.
std::optional<QJsonObject> jsonObject(const QByteArray &body);
// A JSON object the database built, such as auth.user_json().
QJsonObject parseJsonText(const QByteArray &json);
HttpResponse badJson(const HttpRequest &request);

bool validEmail(const QString &email);
// The error for an address that is not one, for sign-up and e-mail change alike.
HttpResponse invalidEmail(const HttpRequest &request);
// Too long for bcrypt or too short: the error to answer with; nullopt for a usable password.
std::optional<HttpResponse> passwordProblem(const HttpRequest &request, const QString &password);

// A PKCE challenge and its method ("s256" or "plain", any case) as /authorize and /signup take
// them: the error to answer with, or nullopt.
std::optional<HttpResponse> pkceProblem(
    const HttpRequest &request, const QString &challenge, const QString &method);

// Who the rate limits count a request against.
QString clientKey(const HttpRequest &request);

} // namespace authinput
