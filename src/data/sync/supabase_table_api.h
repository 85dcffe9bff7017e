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
#include <QThreadPool>
#include <algorithm>
#include <exception>

// The backend table of one record type, as one signed-in user reads and writes it. It keeps the
// rows of its last read: when the server says they have not changed since, they are given again
// without being sent or parsed anew.
template <typename R> class SupabaseTableApi
{
public:
    struct Rows
    {
        QList<R> rows;
        // The server said nothing changed since the last read: `rows` are that read's.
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

    QString table() const { return SyncedTable<R>::remote.toString(); }
    QString userId() const { return m_userId; }

private:
    // The rows read from JSON, or why one of them could not be.
    struct Converted
    {
        QList<R> rows;
        std::exception_ptr failure;
    };
    static Converted convert(const QList<QJsonObject> &json, const QDateTime &now);
    // All rows, converted off the UI thread in parts that the pool's threads share: a first run
    // reads a hundred thousand rows.
    static QCoro::Task<QList<R>> convertAll(QList<QJsonObject> json, QDateTime now);

    // Fewer rows than this are converted in one part: splitting them would cost more than it saves.
    static constexpr qsizetype convertPart = 2000;
    // Rows per request: a task is under a kilobyte in JSON, so a request stays far below the
    // megabytes a server accepts.
    static constexpr qsizetype pushBatch = 2000;

    RestClient &m_rest;
    RealtimeClient *m_realtime;
    QString m_userId;
    const Clock &m_clock;
    QByteArray m_etag;
    QList<R> m_lastRows;
};

template <typename R> QCoro::Task<typename SupabaseTableApi<R>::Rows> SupabaseTableApi<R>::fetchAll()
{
    RestClient::Filter filter;
    // Subtasks carry no user id: which of them the user may see is the backend's rule.
    if (carriesUserId<R>())
        filter.append({ QStringLiteral("user_id"), m_userId });
    const QString name = table();
    RestClient::Read read = co_await m_rest.selectIfChanged(name, std::move(filter), m_etag);
    if (!read.rows)
        co_return Rows { .rows = m_lastRows, .unchanged = true };

    QList<R> rows = co_await convertAll(std::move(*read.rows), m_clock.now());
    // Kept only once the whole answer was read: a row that did not fit must not leave a tag
    // that would hide the next answer.
    m_etag = read.etag;
    m_lastRows = rows;
    co_return Rows { .rows = std::move(rows) };
}

template <typename R>
typename SupabaseTableApi<R>::Converted SupabaseTableApi<R>::convert(
    const QList<QJsonObject> &json, const QDateTime &now)
{
    Converted converted;
    try {
        converted.rows.reserve(json.size());
        for (const QJsonObject &object : json) {
            if (std::optional<R> row = SyncedTable<R>::fromJson(object, now))
                converted.rows.append(std::move(*row));
        }
    } catch (...) {
        converted.failure = std::current_exception();
    }
    return converted;
}

template <typename R>
QCoro::Task<QList<R>> SupabaseTableApi<R>::convertAll(QList<QJsonObject> json, QDateTime now)
{
    const qsizetype threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
    const qsizetype partSize = std::max(convertPart, (json.size() + threads - 1) / threads);
    QList<QFuture<Converted>> parts;
    for (qsizetype start = 0; start < json.size(); start += partSize)
        parts.append(runInBackground([part = json.mid(start, partSize), now] { return convert(part, now); }));
    json = {};
    QList<R> rows;
    std::exception_ptr failure;
    for (QFuture<Converted> &part : parts) {
        // Every part is awaited, also after a failure: none may outlive the call.
        Converted converted = co_await part;
        if (converted.failure && !failure)
            failure = converted.failure;
        if (rows.isEmpty())
            rows = std::move(converted.rows);
        else
            rows.append(std::move(converted.rows));
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return rows;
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
