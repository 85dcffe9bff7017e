/*
 * Drives the settings row: check() sets checking, awaits the service's check and stores its offer,
 * and download opens the stored offer's address through the context.
 */
#include "core/update/update_tile_controller.h"

#include "core/update/update_service.h"

void UpdateTileController::setUpdates(UpdateContext *updates)
{
    if (m_updates == updates)
        return;
    m_updates = updates;
    Q_EMIT updatesChanged();
}

QCoro::Task<void> UpdateTileController::check()
{
    if (m_checking || !m_updates)
        co_return;
    m_checking = true;
    Q_EMIT stateChanged();

    // The controller may be destroyed while the check runs; this guard keeps the lines after the
    // wait from touching it.
    const QPointer<UpdateTileController> self = this;
    UpdateCheck result = co_await m_updates->service().check();
    if (!self || result.cancelled)
        co_return;
    m_found = std::move(result.offered);
    m_checked = true;
    m_checking = false;
    Q_EMIT stateChanged();
}

void UpdateTileController::download()
{
    if (m_found && m_updates)
        m_updates->openDownload(m_found->downloadUrl);
}
