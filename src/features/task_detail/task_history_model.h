/*
 * Declares the list model that feeds a task's history to QML. The providers and taskId properties
 * choose the events, count mirrors rowCount, and the four roles expose each entry's label, icon,
 * caption and body.
 */
#pragma once

#include "data/live_value.h"
#include "data/providers.h"
#include "history_entry.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <memory>

// A task's history, oldest first. The log only grows, so new events arrive as inserted rows.
class TaskHistoryModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Providers *providers READ providers WRITE setProviders NOTIFY providersChanged)
    Q_PROPERTY(QString taskId READ taskId WRITE setTaskId NOTIFY taskIdChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role
    {
        // The roles start above Qt::UserRole so they do not clash with Qt's own roles; roleNames
        // gives their QML names.
        LabelRole = Qt::UserRole + 1,
        IconRole,
        CaptionRole,
        BodyRole,
    };
    Q_ENUM(Role)

    explicit TaskHistoryModel(QObject *parent = nullptr);
    ~TaskHistoryModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Providers *providers() const { return m_providers; }
    void setProviders(Providers *providers);
    QString taskId() const { return m_taskId; }
    void setTaskId(const QString &taskId);

    // The seam the provider graph fills; tests set it directly.
    void setSource(LiveValue<QList<TaskEvent>> *source);

Q_SIGNALS:
    void providersChanged();
    void taskIdChanged();
    void countChanged();

private:
    void watch();
    void refresh();

    // A QPointer, so providers that are destroyed read as null.
    QPointer<Providers> m_providers;
    QString m_taskId;
    // The query this model made itself; m_source points either at it or at a source set from
    // outside.
    std::unique_ptr<LiveValue<QList<TaskEvent>>> m_ownSource;
    QPointer<LiveValue<QList<TaskEvent>>> m_source;
    QMetaObject::Connection m_sourceConnection;
    // The events as last shown, kept so refresh can tell an append from a change.
    QList<TaskEvent> m_events;
    // One worded entry per event in m_events, in the same order.
    QList<HistoryEntry> m_entries;
};
