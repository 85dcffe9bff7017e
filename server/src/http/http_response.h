/*
 * Builds the status, header list and body of an answer. HttpConnection::send adds Content-Length
 * and Connection itself, so these factories set only the content headers. Headers are kept as a
 * list, in order and with repeats allowed.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>

struct HttpResponse
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static HttpResponse json(int status, const QByteArray &body)
    {
        HttpResponse r;
        r.status = status;
        r.body = body;
        r.headers.append(
            qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
        return r;
    }
    static HttpResponse json(int status, const QJsonObject &object)
    {
        /* Both JSON overloads serialise compactly and go through the byte-array overload, which
           sets the content type. */
        return json(status, QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    static HttpResponse json(int status, const QJsonArray &array)
    {
        return json(status, QJsonDocument(array).toJson(QJsonDocument::Compact));
    }
    static HttpResponse empty(int status)
    {
        HttpResponse r;
        r.status = status;
        return r;
    }
    /* The response has no body, so the client gets only the status and Location. */
    static HttpResponse redirect(const QByteArray &location, int status = 302)
    {
        HttpResponse r;
        r.status = status;
        r.headers.append(qMakePair(QByteArray("Location"), location));
        return r;
    }
    static HttpResponse html(int status, const QByteArray &page)
    {
        HttpResponse r;
        r.status = status;
        r.body = page;
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=utf-8")));
        return r;
    }
    /* Returns the response itself so that calls chain, as in
       HttpResponse::empty(204).withHeader(name, value). */
    HttpResponse &withHeader(const QByteArray &name, const QByteArray &value)
    {
        headers.append(qMakePair(name, value));
        return *this;
    }
};
