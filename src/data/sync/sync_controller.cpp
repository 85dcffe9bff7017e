/*
 * Drives sync runs: each run reads the change counters once, begins every engine with them, then
 * awaits each engine's finish in order. It reports the first failure through a callback that ends
 * the shared SyncRun. The controller keeps at most one run in m_inFlight, and timer ticks, change
 * signals and syncNow all join it while it lasts.
 */
#include "data/sync/sync_controller.h"

#include "platform/logging.h"
#include "platform/supabase/rest_client.h"

#include <QCoroSignal>
#include <QPointer>

namespace {

// Turns a failure into log text by rethrowing it; anything not derived from std::exception reads
// as unknown failure.
QString describe(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// The engines are held by the run, so a controller disposed meanwhile leaves them to finish
// (cancelled) instead of destroying them under their own steps.
QCoro::Task<void> runEngines(SyncController::Engines engines, std::shared_ptr<RemoteCounterReader> reader,
    std::function<void(std::exception_ptr)> done)
{
    RemoteCounters counters;
    if (reader)
        counters = co_await reader->read();
    // Every engine is begun before the first one is finished, and all of them get the counters
    // from the same single read.
    for (const std::shared_ptr<TableSync> &engine : engines)
        engine->begin(counters);
    std::exception_ptr first;
    std::size_t next = 0;
    while (next < engines.size()) {
        try {
            co_await engines.at(next++)->finish();
        } catch (const RestError &error) {
            // Only the first failure is kept and later ones are just logged; a cancellation is
            // recorded before it stops the loop.
            if (!first)
                first = std::current_exception();
            // The network went away with the app: nothing after this may run.
            if (error.kind() == RestError::Kind::Cancelled)
                break;
            qCInfo(lcSync) << "a table failed to sync:" << error.what();
        } catch (...) {
            qCInfo(lcSync) << "a table failed to sync:" << describe(std::current_exception());
            if (!first)
                first = std::current_exception();
        }
    }
    // What the tables not reached asked for is still in flight and refers to them.
    while (next < engines.size())
        co_await engines.at(next++)->abandon();
    // Called only after every engine has finished or been abandoned.
    done(first);
}

QCoro::Task<void> ignoringFailure(QCoro::Task<void> run)
{
    try {
        co_await std::move(run);
    } catch (...) { }
}

} // namespace

SyncController::SyncController(Engines engines, std::chrono::milliseconds interval,
    std::shared_ptr<RemoteCounterReader> counters, QObject *parent)
    : QObject(parent)
    , m_engines(std::move(engines))
    , m_counters(std::move(counters))
{
    // With no engines the controller never starts a run, a timer or a change listener.
    if (!isActive())
        return;
    syncQuietly();
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &SyncController::syncQuietly);
    m_timer.start();
    for (const std::shared_ptr<TableSync> &engine : m_engines) {
        connect(engine.get(), &TableSync::remoteChanges, this, &SyncController::syncQuietly);
        engine->listen();
    }
}

SyncController::~SyncController()
{
    dispose();
}

QCoro::Task<void> SyncController::syncNow()
{
    if (!isActive())
        co_return;
    // A caller arriving mid-run waits on the same SyncRun instead of starting another.
    const std::shared_ptr<SyncRun> run = m_inFlight ? m_inFlight : startRun();
    if (!run->hasEnded())
        co_await qCoro(run.get(), &SyncRun::ended);
    if (run->failure())
        std::rethrow_exception(run->failure());
}

void SyncController::dispose()
{
    // Repeat calls, including the one from the destructor, do nothing.
    if (m_disposed)
        return;
    m_disposed = true;
    m_timer.stop();
    for (const std::shared_ptr<TableSync> &engine : m_engines) {
        disconnect(engine.get(), nullptr, this, nullptr);
        engine->cancel();
    }
}

std::shared_ptr<SyncRun> SyncController::startRun()
{
    auto run = std::make_shared<SyncRun>();
    // Set before the engines start, so a run that ends before runEngines returns still clears
    // itself through onRunEnded.
    m_inFlight = run;
    Q_EMIT runningChanged();
    // The callback may outlive the controller; through the QPointer it then skips onRunEnded but
    // still ends the run for its waiters.
    const QPointer self(this);
    runEngines(m_engines, m_counters, [self, run](std::exception_ptr failure) {
        run->m_failure = failure;
        run->m_ended = true;
        if (self)
            self->onRunEnded(run);
        Q_EMIT run->ended();
    });
    return run;
}

void SyncController::syncQuietly()
{
    if (!m_disposed)
        ignoringFailure(syncNow());
}

void SyncController::onRunEnded(const std::shared_ptr<SyncRun> &run)
{
    // Only the run still recorded as in flight clears it.
    if (m_inFlight != run)
        return;
    m_inFlight.reset();
    Q_EMIT runningChanged();
}
