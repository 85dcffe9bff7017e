#pragma once

#include "platform/http_transport.h"
#include "platform/supabase/backend_config.h"
#include "platform/supabase/json_array_parts.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>

class AuthClient;

// A table read or write the backend did not do: a refusal (with its status, code and message) or
// no answer.
class RestError : public std::runtime_error
{
public:
    enum class Kind
    {
        Refused,
        Unreachable,
        TimedOut,
        Cancelled,
        BadAnswer, // a success whose body is not the rows it should be
    };

    explicit RestError(Kind kind, int status = 0, const QString &code = {}, const QString &message = {});

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    QString code() const { return m_code; }

private:
    Kind m_kind;
    int m_status;
    QString m_code;
};

// The backend's tables, read and written as the signed-in user: the server's row-level rules
// decide which rows that is.
class RestClient
{
public:
    using Filter = QList<std::pair<QString, QString>>;

    // A table read that may have found the rows unchanged since the read that gave `etag`.
    struct Read
    {
        // The rows, as the texts of JSON arrays of at most the asked number of rows each, in
        // order (see `objectsOf`); none when the server said they are the same as at `etag`.
        std::optional<JsonArrayParts> parts;
        // The server's tag for this answer; empty when it gives none.
        QByteArray etag;
        int status = 0;
    };

    RestClient(BackendConfig config, HttpTransport &transport, AuthClient &auth);

    // Every column of the rows of `table` whose columns equal the given values.
    QCoro::Task<QList<QJsonObject>> select(QString table, Filter equalTo = {});
    // The same read, asking the server to answer "not modified" when the rows still carry `etag`
    // (the tag of an earlier answer to the same read). The rows come in parts of `rowsPerPart`
    // rows, so that a large answer can be parsed and used part by part.
    QCoro::Task<Read> selectIfChanged(QString table, Filter equalTo, QByteArray etag, qsizetype rowsPerPart);
    // The objects of one part of a read that answered with `status`; throws RestError when it is
    // not an array of objects. Parsing takes time: a large part is best parsed off the UI thread.
    static QList<QJsonObject> objectsOf(QByteArrayView part, int status);
    // Inserts the rows, and overwrites whole the rows that exist already under `conflictTarget`.
    // The rows must all have the same keys. Nothing is sent for no rows.
    QCoro::Task<void> upsert(
        QString table, QList<QJsonObject> rows, QString conflictTarget = QStringLiteral("id"));
    // Calls the database function `name` without arguments (/rest/v1/rpc/<name>); yields the rows
    // it returns.
    QCoro::Task<QJsonArray> callFunction(QString name);

private:
    QCoro::Task<HttpResponse> send(HttpRequest request);
    QUrl tableUrl(const QString &table) const;

    BackendConfig m_config;
    HttpTransport &m_transport;
    AuthClient &m_auth;
};
