#pragma once

#include "platform/http_transport.h"

#include <QList>

// Passes every request on and keeps what crossed the wire: each answer's status and the bytes of
// each request and answer (head and body, as HTTP/1.1 would send them).
class CountingTransport : public HttpTransport
{
public:
    explicit CountingTransport(HttpTransport &inner)
        : m_inner(inner)
    { }

    QCoro::Task<HttpResponse> send(HttpRequest request) override
    {
        qint64 sent = request.method.size() + request.url.toEncoded().size() + request.body.size() + 12;
        for (const auto &[name, value] : request.headers)
            sent += name.size() + value.size() + 4;
        bytesSent += sent;
        HttpResponse response = co_await m_inner.send(std::move(request));
        qint64 received = response.body.size() + 17;
        for (const auto &[name, value] : response.headers)
            received += name.size() + value.size() + 4;
        bytesReceived += received;
        bodyBytesReceived += response.body.size();
        statuses.append(response.status);
        co_return response;
    }

    void reset()
    {
        bytesSent = 0;
        bytesReceived = 0;
        bodyBytesReceived = 0;
        statuses.clear();
    }

    qint64 bytesSent = 0;
    qint64 bytesReceived = 0;
    qint64 bodyBytesReceived = 0;
    QList<int> statuses;

private:
    HttpTransport &m_inner;
};
