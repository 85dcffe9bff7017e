#pragma once

#include "platform/http_transport.h"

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

// The one way out to the network: every HTTP request of the app goes through one client. A request
// still running when the client is destroyed is aborted, and its caller resumes at once with
// `Cancelled`, so no coroutine is left waiting for an answer that can no longer come.
class HttpClient : public QObject, public HttpTransport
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
    // Any method, with the request's headers and body; never served from a cache.
    QCoro::Task<HttpResponse> send(HttpRequest request) override;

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
