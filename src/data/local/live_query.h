#pragma once

#include "data/local/app_database.h"

#include <QPointer>
#include <functional>
#include <optional>

// A watched query: it reads at once and again after every committed write to a table it read.
// Results and errors arrive on the UI thread; `updated` is emitted after each of them.
class LiveQueryBase : public QObject
{
    Q_OBJECT

public:
    bool isLoading() const { return m_loading; }
    bool hasError() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // True while a read runs or is due: the result may not yet show every write committed so far.
    bool hasPendingRead() const { return m_loading || m_inFlight || m_dirty; }

Q_SIGNALS:
    void updated();

protected:
    LiveQueryBase(AppDatabase *database, QObject *parent);

    // Starts a read unless one is running; then one more read follows when it ends.
    void requestRefresh();
    virtual void fetch() = 0;
    void finishFetch(const QSet<QString> &tables, const QString &error);

    AppDatabase *m_database;

private:
    void onTablesChanged(const QSet<QString> &tables);

    QSet<QString> m_tables;
    QString m_error;
    bool m_loading = true;
    bool m_inFlight = false;
    bool m_dirty = false;
};

template <typename T> class LiveQuery : public LiveQueryBase
{
public:
    using Fetch = std::function<T(SqlConnection &)>;

    LiveQuery(AppDatabase *database, Fetch fetchFunction, QObject *parent = nullptr)
        : LiveQueryBase(database, parent)
        , m_fetch(std::move(fetchFunction))
    {
        // The first read starts from the event loop, so a result that is ready at once still
        // reaches whoever connects right after construction.
        QMetaObject::invokeMethod(this, &LiveQuery::requestRefresh, Qt::QueuedConnection);
    }

    // The latest result; empty while loading or after a failed read.
    const std::optional<T> &value() const { return m_value; }

protected:
    void fetch() override { run(); }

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
        m_value = std::move(outcome.value);
        finishFetch(outcome.tables, outcome.error);
    }

    Fetch m_fetch;
    std::optional<T> m_value;
};
