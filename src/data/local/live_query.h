#pragma once

#include "data/live_value.h"
#include "data/local/app_database.h"

#include <QPointer>
#include <QSet>
#include <functional>
#include <optional>

// When a watched query reads again: after every committed write to a table its last read
// touched, one read at a time, with one more read queued when writes land during a read.
class QueryRefresh
{
public:
    explicit QueryRefresh(std::function<void()> fetch)
        : m_fetch(std::move(fetch))
    { }

    bool isPending(bool loading) const { return loading || m_inFlight || m_dirty; }
    void request();
    void onTablesChanged(const QSet<QString> &tables);
    // Records the tables the read touched; the caller publishes the result, then calls again().
    void finish(const QSet<QString> &tables);
    // Starts the read queued while the last one ran, if any.
    void again();

private:
    std::function<void()> m_fetch;
    QSet<QString> m_tables;
    bool m_inFlight = false;
    bool m_dirty = false;
};

// A watched SQL query: it reads at once and again after every committed write to a table it read.
// Results and errors arrive on the UI thread; `updated` is emitted after each of them.
template <typename T> class LiveQuery : public LiveValue<T>
{
public:
    using Fetch = std::function<T(SqlConnection &)>;

    LiveQuery(AppDatabase *database, Fetch fetchFunction, QObject *parent = nullptr)
        : LiveValue<T>(parent)
        , m_database(database)
        , m_fetch(std::move(fetchFunction))
        , m_refresh([this] { run(); })
    {
        QObject::connect(database, &AppDatabase::tablesChanged, this,
            [this](const QSet<QString> &tables) { m_refresh.onTablesChanged(tables); });
        // The first read starts from the event loop, so a result that is ready at once still
        // reaches whoever connects right after construction.
        QMetaObject::invokeMethod(
            this, [this] { m_refresh.request(); }, Qt::QueuedConnection);
    }

    bool hasPendingRead() const override { return m_refresh.isPending(this->isLoading()); }

private:
    struct Outcome
    {
        std::optional<T> value;
        QSet<QString> tables;
        QString error;
    };

    QCoro::Task<void> run()
    {
        QPointer<LiveQuery> self(this);
        Outcome outcome;
        auto job = [fetch = m_fetch](SqlConnection &connection) {
            Outcome result;
            connection.startReadCapture();
            try {
                result.value = fetch(connection);
            } catch (const StoreError &error) {
                result.error = error.message();
            }
            result.tables = connection.takeReadTables();
            return result;
        };
        auto reading = m_database->read(std::move(job));
        try {
            outcome = co_await std::move(reading);
        } catch (const StoreError &error) {
            outcome.error = error.message();
        }
        if (!self)
            co_return;
        m_refresh.finish(outcome.tables);
        this->settle(std::move(outcome.value), outcome.error);
        // A listener may have dropped the query on `updated`.
        if (self)
            m_refresh.again();
    }

    AppDatabase *m_database;
    Fetch m_fetch;
    QueryRefresh m_refresh;
};
