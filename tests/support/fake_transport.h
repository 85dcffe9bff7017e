/*
 * A scripted HttpTransport for client tests. Each request is recorded, then answered from a queue
 * kept under its "METHOD /path?query" key. Tests queue answers, failures or refusals under that
 * key, and can hold one key so its sends wait for release(). Tests can read the recorded requests
 * back as keys, JSON bodies or single headers.
 */
#pragma once

#include "platform/http_transport.h"

#include <QCoroSignal>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QQueue>

// A scripted network for the backend client: answers are queued per request ("POST
// /auth/v1/token?grant_type=password"), every request is recorded, and a request without a queued
// answer finds no server. Requests of the held kind wait until release().
class FakeTransport : public QObject, public HttpTransport
{
    Q_OBJECT

public:
    void answer(const QString &request, int status, const QByteArray &body = {})
    {
        m_answers[request].enqueue(HttpResponse { .status = status, .body = body });
    }
    void answer(const QString &request, HttpResponse response)
    {
        m_answers[request].enqueue(std::move(response));
    }
    void answerJson(const QString &request, int status, const QJsonObject &body)
    {
        answer(request, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }
    // Only a timeout gets an error code (OperationCanceledError); every other outcome is queued
    // with NoError.
    void failWith(const QString &request, HttpResponse::Outcome outcome)
    {
        m_answers[request].enqueue(HttpResponse { .outcome = outcome,
            .error = outcome == HttpResponse::Outcome::TimedOut ? QNetworkReply::OperationCanceledError
                                                                : QNetworkReply::NoError });
    }
    // Queues the same refusal that send() gives when a key has no answer left.
    void unreachable(const QString &request)
    {
        m_answers[request].enqueue(HttpResponse { .error = QNetworkReply::ConnectionRefusedError });
    }

    // Only one key is held at a time; a second hold() replaces the first.
    void hold(const QString &request) { m_held = request; }
    void release()
    {
        // Cleared before the signal, so requests sent after release() pass straight through.
        m_held.clear();
        Q_EMIT released();
    }

    QList<HttpRequest> requests;
    // The requests as "METHOD /path?query", in order.
    QStringList sent() const
    {
        QStringList keys;
        for (const HttpRequest &request : requests)
            keys.append(keyOf(request));
        return keys;
    }
    QJsonObject bodyOf(int index) const { return QJsonDocument::fromJson(requests.at(index).body).object(); }
    // The name matches regardless of case; an absent header gives an empty array. `index` must be
    // a valid position in `requests`.
    QByteArray headerOf(int index, const QByteArray &name) const
    {
        for (const auto &[header, value] : requests.at(index).headers) {
            if (header.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return {};
    }

    QCoro::Task<HttpResponse> send(HttpRequest request) override
    {
        // The key is taken before the request is moved into `requests`.
        const QString key = keyOf(request);
        requests.append(std::move(request));
        // Every held send waits on the same signal, so one release() resumes them all.
        if (key == m_held)
            co_await qCoro(this, &FakeTransport::released);
        // The queue is read only after any hold ends, so an answer queued while a request waits is
        // the one it gets.
        QQueue<HttpResponse> &queued = m_answers[key];
        co_return queued.isEmpty() ? HttpResponse { .error = QNetworkReply::ConnectionRefusedError }
                                   : queued.dequeue();
    }

Q_SIGNALS:
    void released();

private:
    static QString keyOf(const HttpRequest &request)
    {
        const QString query = request.url.query();
        return QString::fromLatin1(request.method) + u' ' + request.url.path()
            + (query.isEmpty() ? QString() : u'?' + query);
    }

    QHash<QString, QQueue<HttpResponse>> m_answers;
    QString m_held;
};
