#pragma once

#include "core/update/available_update.h"
#include "core/update/update_context.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The settings screen's update row: a check whenever the user asks, regardless of the daily
// schedule and of "Later", leaving the schedule untouched. The row shows, in this order:
// checking → "Checking …"; updateAvailable → the version and a download button; checked → up to
// date (also after a failed check); otherwise the offer to check.
class UpdateTileController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(UpdateContext *updates READ updates WRITE setUpdates NOTIFY updatesChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY stateChanged)
    Q_PROPERTY(bool checked READ checked NOTIFY stateChanged)
    Q_PROPERTY(bool updateAvailable READ updateAvailable NOTIFY stateChanged)
    Q_PROPERTY(QString version READ version NOTIFY stateChanged)

public:
    using QObject::QObject;

    UpdateContext *updates() const { return m_updates; }
    void setUpdates(UpdateContext *updates);

    bool checking() const { return m_checking; }
    bool checked() const { return m_checked; }
    bool updateAvailable() const { return m_found.has_value(); }
    QString version() const { return m_found ? m_found->version : QString(); }

    // Starts a check unless one is running.
    Q_INVOKABLE void requestCheck() { check(); }
    QCoro::Task<void> check();

    // Opens the found update's download address.
    Q_INVOKABLE void download();

Q_SIGNALS:
    void updatesChanged();
    void stateChanged();

private:
    QPointer<UpdateContext> m_updates;
    std::optional<AvailableUpdate> m_found;
    bool m_checking = false;
    bool m_checked = false;
};
