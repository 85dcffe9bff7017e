#pragma once

#include "data/local/sql_connection.h"
#include "data/store_error.h"

#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

// Owns the store's connection on the worker thread and runs jobs one at a time, in the order
// they were posted. The connection is opened (and the schema migrated) before the first job.
class StoreWorker : public QObject
{
    Q_OBJECT

public:
    using Job = std::function<void(StoreWorker &)>;

    // `openElsewhere`: another process holds the store; the opening then fails for good.
    StoreWorker(QString filePath, bool openElsewhere);
    ~StoreWorker() override;

    // The open connection; throws the StoreError of a failed opening. An opening that failed
    // because the disk was full or read-only is tried again by the next job.
    SqlConnection &connection();

    // Hands the tables changed by committed writes to the UI thread (tablesCommitted).
    void publishCommittedWrites();

    // Runs `job` on the worker thread.
    void post(Job job);

Q_SIGNALS:
    void tablesCommitted(const QSet<QString> &tables);

private:
    void run(const Job &job);
    void open();

    QString m_filePath;
    bool m_openElsewhere;
    std::unique_ptr<SqlConnection> m_connection;
    std::optional<StoreError> m_openFailure;
};
