#include "platform/supabase/rest_client.h"

#include "platform/background_work.h"
#include "platform/logging.h"
#include "platform/supabase/auth_client.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

std::string technical(RestError::Kind kind, int status, const QString &code)
{
    return u"table request failed: kind %1, status %2, code '%3'"_s.arg(int(kind))
        .arg(status)
        .arg(code)
        .toStdString();
}

// A table or column name as it may stand in an address: the names are ours, but a name that is
// not one never reaches the server as part of a path or a filter.
bool isPlainName(const QString &name)
{
    static const QRegularExpression plain(u"^[a-z_][a-z0-9_]*$"_s);
    return plain.match(name).hasMatch();
}

// The objects of a JSON array; none when the text is not an array of objects.
std::optional<QList<QJsonObject>> parsedObjects(QByteArrayView json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), json.size()));
    if (!document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    QList<QJsonObject> objects;
    objects.reserve(array.size());
    for (const QJsonValue &value : array) {
        if (!value.isObject())
            return std::nullopt;
        objects.append(value.toObject());
    }
    return objects;
}

} // namespace

RestError::RestError(Kind kind, int status, const QString &code, const QString &message)
    : std::runtime_error(
        technical(kind, status, code) + (message.isEmpty() ? "" : ": " + message.toStdString()))
    , m_kind(kind)
    , m_status(status)
    , m_code(code)
{ }

RestClient::RestClient(BackendConfig config, HttpTransport &transport, AuthClient &auth)
    : m_config(std::move(config))
    , m_transport(transport)
    , m_auth(auth)
{ }

QCoro::Task<QList<QJsonObject>> RestClient::select(QString table, Filter equalTo)
{
    Read read = co_await selectIfChanged(
        std::move(table), std::move(equalTo), {}, std::numeric_limits<qsizetype>::max());
    if (read.parts->isEmpty())
        co_return QList<QJsonObject> {};
    // Off the UI thread: a whole table can be tens of megabytes of JSON.
    QFuture<std::optional<QList<QJsonObject>>> parsed
        = runInBackground([parts = *read.parts] { return parsedObjects(parts.at(0)); });
    std::optional<QList<QJsonObject>> rows = co_await parsed;
    if (!rows)
        throw RestError(RestError::Kind::BadAnswer, read.status);
    co_return std::move(*rows);
}

QCoro::Task<RestClient::Read> RestClient::selectIfChanged(
    QString table, Filter equalTo, QByteArray etag, qsizetype rowsPerPart)
{
    QUrl url = tableUrl(table);
    // Encoded here, every character but the unreserved ones: a "+" or "&" in a value stays
    // part of the value.
    QStringList query { u"select=*"_s };
    for (const auto &[column, value] : std::as_const(equalTo)) {
        if (!isPlainName(column))
            throw std::invalid_argument("not a column name");
        query.append(column + u"=eq."_s + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    url.setQuery(query.join(u'&'), QUrl::StrictMode);
    HttpRequest request { .method = "GET"_ba, .url = url };
    request.headers.append(std::pair("Accept-Profile"_ba, "public"_ba));
    if (!etag.isEmpty())
        request.headers.append(std::pair("If-None-Match"_ba, etag));
    HttpResponse response = co_await send(std::move(request));
    Read read { .etag = response.header("ETag"), .status = response.status };
    // "Not modified" can only answer a read that named a tag; anything else must carry rows.
    if (response.status == 304 && !etag.isEmpty()) {
        read.etag = read.etag.isEmpty() ? etag : read.etag;
        co_return read;
    }
    // Off the UI thread: a whole table can be tens of megabytes of JSON.
    // Given away, so that the parts can be cut in place.
    QFuture<std::optional<JsonArrayParts>> cut
        = runInBackground([body = std::move(response.body), rowsPerPart]() mutable {
              return JsonArrayParts::cut(std::move(body), rowsPerPart);
          });
    read.parts = co_await cut;
    if (!read.parts)
        throw RestError(RestError::Kind::BadAnswer, response.status);
    co_return read;
}

QList<QJsonObject> RestClient::objectsOf(QByteArrayView part, int status)
{
    std::optional<QList<QJsonObject>> objects = parsedObjects(part);
    if (!objects)
        throw RestError(RestError::Kind::BadAnswer, status);
    return std::move(*objects);
}

QCoro::Task<void> RestClient::upsert(QString table, QList<QJsonObject> rows, QString conflictTarget)
{
    if (rows.isEmpty())
        co_return;
    if (!isPlainName(conflictTarget))
        throw std::invalid_argument("not a column name");
    QUrl url = tableUrl(table);
    url.setQuery(u"on_conflict="_s + conflictTarget);
    QJsonArray array;
    for (const QJsonObject &row : std::as_const(rows))
        array.append(row);
    HttpRequest request {
        .method = "POST"_ba, .url = url, .body = QJsonDocument(array).toJson(QJsonDocument::Compact)
    };
    request.headers.append(std::pair("Content-Profile"_ba, "public"_ba));
    request.headers.append(std::pair("Content-Type"_ba, "application/json"_ba));
    request.headers.append(std::pair("Prefer"_ba, "resolution=merge-duplicates,return=minimal"_ba));
    co_await send(std::move(request));
}

QCoro::Task<QJsonArray> RestClient::callFunction(QString name)
{
    if (!isPlainName(name))
        throw std::invalid_argument("not a function name");
    const HttpRequest request { .method = "GET"_ba, .url = m_config.endpoint(u"/rest/v1/rpc/"_s + name) };
    const HttpResponse response = co_await send(request);
    const QJsonDocument document = QJsonDocument::fromJson(response.body);
    if (!document.isArray())
        throw RestError(RestError::Kind::BadAnswer, response.status);
    co_return document.array();
}

QCoro::Task<HttpResponse> RestClient::send(HttpRequest request)
{
    request.headers.append(m_config.headers(m_auth.bearer()));
    const HttpResponse response = co_await m_transport.send(std::move(request));
    if (const auto missing = noAnswerKind<RestError::Kind>(response))
        throw RestError(*missing);
    if (response.status >= 400) {
        const QJsonObject error = QJsonDocument::fromJson(response.body).object();
        const RestError refused(RestError::Kind::Refused, response.status, error.value("code"_L1).toString(),
            error.value("message"_L1).toString());
        qCInfo(lcNet) << refused.what();
        throw refused;
    }
    co_return response;
}

QUrl RestClient::tableUrl(const QString &table) const
{
    if (!isPlainName(table))
        throw std::invalid_argument("not a table name");
    return m_config.endpoint(u"/rest/v1/"_s + table);
}
