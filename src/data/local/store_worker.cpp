#include "store_worker.h"

#include "data/local/migrations.h"

using namespace Qt::Literals::StringLiterals;

StoreWorker::StoreWorker(QString filePath, bool openElsewhere)
    : m_filePath(std::move(filePath))
    , m_openElsewhere(openElsewhere)
{ }

StoreWorker::~StoreWorker() = default;

void StoreWorker::post(Job job)
{
    QMetaObject::invokeMethod(
        this, [this, job = std::move(job)] { run(job); }, Qt::QueuedConnection);
}

void StoreWorker::run(const Job &job)
{
    open();
    job(*this);
}

SqlConnection &StoreWorker::connection()
{
    if (!m_connection)
        throw *m_openFailure;
    return *m_connection;
}

void StoreWorker::publishCommittedWrites()
{
    if (!m_connection)
        return;
    const QSet<QString> tables = m_connection->takeCommittedWrites();
    if (!tables.isEmpty())
        Q_EMIT tablesCommitted(tables);
}

void StoreWorker::open()
{
    if (m_connection || (m_openFailure && !m_openFailure->isStorageRefusal()))
        return;
    if (m_openElsewhere) {
        m_openFailure = StoreError(u"Another running process has "_s + m_filePath + u" open"_s);
        return;
    }
    try {
        auto connection = SqlConnection::open(m_filePath);
        // Reading the version first checks the file is a database before anything writes to it;
        // a damaged file fails here and stays exactly as it was.
        Migrations::checkSupported(Migrations::storedVersion(*connection));
        // WAL with synchronous FULL: a committed transaction is on disk when COMMIT returns, so it
        // survives a crash of the process and of the machine. A 16 MB page cache (SQLite's default
        // is 2 MB) holds the id index of a large table while a sync writes thousands of rows with
        // random ids into it; it grows only as pages are read.
        connection->executeScript(
            u"PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA cache_size = -16384"_s);
        Migrations::migrate(*connection);
        Migrations::createQueryIndexes(*connection);
        connection->takeCommittedWrites();
        m_connection = std::move(connection);
        m_openFailure.reset();
    } catch (const StoreError &error) {
        m_openFailure = error;
    }
}
