#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkReply>
#include <QUrl>
#include <chrono>
#include <optional>
#include <utility>

// One request as the backend client sends it.
struct HttpRequest
{
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::milliseconds timeout { 15000 };
};

// What one request came to. `Cancelled` means the client went away first (the app is closing):
// the caller should end without acting on it.
struct HttpResponse
{
    enum class Outcome
    {
        Finished,
        TimedOut,
        Cancelled
    };

    Outcome outcome = Outcome::Finished;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The value of the answer's header `name` (any case); empty when it has none.
    QByteArray header(QByteArrayView name) const
    {
        for (const auto &[key, value] : headers) {
            if (name.compare(key, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }

    bool cancelled() const { return outcome == Outcome::Cancelled; }
    // The server answered, with whatever status; a transport error, the time-out and a
    // cancellation leave no answer.
    bool answered() const { return outcome == Outcome::Finished && status != 0; }
};

// The kind of a client's error that stands for a request left without an answer (`Kind` has
// Cancelled, TimedOut and Unreachable); none when the server answered.
template <typename Kind> std::optional<Kind> noAnswerKind(const HttpResponse &response)
{
    if (response.cancelled())
        return Kind::Cancelled;
    if (response.outcome == HttpResponse::Outcome::TimedOut)
        return Kind::TimedOut;
    if (!response.answered())
        return Kind::Unreachable;
    return std::nullopt;
}

// The seam between the backend client and the network: the app sends through HttpClient, unit
// tests through a scripted fake.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
};
