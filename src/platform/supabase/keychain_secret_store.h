#pragma once

#include "platform/supabase/secret_store.h"

#include <QObject>
#include <chrono>

namespace QKeychain {
class Job;
}

// Secrets in the system keychain (the Secret Service on Linux). Where no keychain answers, the
// store keeps its values in memory for this run and says so once; it never writes a secret to a
// plain file instead.
class KeychainSecretStore : public QObject, public SecretStore
{
    Q_OBJECT

public:
    explicit KeychainSecretStore(QString service, QObject *parent = nullptr);

    QCoro::Task<std::optional<QByteArray>> read(QString key) override;
    QCoro::Task<void> write(QString key, QByteArray value) override;
    QCoro::Task<void> remove(QString key) override;

    // False once the keychain failed: from then on, secrets last only as long as the process.
    bool isAvailable() const { return m_available; }

Q_SIGNALS:
    void becameUnavailable();

private:
    // Whether the job ended well; a keychain that stays silent (a locked one waiting for its
    // unlock prompt) counts as unavailable.
    QCoro::Task<bool> run(QKeychain::Job *job, bool absenceIsFine = false);
    void giveUp(const QString &reason);

    QString m_service;
    bool m_available = true;
    MemorySecretStore m_memory;
    std::chrono::milliseconds m_timeout { 5000 };
};
