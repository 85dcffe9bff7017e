/*
 * Keeps a task's events as a list model of worded history entries for QML. setProviders and
 * setTaskId both lead to watch, which makes the model's own event query and hands it to setSource;
 * refresh then compares the new event list with the one held. m_events and m_entries keep the same
 * length and order, with entry i worded from event i.
 */
#include "task_history_model.h"

#include "l10n/language_notifier.h"

using namespace Qt::StringLiterals;

namespace {

// Returns true when prefix's ids match the first events one by one. An empty prefix matches any
// list, so the first load counts as an append.
bool startsWith(const QList<TaskEvent> &events, const QList<TaskEvent> &prefix)
{
    if (prefix.size() > events.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (events[i].id != prefix[i].id)
            return false;
    }
    return true;
}

} // namespace

TaskHistoryModel::TaskHistoryModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // The entries are worded once when read; a language switch words them again in place.
    followLanguage(this, [this] {
        // With no rows there is nothing to signal, and index(-1) would not be a valid range end.
        if (m_entries.isEmpty())
            return;
        // Each entry is worded again with the current locale, and a single dataChanged over all
        // rows updates the view without a reset.
        for (qsizetype i = 0; i < m_events.size(); ++i)
            m_entries[i] = historyEntryOf(m_events[i], QLocale());
        Q_EMIT dataChanged(index(0), index(int(m_entries.size()) - 1));
    });
}

TaskHistoryModel::~TaskHistoryModel() = default;

int TaskHistoryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant TaskHistoryModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid or out-of-range rows and any index that has a parent.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HistoryEntry &entry = m_entries[index.row()];
    switch (role) {
    // DisplayRole falls through to the label.
    case Qt::DisplayRole:
    case LabelRole:
        return entry.label;
    case IconRole:
        return entry.icon;
    case CaptionRole:
        return entry.caption;
    case BodyRole:
        return entry.body;
    }
    return {};
}

QHash<int, QByteArray> TaskHistoryModel::roleNames() const
{
    return { { LabelRole, "label" }, { IconRole, "icon" }, { CaptionRole, "caption" }, { BodyRole, "body" } };
}

void TaskHistoryModel::setProviders(Providers *providers)
{
    if (providers == m_providers)
        return;
    // Ends every connection from the old providers to this model.
    if (m_providers)
        disconnect(m_providers, nullptr, this, nullptr);
    m_providers = providers;
    if (providers)
        connect(providers, &Providers::repositoriesChanged, this, &TaskHistoryModel::watch);
    // Runs even for null providers, which clears the source and empties the model.
    watch();
    Q_EMIT providersChanged();
}

void TaskHistoryModel::watch()
{
    TaskEventRepository *events = m_providers ? m_providers->taskEventRepository() : nullptr;
    // The assignment deletes the previous query before setSource points at the new one, or at
    // null.
    m_ownSource = events && !m_taskId.isEmpty() ? events->watchForTask(m_taskId) : nullptr;
    setSource(m_ownSource.get());
}

void TaskHistoryModel::setTaskId(const QString &taskId)
{
    if (taskId == m_taskId)
        return;
    m_taskId = taskId;
    Q_EMIT taskIdChanged();
    watch();
}

void TaskHistoryModel::setSource(LiveValue<QList<TaskEvent>> *source)
{
    disconnect(m_sourceConnection);
    m_source = source;
    if (source)
        m_sourceConnection = connect(source, &LiveSource::updated, this, &TaskHistoryModel::refresh);
    refresh();
}

void TaskHistoryModel::refresh()
{
    const QList<TaskEvent> events = m_source && m_source->value() ? *m_source->value() : QList<TaskEvent>();
    const qsizetype before = m_entries.size();
    // Example: with held ids [a, b], a new list [a, b, c] inserts one row at 2, while [a, c]
    // resets the model.
    if (startsWith(events, m_events)) {
        // With the same ids and the same count, nothing is emitted, even if an event's fields
        // changed.
        if (events.size() > m_events.size()) {
            beginInsertRows({}, int(m_events.size()), int(events.size()) - 1);
            for (qsizetype i = m_events.size(); i < events.size(); ++i)
                m_entries.append(historyEntryOf(events[i], QLocale()));
            m_events = events;
            endInsertRows();
        }
    } else {
        // Another task, or rows that arrived out of order from another device.
        beginResetModel();
        m_events = events;
        m_entries.clear();
        for (const TaskEvent &event : std::as_const(m_events))
            m_entries.append(historyEntryOf(event, QLocale()));
        endResetModel();
    }
    // count is signalled only when the number of rows really differs, for an insert or a reset.
    if (m_entries.size() != before)
        Q_EMIT countChanged();
}
