#pragma once

#include "platform/http_transport.h"
#include "platform/supabase/backend_config.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <stdexcept>

class AuthClient;

// A server function's failure: a status of 400 or more (with the body it came with), or no
// answer at all.
class FunctionError : public std::runtime_error
{
public:
    enum class Kind
    {
        Status,
        Unreachable,
        TimedOut,
        Cancelled,
    };

    FunctionError(Kind kind, int status = 0, QByteArray body = {});

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    QByteArray body() const { return m_body; }

private:
    Kind m_kind;
    int m_status;
    QByteArray m_body;
};

// Calls the backend's server functions as the signed-in user (or with the key alone when nobody
// is).
class FunctionsClient
{
public:
    FunctionsClient(BackendConfig config, HttpTransport &transport, AuthClient &auth);

    // The answer's body on success; FunctionError otherwise.
    QCoro::Task<QByteArray> invoke(QString name, std::optional<QJsonObject> body = std::nullopt,
        std::chrono::milliseconds timeout = std::chrono::seconds(30));

private:
    BackendConfig m_config;
    HttpTransport &m_transport;
    AuthClient &m_auth;
};
