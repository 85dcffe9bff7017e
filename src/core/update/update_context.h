#pragma once

#include "platform/injected_singleton.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class UpdateService;
class UpdateStore;
class UrlOpener;

// What the update banner and the update tile work with: the service that fetches the manifest,
// the store of the schedule, the way out to the browser and the clock. QML reaches it as the
// singleton UpdateContext and hands it to the controllers.
class UpdateContext : public QObject, public InjectedSingleton<UpdateContext>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using Clock = std::function<QDateTime()>;

    // The parts must outlive the context.
    UpdateContext(UpdateService *service, UpdateStore *store, UrlOpener *opener, Clock clock,
        QObject *parent = nullptr);
    ~UpdateContext() override;

    // A context owning its parts: its own network client, the configured manifest address, the
    // default preferences file, the desktop's URL opener and the wall clock. QML engines that were
    // handed no context make one of these.
    static UpdateContext *createDefault(QObject *parent = nullptr);

    UpdateService &service() const { return *m_service; }
    UpdateStore &store() const { return *m_store; }
    QDateTime now() const { return m_clock(); }

    // Opens a download address in the system browser; anything but a safe web address is ignored.
    void openDownload(const QString &url) const;

private:
    struct OwnedParts;

    std::unique_ptr<OwnedParts> m_owned;
    UpdateService *m_service;
    UpdateStore *m_store;
    UrlOpener *m_opener;
    Clock m_clock;
};
