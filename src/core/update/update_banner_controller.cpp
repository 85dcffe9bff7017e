/*
 * Drives the update banner. checkAfterFirstFrame schedules check. check consults the schedule and
 * the service and fills m_shown. download and snooze act on what is shown, and updateChanged tells
 * QML each time m_shown changes.
 */
#include "core/update/update_banner_controller.h"

#include "core/update/update_schedule.h"
#include "core/update/update_service.h"
#include "core/update/update_store.h"

#include <QTimer>

void UpdateBannerController::setUpdates(UpdateContext *updates)
{
    if (m_updates == updates)
        return;
    m_updates = updates;
    Q_EMIT updatesChanged();
}

void UpdateBannerController::checkAfterFirstFrame(QQuickWindow *window)
{
    auto run = [this] { check(); };
    if (window == nullptr) {
        QTimer::singleShot(0, this, run);
        return;
    }
    // frameSwapped may come from the render thread; the queued connection brings it to this one.
    connect(window, &QQuickWindow::frameSwapped, this, run,
        static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

QCoro::Task<void> UpdateBannerController::check()
{
    if (m_started || !m_updates)
        co_return;
    // Set before the first co_await, so a second call during a running check returns at once.
    m_started = true;

    // The coroutine can resume after the controller or the context is deleted. These guards are
    // tested after co_await, before either is used.
    const QPointer<UpdateBannerController> self = this;
    const QPointer<UpdateContext> updates = m_updates;
    const QDateTime now = updates->now();
    const UpdateState state = updates->store().read();
    if (!shouldCheck(state, now))
        co_return;

    const UpdateCheck result = co_await updates->service().check();
    if (!updates || result.cancelled)
        co_return;
    // Recorded whether or not an update was offered, so an empty check also counts against the
    // schedule.
    updates->store().markChecked(now);
    const std::optional<AvailableUpdate> &found = result.offered;
    if (!self || !found || !shouldAnnounce(found->version, state, now))
        co_return;
    m_shown = found;
    Q_EMIT updateChanged();
}

void UpdateBannerController::download()
{
    if (m_shown && m_updates)
        m_updates->openDownload(m_shown->downloadUrl);
}

void UpdateBannerController::snooze()
{
    if (!m_shown)
        return;
    if (m_updates)
        m_updates->store().snooze(m_shown->version, m_updates->now());
    // The banner hides even without a context to record the snooze.
    m_shown.reset();
    Q_EMIT updateChanged();
}
