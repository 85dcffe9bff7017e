#pragma once

#include "data/live_value.h"
#include "data/providers.h"
#include "done_days.h"
#include "done_row_model.h"
#include "features/shared/screen_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The done screen's state: the done list grouped by the day each task was ticked off, and the
// action that brings a task back into the backlog.
class DoneController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(DoneRowModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(int taskCount READ taskCount NOTIFY stateChanged)

public:
    explicit DoneController(QObject *parent = nullptr);
    ~DoneController() override;

    DoneRowModel *rows() { return &m_rows; }
    bool loading() const;
    bool loaded() const;
    QString errorText() const;
    int taskCount() const { return int(m_tasks.size()); }

    // Back to the top of the backlog; `broughtBack` carries the confirmation.
    Q_INVOKABLE void bringBack(const QString &taskId);

Q_SIGNALS:
    void stateChanged();
    void broughtBack(const QString &message);

private:
    void followProviders() override;
    void readDone();
    void rebuildRows();
    QCoro::Task<void> bringBackFlow(QString taskId, QString title);

    QPointer<LiveValue<QList<Task>>> m_done;
    QMetaObject::Connection m_doneConnection;
    QList<Task> m_tasks;
    DoneRowModel m_rows;
};
