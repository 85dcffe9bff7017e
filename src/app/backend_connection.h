#pragma once

#include "data/auth/account_deletion_service.h"
#include "data/auth/auth_repository.h"
#include "platform/supabase/auth_client.h"
#include "platform/supabase/functions_client.h"
#include "platform/supabase/keychain_secret_store.h"
#include "platform/supabase/realtime_client.h"
#include "platform/supabase/rest_client.h"

#include <memory>

// What connected mode adds to the app: where the session is kept, the backend client's
// authentication, tables, change feeds and server functions, and the account operations over them.
class BackendConnection
{
public:
    // `secrets` null: the system keychain.
    BackendConnection(const BackendConfig &config, HttpTransport &transport, UrlOpener &urlOpener,
        AppDatabase &database, const Clock &clock, SecretStore *secrets, const QString &supportAddress);

    AuthClient &auth() { return m_auth; }
    RestClient &rest() { return m_rest; }
    RealtimeClient &realtime() { return m_realtime; }
    AuthRepository &authRepository() { return m_authRepository; }
    AccountDeletionService &accountDeletion() { return m_accountDeletion; }
    // The keychain in use; none when the caller gave its own store.
    KeychainSecretStore *keychain() const { return m_keychain.get(); }

private:
    std::unique_ptr<KeychainSecretStore> m_keychain;
    AuthClient m_auth;
    RestClient m_rest;
    RealtimeClient m_realtime;
    FunctionsClient m_functions;
    AuthRepository m_authRepository;
    AccountDeletionService m_accountDeletion;
};
