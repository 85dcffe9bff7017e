#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// What the app asks of the "ai" function, checked before any model sees it: the action must be
// one of six and its fields of the right type and size. Only the known fields go to the model.
struct AiRequest
{
    QString action;
    QJsonObject input; // the accepted fields, without "action"
    QString error; // "unknown_action" or "invalid_request"; empty when the request is usable

    static const QStringList &actions();
    static AiRequest parse(const QByteArray &body);
    QString userMessage() const;
};
