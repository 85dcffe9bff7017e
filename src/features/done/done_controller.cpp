/*
 * Keeps the done list for the done screen: followProviders attaches to the done tasks source,
 * readDone copies its value into m_tasks, and rebuildRows flattens that list through DoneDays into
 * header and task rows for m_rows. The loading, loaded and error properties read the source's
 * state and all notify through stateChanged. bringBack looks up the task's title and runs an
 * undoable repository call that then emits the confirmation.
 */
#include "done_controller.h"

#include "features/shared/failure_text.h"
#include "l10n/language_notifier.h"

using namespace Qt::StringLiterals;

DoneController::DoneController(QObject *parent)
    : ScreenController(parent)
{
    // Day labels made here follow a language switch.
    followLanguage(this, [this] { rebuildRows(); });
    answerGraph({ &Providers::repositoriesChanged, &TaskLists::doneTasksProviderChanged },
        [this] { followProviders(); });
}

DoneController::~DoneController() = default;

void DoneController::followProviders()
{
    disconnect(m_doneConnection);
    m_done = providers() ? providers()->taskLists().doneTasksProvider() : nullptr;
    if (m_done)
        m_doneConnection = connect(m_done, &LiveSource::updated, this, &DoneController::readDone);
    readDone();
}

void DoneController::readDone()
{
    // While the source has no value and no error, the previous tasks stay, so the list does not
    // blank during a reload.
    if (m_done && m_done->value())
        m_tasks = *m_done->value();
    else if (!m_done || m_done->hasError())
        m_tasks.clear();
    rebuildRows();
    Q_EMIT stateChanged();
}

void DoneController::rebuildRows()
{
    const QLocale locale;
    const QDate today = now().date();
    QList<DoneRow> rows;
    QSet<QString> headerKeys;
    for (const DoneGroup &group : DoneDays::group(m_tasks)) {
        DoneRow header;
        header.kind = DoneRow::Kind::Header;
        header.key = u"day:"_s + (group.day ? group.day->toString(Qt::ISODate) : u"none"_s);
        // Keys stay unique even if a day came twice in an unexpected order.
        while (headerKeys.contains(header.key))
            header.key += u'+';
        headerKeys.insert(header.key);
        header.label = DoneDays::label(group.day, today, locale);
        header.count = int(group.tasks.size());
        rows.append(header);
        for (const Task &task : group.tasks) {
            rows.append({ .kind = DoneRow::Kind::Task,
                .key = task.id,
                .taskId = task.id,
                .title = task.title,
                .important = task.important,
                .urgent = task.urgent });
        }
    }
    m_rows.setRows(rows);
}

bool DoneController::loading() const
{
    // With no source the screen counts as loading.
    return !m_done || m_done->isLoading();
}

bool DoneController::loaded() const
{
    return m_done && !m_done->isLoading() && !m_done->hasError();
}

QString DoneController::errorText() const
{
    return m_done && !m_done->isLoading() ? loadFailureText(m_done->error()) : QString();
}

void DoneController::bringBack(const QString &taskId)
{
    if (!providers())
        return;
    QString title;
    // An unknown id leaves the title empty; if several tasks share the id, the last one wins.
    for (const Task &task : std::as_const(m_tasks)) {
        if (task.id == taskId)
            title = task.title;
    }
    run(bringBackFlow(taskId, title));
}

QCoro::Task<void> DoneController::bringBackFlow(QString taskId, QString title)
{
    const QPointer<DoneController> self(this);
    // Built before the await, from the title found at call time.
    const QString message = DoneDays::broughtBackMessage(title);
    co_await undoable(providers()->taskRepository()).bringBack(taskId, message);
    if (self)
        Q_EMIT self->broughtBack(message);
}
