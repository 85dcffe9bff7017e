#pragma once

#include "data/live_value.h"
#include "features/shared/screen_controller.h"

#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

// The trash screen's state: the deleted tasks, most recently deleted first, each with when it was
// deleted, and the action that brings one back. Reads the store only while the screen is open.
class TrashController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    // Each row: id, title and deleted (when, in words).
    Q_PROPERTY(QVariantList rows READ rows NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)

public:
    explicit TrashController(QObject *parent = nullptr);
    ~TrashController() override;

    QVariantList rows() const;
    bool loading() const;
    bool loaded() const;
    QString errorText() const;

    // Brings the task back where it was (an earlier day's task to the backlog); `restored` carries
    // the confirmation.
    Q_INVOKABLE void restore(const QString &taskId);

    // When a task was deleted, as its row says it.
    static QString deletedText(const QDateTime &deletedAt, const QDateTime &now);

Q_SIGNALS:
    void stateChanged();
    void restored(const QString &message);

private:
    void followProviders() override;
    void read();
    QCoro::Task<void> restoreFlow(QString taskId, QString title);

    std::unique_ptr<LiveValue<QList<Task>>> m_trash;
    QList<Task> m_tasks;
};
