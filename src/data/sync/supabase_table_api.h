#pragma once

#include "data/local/record_mapping.h"
#include "data/sync/synced_table.h"
#include "platform/background_work.h"
#include "platform/clock.h"
#include "platform/supabase/realtime_client.h"
#include "platform/supabase/rest_client.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QList>
#include <algorithm>
#include <exception>

// The backend table of one record type, as one signed-in user reads and writes it. It keeps the
// rows of its last read: when the server says they have not changed since, they are given again
// without being sent or parsed anew.
template <typename R> class SupabaseTableApi
{
public:
    // Some of the rows of one answer, read from JSON, or why one of them could not be.
    struct Part
    {
        QList<R> rows;
        std::exception_ptr failure;
    };
    struct Rows
    {
        // The rows in the backend's order, in parts converted off the UI thread: the first can be
        // used while the pool's threads still convert the later ones.
        QList<QFuture<Part>> parts;
        // The server said nothing changed since the last read: `parts` are that read's.
        bool unchanged = false;
    };

    SupabaseTableApi(RestClient &rest, RealtimeClient *realtime, QString userId, const Clock &clock)
        : m_rest(rest)
        , m_realtime(realtime)
        , m_userId(std::move(userId))
        , m_clock(clock)
    { }

    // Every row of the user the backend gives; a row a lenient reader does not accept is left out.
    QCoro::Task<Rows> fetchAll();
    // Inserts the rows, or overwrites them where their key exists. Nothing is sent for no rows;
    // many rows go in several requests, as a server takes bodies of limited size.
    QCoro::Task<void> upsertAll(QList<R> rows);
    // The table's change feed for this user, or none without a realtime client. The caller owns it.
    RealtimeChannel *changes() const;

    // Rows per part: as many as the store writes in one go, so that writing one part keeps the
    // store busy while the next is parsed and converted.
    static constexpr qsizetype partRows = 10000;

    // The rows of one part once converted; throws what kept one of them from being read.
    static QCoro::Task<QList<R>> rowsOf(QFuture<Part> part);

    QString table() const { return SyncedTable<R>::remote.toString(); }
    QString userId() const { return m_userId; }

private:
    static Part convert(QByteArrayView json, int status, const QDateTime &now);
    static QList<QFuture<Part>> convertInParts(const RestClient::Read &read, const QDateTime &now);
    // Whether the last read's rows were all converted: only then may its tag stand for them.
    bool lastRowsUsable() const;

    // Rows per request: a task is under a kilobyte in JSON, so a request stays far below the
    // megabytes a server accepts.
    static constexpr qsizetype pushBatch = 2000;

    RestClient &m_rest;
    RealtimeClient *m_realtime;
    QString m_userId;
    const Clock &m_clock;
    QByteArray m_etag;
    QList<QFuture<Part>> m_lastParts;
};

template <typename R> QCoro::Task<typename SupabaseTableApi<R>::Rows> SupabaseTableApi<R>::fetchAll()
{
    RestClient::Filter filter;
    // Subtasks carry no user id: which of them the user may see is the backend's rule.
    if (carriesUserId<R>())
        filter.append({ QStringLiteral("user_id"), m_userId });
    const QString name = table();
    // A row that did not fit must not leave a tag that would hide the next answer.
    if (!lastRowsUsable())
        m_etag.clear();
    RestClient::Read read = co_await m_rest.selectIfChanged(name, std::move(filter), m_etag, partRows);
    if (!read.parts)
        co_return Rows { .parts = m_lastParts, .unchanged = true };
    m_etag = read.etag;
    m_lastParts = convertInParts(read, m_clock.now());
    co_return Rows { .parts = m_lastParts };
}

template <typename R> bool SupabaseTableApi<R>::lastRowsUsable() const
{
    return std::all_of(m_lastParts.begin(), m_lastParts.end(),
        [](const QFuture<Part> &part) { return part.isFinished() && !part.result().failure; });
}

template <typename R>
QList<QFuture<typename SupabaseTableApi<R>::Part>> SupabaseTableApi<R>::convertInParts(
    const RestClient::Read &read, const QDateTime &now)
{
    QList<QFuture<Part>> parts;
    for (qsizetype i = 0; i < read.parts->size(); ++i) {
        parts.append(runInBackground(
            [json = *read.parts, i, status = read.status, now] { return convert(json.at(i), status, now); }));
    }
    return parts;
}

template <typename R>
typename SupabaseTableApi<R>::Part SupabaseTableApi<R>::convert(
    QByteArrayView json, int status, const QDateTime &now)
{
    Part converted;
    try {
        const QList<QJsonObject> objects = RestClient::objectsOf(json, status);
        converted.rows.reserve(objects.size());
        for (const QJsonObject &object : objects) {
            if (std::optional<R> row = SyncedTable<R>::fromJson(object, now))
                converted.rows.append(std::move(*row));
        }
    } catch (...) {
        converted.failure = std::current_exception();
    }
    return converted;
}

template <typename R> QCoro::Task<QList<R>> SupabaseTableApi<R>::rowsOf(QFuture<Part> part)
{
    Part converted = co_await part;
    if (converted.failure)
        std::rethrow_exception(converted.failure);
    co_return std::move(converted.rows);
}

template <typename R> QCoro::Task<void> SupabaseTableApi<R>::upsertAll(QList<R> rows)
{
    const QString name = table();
    const QString conflictTarget = tableOf<R>().primaryKey();
    for (qsizetype start = 0; start < rows.size(); start += pushBatch) {
        QList<QJsonObject> json;
        json.reserve(std::min(pushBatch, rows.size() - start));
        for (const R &row : rows.mid(start, pushBatch))
            json.append(SyncedTable<R>::toJson(row));
        co_await m_rest.upsert(name, std::move(json), conflictTarget);
    }
}

template <typename R> RealtimeChannel *SupabaseTableApi<R>::changes() const
{
    if (!m_realtime)
        return nullptr;
    const QString filter = carriesUserId<R>() ? QStringLiteral("user_id=eq.") + m_userId : QString();
    return m_realtime->channel(SyncedTable<R>::channel + m_userId, table(), filter);
}
