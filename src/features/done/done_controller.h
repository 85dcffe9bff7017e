#pragma once

#include "data/connection_group.h"
#include "data/local/live_query.h"
#include "data/providers.h"
#include "done_days.h"
#include "done_row_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The done screen's state: the done list grouped by the day each task was ticked off, and the
// action that brings a task back into the backlog.
class DoneController : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Providers *providers READ providers WRITE setProviders NOTIFY providersChanged)
    Q_PROPERTY(DoneRowModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int taskCount READ taskCount NOTIFY stateChanged)

public:
    explicit DoneController(QObject *parent = nullptr);
    ~DoneController() override;

    Providers *providers() const { return m_providers; }
    void setProviders(Providers *providers);

    DoneRowModel *rows() { return &m_rows; }
    bool loading() const;
    bool loaded() const;
    QString errorText() const;
    int taskCount() const { return int(m_tasks.size()); }

    // Back to the top of the backlog; `broughtBack` carries the confirmation.
    Q_INVOKABLE void bringBack(const QString &taskId);

Q_SIGNALS:
    void providersChanged();
    void stateChanged();
    void broughtBack(const QString &message);
    void failed(const QString &message);

private:
    void followProviders();
    void readDone();
    void rebuildRows();
    QCoro::Task<void> bringBackFlow(QString taskId, QString title);

    QPointer<Providers> m_providers;
    ConnectionGroup m_providerConnections;
    QPointer<LiveQuery<QList<Task>>> m_done;
    QMetaObject::Connection m_doneConnection;
    QList<Task> m_tasks;
    DoneRowModel m_rows;
};
