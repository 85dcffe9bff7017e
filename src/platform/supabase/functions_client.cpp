/*
 * Posts to the backend's server functions by name and turns every outcome except a status under
 * 400 into a FunctionError. The error's what() holds only the kind and the status.
 */
#include "platform/supabase/functions_client.h"

#include "platform/logging.h"
#include "platform/supabase/auth_client.h"

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

std::string technical(FunctionError::Kind kind, int status)
{
    switch (kind) {
    case FunctionError::Kind::Status:
        return "function call failed: status " + std::to_string(status);
    case FunctionError::Kind::Unreachable:
        return "function call failed: no answer";
    case FunctionError::Kind::TimedOut:
        return "function call failed: timed out";
    case FunctionError::Kind::Cancelled:
        break;
    }
    // Cancelled falls out of the switch and shares this last return.
    return "function call cancelled";
}

} // namespace

FunctionError::FunctionError(Kind kind, int status, QByteArray body)
    : std::runtime_error(technical(kind, status))
    , m_kind(kind)
    , m_status(status)
    , m_body(std::move(body))
{ }

FunctionsClient::FunctionsClient(BackendConfig config, HttpTransport &transport, AuthClient &auth)
    : m_config(std::move(config))
    , m_transport(transport)
    , m_auth(auth)
{ }

QCoro::Task<QByteArray> FunctionsClient::invoke(
    QString name, std::optional<QJsonObject> body, std::chrono::milliseconds timeout)
{
    HttpRequest request {
        .method = "POST"_ba, .url = m_config.endpoint(u"/functions/v1/"_s + name), .timeout = timeout
    };
    // The bearer is read at each call, so a call made after sign-in or sign-out uses the token of
    // that moment.
    request.headers = m_config.headers(m_auth.bearer());
    if (body) {
        // Without a body, neither Content-Type nor a body is sent.
        request.headers.append(std::pair("Content-Type"_ba, "application/json"_ba));
        request.body = QJsonDocument(*body).toJson(QJsonDocument::Compact);
    }
    const HttpResponse response = co_await m_transport.send(std::move(request));
    if (const auto missing = noAnswerKind<FunctionError::Kind>(response))
        throw FunctionError(*missing);
    if (response.status >= 400) {
        // Only the function's name and the status are logged; the body travels in the error for
        // the caller.
        qCInfo(lcNet) << "function" << name << "answered" << response.status;
        throw FunctionError(FunctionError::Kind::Status, response.status, response.body);
    }
    co_return response.body;
}
