/*
 * Parses the backend's per-table change counters from one function call, and remembers when that
 * function is absent so it is not called again.
 */
#include "data/sync/remote_counters.h"

#include "platform/logging.h"
#include "platform/supabase/rest_client.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

RemoteCounters RemoteCounters::fromRows(const QJsonArray &rows)
{
    QHash<QString, qint64> counters;
    for (const QJsonValue &row : rows) {
        const QJsonValue table = row["table_name"_L1];
        const QJsonValue version = row["version"_L1];
        // One malformed row discards every counter, leaving all tables unknown rather than some
        // read wrongly.
        if (!table.isString() || !version.isDouble())
            return {};
        counters.insert(table.toString(), version.toInteger());
    }
    RemoteCounters result;
    result.m_counters = std::move(counters);
    return result;
}

std::optional<qint64> RemoteCounters::of(const QString &table) const
{
    if (!m_counters)
        return std::nullopt;
    return m_counters->value(table, 0);
}

RemoteCounterReader::RemoteCounterReader(RestClient &rest)
    : m_rest(rest)
{ }

QCoro::Task<RemoteCounters> RemoteCounterReader::read()
{
    if (m_missing)
        co_return {};
    try {
        const QJsonArray rows = co_await m_rest.callFunction(u"table_versions"_s);
        co_return RemoteCounters::fromRows(rows);
    } catch (const RestError &error) {
        // Only a refused 404 marks the function as missing for good; other failures try again next
        // run.
        m_missing = error.kind() == RestError::Kind::Refused && error.status() == 404;
        qCInfo(lcSync) << "no change counters this run:" << error.what();
    }
    co_return {};
}
