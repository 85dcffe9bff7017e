#pragma once

#include "platform/http_transport.h"

#include <QCoreApplication>
#include <QString>
#include <stdexcept>

// How an authentication call failed. `text()` is what the user is shown; `what()` is for the log
// and never holds a token, a password or an address typed by the user.
class AuthError : public std::runtime_error
{
    Q_DECLARE_TR_FUNCTIONS(AuthError)

public:
    enum class Kind
    {
        Refused, // the server answered with an error
        Unreachable, // no answer: no network, connection refused, TLS failure
        TimedOut,
        Cancelled, // the client went away first
        BadAnswer, // an answer of success that does not hold what it must
        NotSignedIn, // the call needs a session and there is none
        LinkRefused, // a returning sign-in link this device did not start, or one used before
        BrowserUnavailable, // the provider's sign-in page could not be opened
    };

    AuthError(Kind kind, int status = 0, const QString &code = {}, const QString &serverMessage = {});

    // The error an answer or its absence stands for.
    static AuthError fromResponse(const HttpResponse &response);

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    // The server's error code ("invalid_credentials", …); empty when it gave none.
    QString code() const { return m_code; }
    // Worth trying again later: no answer, or a passing failure of the server.
    bool isRetryable() const;
    QString text() const;

private:
    Kind m_kind;
    int m_status;
    QString m_code;
    QString m_serverMessage;
};
