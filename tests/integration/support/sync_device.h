#pragma once

#include "data/local/app_database.h"
#include "data/local/record_mapping.h"
#include "data/repository_set.h"
#include "data/sync/sync_engines.h"
#include "fixed_clock.h"
#include "platform/supabase/auth_client.h"
#include "platform/supabase/secret_store.h"
#include "test_server.h"
#include "wait_for.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <chrono>

// One device of a user against the fixture's server: its own store, clock and session, the
// repositories the screens write through, and a sync controller that runs when told (or when the
// change feed reports a change, for a device that listens).
struct SyncDevice
{
    static inline const QString password = QStringLiteral("correct horse battery");

    // Signs in as `email`, or signs up a new user and sets `email` when it is empty; then starts
    // syncing unless told not to yet.
    SyncDevice(TestServer &server, HttpTransport &transport, QString name, QString &email,
        bool listening = false, bool syncing = true)
        : name(std::move(name))
    {
        const auto config = std::get<BackendConfig>(
            BackendConfig::parse(server.autoconfirmUrl(), QString::fromLatin1(server.publishableKey())));
        database = std::make_unique<AppDatabase>(dir.filePath(QStringLiteral("tavrel.sqlite")));
        // The session keeps the machine's time: a device's skewed clock is the one its rows are
        // stamped with.
        auth = std::make_unique<AuthClient>(config, transport, secrets, Clock::system());
        rest = std::make_unique<RestClient>(config, transport, *auth);
        if (email.isEmpty()) {
            email = TestServer::uniqueEmail(QStringLiteral("sync"));
            waitForTask(auth->signUp(email, password));
        } else {
            waitForTask(auth->signInWithPassword(email, password));
        }
        if (listening)
            realtime = std::make_unique<RealtimeClient>(config, *auth);
        repositories = std::make_unique<RepositorySet>(database.get(), userId(), clock);
        if (syncing)
            startSync();
    }

    // Makes the controller, whose first run starts at once, and waits for that run to end.
    void startSync()
    {
        const SyncBackend backend { .rest = *rest, .realtime = realtime.get() };
        // A long interval: runs happen when the test says so, or when the feed reports a change.
        sync = std::make_unique<SyncController>(makeSyncEngines(*database, backend, userId(), clock),
            std::chrono::hours(1), std::make_shared<RemoteCounterReader>(*rest));
        // An event loop rather than QTest::qWaitFor, which sleeps 10 ms between its looks and
        // would add that to every step the benchmark times.
        QEventLoop loop;
        QObject::connect(sync.get(), &SyncController::runningChanged, &loop, [this, &loop] {
            if (!sync->isRunning())
                loop.quit();
        });
        QTimer::singleShot(std::chrono::minutes(2), &loop, &QEventLoop::quit);
        if (sync->isRunning())
            loop.exec();
    }

    QString userId() const { return auth->currentUser()->id; }
    void syncNow() { waitForTask(sync->syncNow()); }

    template <typename R> QList<R> rows() const
    {
        const QString sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(tableOf<R>().name);
        return waitForTask(database->read([sql](SqlConnection &c) { return selectRecords<R>(c, sql); }));
    }
    std::optional<Task> task(const QString &id) const
    {
        const QString sql = QStringLiteral("SELECT * FROM tasks WHERE id = ?");
        return waitForTask(
            database->read([sql, id](SqlConnection &c) { return selectFirstRecord<Task>(c, sql, { id }); }));
    }

    QString name;
    FixedClock clock { QDateTime::currentDateTime() };
    MemorySecretStore secrets;
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> database;
    std::unique_ptr<AuthClient> auth;
    std::unique_ptr<RestClient> rest;
    std::unique_ptr<RealtimeClient> realtime;
    std::unique_ptr<RepositorySet> repositories;
    std::unique_ptr<SyncController> sync;
};
