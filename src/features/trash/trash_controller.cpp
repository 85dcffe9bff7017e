/*
 * Keeps a copy of the deleted tasks from a live trash query and turns them into rows for the
 * screen, each with its deletion time in words. Whenever the providers' repositories change, the
 * query is replaced. Each update copies the query's value into m_tasks and emits stateChanged, the
 * one signal behind every property. Restoring runs as a coroutine through the task repository and
 * reports success through `restored`, and a language switch emits stateChanged so the rows are
 * worded again.
 */
#include "trash_controller.h"

#include "domain/title_text.h"
#include "features/shared/failure_text.h"
#include "features/shared/list_date.h"
#include "l10n/language_notifier.h"

#include <QLocale>

using namespace Qt::StringLiterals;

TrashController::TrashController(QObject *parent)
    : ScreenController(parent)
{
    // The "when" of each row follows a language switch.
    followLanguage(this, [this] { Q_EMIT stateChanged(); });
    answerGraph({ &Providers::repositoriesChanged }, [this] { followProviders(); });
}

TrashController::~TrashController() = default;

void TrashController::followProviders()
{
    // Replacing m_trash destroys the previous query, and with it its connection to read(), so only
    // the new query feeds this controller.
    m_trash = providers() ? providers()->taskRepository()->watchTrash() : nullptr;
    if (m_trash)
        connect(m_trash.get(), &LiveSource::updated, this, &TrashController::read);
    // Called even when there is no query, so old rows are cleared and the screen reports loading.
    read();
}

void TrashController::read()
{
    // A query that is still loading and has no value keeps the previous rows; only a missing query
    // or an error clears them.
    if (m_trash && m_trash->value())
        m_tasks = *m_trash->value();
    else if (!m_trash || m_trash->hasError())
        m_tasks.clear();
    Q_EMIT stateChanged();
}

QVariantList TrashController::rows() const
{
    // One moment for all rows, so every row is worded against the same day.
    const QDateTime moment = now();
    QVariantList list;
    for (const Task &task : m_tasks) {
        list.append(QVariantMap { { u"id"_s, task.id }, { u"title"_s, task.title },
            { u"deleted"_s, task.deletedAt ? deletedText(*task.deletedAt, moment) : QString() } });
    }
    return list;
}

bool TrashController::loading() const
{
    // With no query yet the screen counts as loading, not as empty.
    return !m_trash || m_trash->isLoading();
}

bool TrashController::loaded() const
{
    return m_trash && !m_trash->isLoading() && !m_trash->hasError();
}

QString TrashController::errorText() const
{
    return m_trash && !m_trash->isLoading() ? loadFailureText(m_trash->error()) : QString();
}

void TrashController::restore(const QString &taskId)
{
    // Only an id in the shown list starts a restore; the title comes from that row for the
    // confirmation.
    for (const Task &task : std::as_const(m_tasks)) {
        if (task.id == taskId) {
            run(restoreFlow(taskId, task.title));
            return;
        }
    }
}

QCoro::Task<void> TrashController::restoreFlow(QString taskId, QString title)
{
    // The controller may be destroyed while the repository call is pending; the guard keeps the
    // emit off a dead object, and an empty id means nothing to confirm.
    const QPointer<TrashController> self(this);
    const QString copyId = co_await providers()->taskRepository()->restoreDeleted(std::move(taskId));
    if (self && !copyId.isEmpty())
        Q_EMIT self->restored(tr("“%1” restored").arg(quotableTitle(title, 40)));
}

QString TrashController::deletedText(const QDateTime &deletedAt, const QDateTime &now)
{
    // Days are compared in local time: a task deleted at 23:50 is "Deleted yesterday" at 00:10,
    // though only twenty minutes have passed.
    const QDate day = deletedAt.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (day == today)
        return tr("Deleted today, %1")
            .arg(QLocale().toString(deletedAt.toLocalTime().time(), QLocale::ShortFormat));
    if (day == today.addDays(-1))
        return tr("Deleted yesterday");
    return tr("Deleted on %1").arg(listDate(day));
}
