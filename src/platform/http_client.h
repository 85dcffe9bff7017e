#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <coroutine>

class QNetworkAccessManager;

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
    QByteArray body;

    bool cancelled() const { return outcome == Outcome::Cancelled; }
    // The server answered, with whatever status; a transport error, the time-out and a
    // cancellation leave no answer.
    bool answered() const { return outcome == Outcome::Finished && status != 0; }
};

// The one way out to the network: every HTTP request of the app goes through one client. A request
// still running when the client is destroyed is aborted, and its caller resumes at once with
// `Cancelled`, so no coroutine is left waiting for an answer that can no longer come.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    // With its own network access manager.
    explicit HttpClient(QObject *parent = nullptr);
    // Over `network`, which must outlive the client (tests hand in one that counts requests).
    explicit HttpClient(QNetworkAccessManager *network, QObject *parent = nullptr);
    ~HttpClient() override;

    // GET, never served from a cache; aborted after `timeout`.
    QCoro::Task<HttpResponse> get(QNetworkRequest request, std::chrono::milliseconds timeout);

    int requestsInFlight() const { return int(m_inFlight.size()); }

private:
    struct Pending
    {
        std::coroutine_handle<> waiting;
        HttpResponse::Outcome outcome = HttpResponse::Outcome::Finished;
    };

    // Suspends until the reply's `finished`, which resumes the caller directly.
    struct FinishedAwaiter
    {
        QNetworkReply *reply;
        Pending *pending;

        bool await_ready() const { return reply->isFinished(); }
        void await_suspend(std::coroutine_handle<> waiting);
        void await_resume() const { }
    };

    QCoro::Task<HttpResponse> await(QNetworkReply *reply, std::chrono::milliseconds timeout);
    void resumeWaiting(QNetworkReply *reply);

    QNetworkAccessManager *m_network;
    QHash<QNetworkReply *, Pending *> m_inFlight;
};
