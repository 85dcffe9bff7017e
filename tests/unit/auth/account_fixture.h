/*
 * Provides a test fixture with a user already signed in with a password against a scripted fake
 * server, over a real database in a temporary folder. The fixture wires the clock, fake network,
 * in-memory secret store, a browser that never opens anything, the database, the auth client and
 * the repository together. The declaration order of the members is the construction order. Helpers
 * store rows the user owns and count rows per table.
 */
#pragma once

#include "data/auth/auth_repository.h"
#include "data/local/app_database.h"
#include "fake_transport.h"
#include "fixed_clock.h"
#include "platform/supabase/auth_client.h"
#include "platform/supabase/secret_store.h"
#include "platform/url_opener.h"
#include "wait_for.h"

#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

// A signed-in user over a scripted server and a real store in a temporary folder.
struct AccountFixture
{
    class NoBrowser : public UrlOpener
    {
    public:
        // Returning false reports that no URL could be opened.
        bool open(const QUrl &) override { return false; }
    };

    // Fixed id used both in the scripted sign-in answer and in the rows `storeSomeRows` inserts.
    static inline const QString userId = u"5b3c1f3e-0000-4000-8000-000000000001"_s;

    AccountFixture()
    {
        // Scripts the token endpoint's answer for the password grant, so the sign-in below
        // succeeds with tokens that expire after 3600 seconds.
        network.answerJson(u"POST /auth/v1/token?grant_type=password"_s, 200,
            QJsonObject { { "access_token"_L1, "a1"_L1 }, { "refresh_token"_L1, "r1"_L1 },
                { "expires_in"_L1, 3600 },
                { "user"_L1,
                    QJsonObject { { "id"_L1, userId }, { "email"_L1, "ada@example.org"_L1 },
                        { "last_sign_in_at"_L1, "2026-12-17T08:59:00Z"_L1 } } } });
        waitForTask(auth.signInWithPassword(u"ada@example.org"_s, u"pw"_s));
        // Requests made during sign-in are cleared, so tests see only the requests their own
        // actions cause.
        network.requests.clear();
    }

    // Rows of every kind the user owns.
    void storeSomeRows()
    {
        const QString sql
            = u"INSERT INTO settings (user_id) VALUES ('%1');"
              "INSERT INTO tasks (id, user_id, title, created_at, updated_at) VALUES ('t1', '%1', 'Mine', 1, 1);"_s
                  .arg(userId);
        // Both statements run as one script inside a single write, with %1 replaced by the user
        // id.
        waitForTask(database.write([sql](SqlConnection &c) { c.executeScript(sql); }));
    }

    int rowCount(const QString &table)
    {
        const QString sql = u"SELECT COUNT(*) FROM "_s + table;
        // Blocks until the read finishes and returns the first column of the single COUNT row.
        return waitForTask(
            database.read([sql](SqlConnection &c) { return c.select(sql).first().at(0).toInt(); }));
    }

    FixedClock clock { QDateTime::fromString(u"2026-12-17T09:00:00Z"_s, Qt::ISODate) };
    FakeTransport network;
    MemorySecretStore secrets;
    NoBrowser browser;
    QTemporaryDir dir;
    AppDatabase database { dir.filePath(u"tavrel.sqlite"_s) };
    // `std::get` throws `std::bad_variant_access` if parsing yields the other alternative instead
    // of a config. The client uses the network, secrets and clock members declared above it.
    AuthClient auth { std::get<BackendConfig>(BackendConfig::parse(
                          u"http://127.0.0.1:54321"_s, u"sb_publishable_abcdefghijklmnopqrstuvwxyz01234"_s)),
        network, secrets, clock };
    AuthRepository repository { auth, browser, database };
};
