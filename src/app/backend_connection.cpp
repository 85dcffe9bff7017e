/*
 * Builds the connected-mode clients in dependency order. Authentication comes first, over either
 * the given secret store or a keychain made on demand, and the table, realtime and functions
 * clients then share it.
 */
#include "app/backend_connection.h"

namespace {

// m_keychain is declared before m_auth, so it is already null-initialised when this assigns it
// during m_auth's construction.
SecretStore &chosen(SecretStore *given, std::unique_ptr<KeychainSecretStore> &keychain)
{
    if (given)
        return *given;
    // The keychain is created only when no store was given, which is why keychain() returns null
    // otherwise.
    keychain = std::make_unique<KeychainSecretStore>(QStringLiteral("tavrel"));
    return *keychain;
}

} // namespace

BackendConnection::BackendConnection(const BackendConfig &config, HttpTransport &transport,
    UrlOpener &urlOpener, AppDatabase &database, const Clock &clock, SecretStore *secrets,
    const QString &supportAddress)
    : m_auth(config, transport, chosen(secrets, m_keychain), clock)
    , m_rest(config, transport, m_auth)
    , m_realtime(config, m_auth)
    , m_functions(config, transport, m_auth)
    , m_authRepository(m_auth, urlOpener, database)
    , m_accountDeletion(m_functions, supportAddress)
{ }
