/*
 * Keeps secrets in a hash: a missing key reads as no value, a write replaces the old value, and
 * removing a missing key does nothing.
 */
#include "platform/supabase/secret_store.h"

QCoro::Task<std::optional<QByteArray>> MemorySecretStore::read(QString key)
{
    const auto found = m_values.constFind(key);
    co_return found == m_values.cend() ? std::nullopt : std::optional(*found);
}

QCoro::Task<void> MemorySecretStore::write(QString key, QByteArray value)
{
    m_values.insert(key, value);
    co_return;
}

QCoro::Task<void> MemorySecretStore::remove(QString key)
{
    m_values.remove(key);
    co_return;
}
