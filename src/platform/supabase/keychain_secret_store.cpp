/*
 * Keeps secrets in the system keychain through QtKeychain jobs, each run by run() with a timeout,
 * and falls back to an in-memory store from the first failure on. giveUp clears m_available once
 * and emits becameUnavailable; after that, read, write and remove go only to memory.
 */
#include "platform/supabase/keychain_secret_store.h"

#include "platform/logging.h"

#include <QCoroSignal>
#include <QPointer>
#include <qt6keychain/keychain.h>

KeychainSecretStore::KeychainSecretStore(QString service, QObject *parent)
    : QObject(parent)
    , m_service(std::move(service))
{ }

QCoro::Task<std::optional<QByteArray>> KeychainSecretStore::read(QString key)
{
    if (m_available) {
        // Held through a QPointer because the job deletes itself once finished, so it is checked
        // before use.
        QPointer job = new QKeychain::ReadPasswordJob(m_service, this);
        job->setKey(key);
        const bool answered = co_await run(job, true);
        // A missing entry counts as answered and reads as none; a failed run falls through to
        // memory, which holds whatever was written there after an earlier failure.
        if (answered && job)
            co_return job->error() == QKeychain::NoError ? std::optional(job->binaryData()) : std::nullopt;
    }
    co_return co_await m_memory.read(key);
}

QCoro::Task<void> KeychainSecretStore::write(QString key, QByteArray value)
{
    if (m_available) {
        auto *job = new QKeychain::WritePasswordJob(m_service, this);
        job->setKey(key);
        job->setBinaryData(value);
        if (co_await run(job))
            co_return;
    }
    co_await m_memory.write(key, value);
}

QCoro::Task<void> KeychainSecretStore::remove(QString key)
{
    // Memory is cleared first and every time, so a value kept there after a failure cannot outlive
    // its removal.
    co_await m_memory.remove(key);
    if (!m_available)
        co_return;
    auto *job = new QKeychain::DeletePasswordJob(m_service, this);
    job->setKey(key);
    co_await run(job, true);
}

QCoro::Task<bool> KeychainSecretStore::run(QKeychain::Job *job, bool absenceIsFine)
{
    // The job deletes itself once finished; one that never finishes goes with this store.
    job->setAutoDelete(true);
    QPointer self(this);
    QPointer<QKeychain::Job> running(job);
    job->start();
    const auto finished = co_await qCoro(job, &QKeychain::Job::finished, m_timeout);
    // The store may have been destroyed while waiting; if so, no member may be touched.
    if (!self)
        co_return false;
    if (!finished || !running) {
        giveUp(QStringLiteral("the keychain did not answer"));
        co_return false;
    }
    const QKeychain::Error error = job->error();
    if (error == QKeychain::NoError || (absenceIsFine && error == QKeychain::EntryNotFound))
        co_return true;
    giveUp(job->errorString());
    co_return false;
}

void KeychainSecretStore::giveUp(const QString &reason)
{
    qCWarning(lcAccount) << "no keychain; the session is kept in memory for this run only:" << reason;
    if (std::exchange(m_available, false))
        Q_EMIT becameUnavailable();
}
