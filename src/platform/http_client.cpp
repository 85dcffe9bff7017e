/*
 * Wraps QNetworkAccessManager so that requests can be co_awaited with a timeout. get and send
 * build the request, always loading from the network, and hand the reply to await. await registers
 * a Pending record, suspends until the reply finishes, times out or is cancelled, then builds an
 * HttpResponse. resumeWaiting, reached from the reply's finished signal or the destructor, is the
 * only place that resumes a caller and does so at most once.
 */
#include "platform/http_client.h"

#include "platform/logging.h"

#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QTimer>

HttpClient::HttpClient(QObject *parent)
    : HttpClient(nullptr, parent)
{ }

HttpClient::HttpClient(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent)
    , m_network(network ? network : new QNetworkAccessManager(this))
{ }

HttpClient::~HttpClient()
{
    // Aborting emits `finished`, which resumes each caller before this client is gone.
    const QList<QNetworkReply *> replies = m_inFlight.keys();
    for (QNetworkReply *reply : replies) {
        if (Pending *pending = m_inFlight.value(reply)) {
            // Marked Cancelled before the abort, so the resumed caller reports a cancellation
            // rather than Finished.
            pending->outcome = HttpResponse::Outcome::Cancelled;
            reply->abort();
        }
        // Resumes the caller in case it is still waiting after the abort; for a caller already
        // resumed, its entry is gone and this does nothing.
        resumeWaiting(reply);
    }
}

QCoro::Task<HttpResponse> HttpClient::get(QNetworkRequest request, std::chrono::milliseconds timeout)
{
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return await(m_network->get(request), timeout);
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    QNetworkRequest networkRequest(request.url);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto &[name, value] : std::as_const(request.headers))
        networkRequest.setRawHeader(name, value);
    return await(m_network->sendCustomRequest(networkRequest, request.method, request.body), request.timeout);
}

QCoro::Task<HttpResponse> HttpClient::await(QNetworkReply *reply, std::chrono::milliseconds timeout)
{
    // The manager owns the reply and deletes it if it goes first; deleteLater because the reply
    // may still be delivering its signals.
    const QPointer<QNetworkReply> guarded = reply;
    // Runs when the coroutine frame ends, whichever co_return is taken.
    const auto release = qScopeGuard([&guarded] {
        if (guarded)
            guarded->deleteLater();
    });

    // Lives in the coroutine frame, so its address stays valid while the caller is suspended.
    Pending pending;
    m_inFlight.insert(reply, &pending);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { resumeWaiting(reply); });
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, &pending] {
        // The outcome is set before the abort, so the finished signal the abort brings resumes the
        // caller with TimedOut.
        pending.outcome = HttpResponse::Outcome::TimedOut;
        reply->abort();
    });
    timer->start(timeout);

    co_await FinishedAwaiter { reply, &pending };
    // Removed before the frame ends, so resumeWaiting never reads a Pending that no longer exists.
    m_inFlight.remove(reply);
    // The timer refers to this frame's `pending`; the reply (its parent) lives on until deleteLater.
    if (guarded)
        timer->stop();

    HttpResponse response { .outcome = pending.outcome };
    // Cancelled, timed out or deleted replies return only the outcome, with an empty body and no
    // headers.
    if (!guarded || response.outcome != HttpResponse::Outcome::Finished)
        co_return response;
    response.error = guarded->error();
    response.status = guarded->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.headers = guarded->rawHeaderPairs();
    response.body = guarded->readAll();
    if (!response.answered())
        qCInfo(lcNet) << "request failed:" << guarded->url().toDisplayString() << guarded->errorString();
    co_return response;
}

void HttpClient::FinishedAwaiter::await_suspend(std::coroutine_handle<> waiting)
{
    // The caller stays suspended until resumeWaiting takes this handle.
    pending->waiting = waiting;
}

void HttpClient::resumeWaiting(QNetworkReply *reply)
{
    Pending *pending = m_inFlight.value(reply);
    if (!pending || !pending->waiting)
        return;
    // The handle is cleared before resuming, so a second finished signal or the destructor cannot
    // resume the same caller again.
    const std::coroutine_handle<> waiting = std::exchange(pending->waiting, {});
    waiting.resume();
}
