#pragma once

#include "core/update/available_update.h"
#include "core/update/update_context.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The update banner's state: one automatic check per banner, subject to the daily schedule, and
// the found update shown until "Later". Failures leave the banner hidden.
class UpdateBannerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(UpdateContext *updates READ updates WRITE setUpdates NOTIFY updatesChanged)
    Q_PROPERTY(bool visible READ visible NOTIFY updateChanged)
    Q_PROPERTY(QString version READ version NOTIFY updateChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY updateChanged)

public:
    using QObject::QObject;

    UpdateContext *updates() const { return m_updates; }
    void setUpdates(UpdateContext *updates);

    bool visible() const { return m_shown.has_value(); }
    QString version() const { return m_shown ? m_shown->version : QString(); }
    QString notes() const { return m_shown ? m_shown->notes : QString(); }

    // Runs the check once `window` has shown its first frame, so start-up is not held up; with no
    // window, on the next turn of the event loop.
    Q_INVOKABLE void checkAfterFirstFrame(QQuickWindow *window);

    // The automatic check: read the schedule, check when due, remember the check, show what is
    // found unless it was put off today. Runs once per controller; later calls do nothing.
    QCoro::Task<void> check();

    // Opens the download address; the banner stays.
    Q_INVOKABLE void download();
    // "Later": remembers the version as put off today and hides the banner.
    Q_INVOKABLE void snooze();

Q_SIGNALS:
    void updatesChanged();
    void updateChanged();

private:
    QPointer<UpdateContext> m_updates;
    std::optional<AvailableUpdate> m_shown;
    bool m_started = false;
};
