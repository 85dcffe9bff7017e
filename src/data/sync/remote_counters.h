#pragma once

#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QString>
#include <optional>

class RestClient;

// The backend's change counter of each table as read at the start of a run: a table whose
// counter did not move has the rows it had. Unknown when the backend keeps none or the read failed.
class RemoteCounters
{
public:
    RemoteCounters() = default;
    // Rows of {"table_name": text, "version": number}; a table without a row never changed
    // (counter 0). Rows of another shape leave every counter unknown.
    static RemoteCounters fromRows(const QJsonArray &rows);

    std::optional<qint64> of(const QString &table) const;

private:
    std::optional<QHash<QString, qint64>> m_counters;
};

// Reads the counters in one request. A backend that lacks them is not asked again; any other
// failure leaves this run's counters unknown, and the engines read their tables as usual.
class RemoteCounterReader
{
public:
    explicit RemoteCounterReader(RestClient &rest);

    QCoro::Task<RemoteCounters> read();

private:
    RestClient &m_rest;
    bool m_missing = false;
};
