/*
 * Holds the quick capture sheet's field values for QML and turns them into a NewTask on save. Each
 * detail setter returns early on an unchanged value and otherwise goes through changed(); title
 * and dictation notify through titleChanged instead. save clears the typed text and hands create
 * to run(); create awaits the repository and, on failure, putBackUnsaved restores text into fields
 * still empty. The provider graph supplies the repository and the projects that feed the project
 * choice model.
 */
#include "quick_capture_controller.h"

#include "data/providers.h"
#include "data/task_repository.h"
#include "features/shared/list_date.h"
#include "features/shared/qml_value.h"
#include "l10n/language_notifier.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// One flag for the whole process: an expanded section stays expanded for the next opening.
bool s_detailsExpanded = false;

} // namespace

QuickCaptureController::QuickCaptureController(QObject *parent)
    : ScreenController(parent)
{
    // dueDateText is announced again on a language switch, so QML re-reads the formatted date.
    followLanguage(this, [this] { Q_EMIT dueDateTextChanged(); });
    answerGraph({ &Providers::repositoriesChanged, &GoalsAndProjects::projectsProviderChanged },
        [this] { followProviders(); });
}

// The task repository of the current user and the active projects.
void QuickCaptureController::followProviders()
{
    setTaskRepository(providers() ? providers()->taskRepository() : nullptr);
    setProjectsSource(providers() ? providers()->goalsAndProjects().projectsProvider() : nullptr);
    Q_EMIT boundsChanged();
}

QuickCaptureController::~QuickCaptureController() = default;

void QuickCaptureController::setProjectsSource(LiveValue<QList<Project>> *source)
{
    // Dropping the old connection first keeps a replaced source from still triggering
    // readProjects.
    disconnect(m_projectsConnection);
    m_projectsSource = source;
    if (source)
        m_projectsConnection
            = connect(source, &LiveSource::updated, this, &QuickCaptureController::readProjects);
    // Read at once so the choices match the new source; a null source leaves only the "No project"
    // row.
    readProjects();
}

void QuickCaptureController::readProjects()
{
    // A source without a value yet counts as no projects.
    const bool known = m_projectsSource && m_projectsSource->value();
    m_projects.setProjects(known ? *m_projectsSource->value() : QList<Project>());
}

void QuickCaptureController::changed()
{
    Q_EMIT detailsChanged();
    const bool dot = detailsDot();
    // m_lastDot holds the last announced dot, so the signal fires only on a real flip.
    if (dot != m_lastDot) {
        m_lastDot = dot;
        Q_EMIT detailsDotChanged();
    }
}

void QuickCaptureController::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    // The title is not a detail and never affects detailsDot, so changed() is not involved.
    Q_EMIT titleChanged();
}

void QuickCaptureController::setNote(const QString &note)
{
    if (note == m_note)
        return;
    m_note = note;
    changed();
}

void QuickCaptureController::setImportant(bool important)
{
    if (important == m_important)
        return;
    m_important = important;
    changed();
}

void QuickCaptureController::setUrgent(bool urgent)
{
    if (urgent == m_urgent)
        return;
    m_urgent = urgent;
    changed();
}

void QuickCaptureController::setProjectId(const QString &projectId)
{
    if (projectId == m_projectId)
        return;
    m_projectId = projectId;
    changed();
}

QVariant QuickCaptureController::dueDate() const
{
    return m_dueDate ? QVariant(*m_dueDate) : QVariant::fromValue(nullptr);
}

void QuickCaptureController::setDueDate(const QVariant &date)
{
    // QML hands a date picked in the calendar over as a local date-time.
    std::optional<QDate> chosen;
    // Values that isAbsent accepts clear the date, and an invalid date is treated the same way, so
    // m_dueDate only ever holds a valid date.
    if (!isAbsent(date))
        chosen = date.typeId() == QMetaType::QDateTime ? date.toDateTime().date() : date.toDate();
    if (chosen && !chosen->isValid())
        chosen.reset();
    if (chosen == m_dueDate)
        return;
    m_dueDate = chosen;
    changed();
    Q_EMIT dueDateTextChanged();
}

QVariant QuickCaptureController::estimatedMinutes() const
{
    return m_estimatedMinutes ? QVariant(*m_estimatedMinutes) : QVariant::fromValue(nullptr);
}

void QuickCaptureController::setEstimatedMinutes(const QVariant &minutes)
{
    // Absent, zero, negative or non-numeric input all become no estimate: 0 or "abc" (toInt gives
    // 0) leave the field null, while 25 keeps 25.
    const std::optional<int> chosen
        = isAbsent(minutes) || minutes.toInt() <= 0 ? std::nullopt : std::optional(minutes.toInt());
    if (chosen == m_estimatedMinutes)
        return;
    m_estimatedMinutes = chosen;
    changed();
}

void QuickCaptureController::setDictatedText(const QString &text)
{
    if (text == m_dictatedText)
        return;
    m_dictatedText = text;
    Q_EMIT titleChanged();
}

bool QuickCaptureController::detailsExpanded() const
{
    return s_detailsExpanded;
}

void QuickCaptureController::setDetailsExpanded(bool expanded)
{
    if (expanded == s_detailsExpanded)
        return;
    s_detailsExpanded = expanded;
    Q_EMIT detailsExpandedChanged();
    // Expanding hides the dot, so detailsDot may flip.
    changed();
}

bool QuickCaptureController::detailsDot() const
{
    if (s_detailsExpanded)
        return false;
    return m_important || m_urgent || !m_projectId.isEmpty() || m_dueDate || m_estimatedMinutes
        || !m_note.trimmed().isEmpty();
}

QString QuickCaptureController::dueDateText() const
{
    if (!m_dueDate)
        return {};
    return listDate(*m_dueDate);
}

QDate QuickCaptureController::minimumDate() const
{
    // If the current year is Y, the picker runs from 1 January of Y-1 up to 1 January of Y+5.
    return QDate(now().date().year() - 1, 1, 1);
}

QDate QuickCaptureController::maximumDate() const
{
    return QDate(now().date().year() + 5, 1, 1);
}

void QuickCaptureController::reset()
{
    setTitle({});
    setDictatedText({});
    setNote({});
    setImportant(false);
    setUrgent(false);
    setProjectId({});
    setDueDate({});
    setEstimatedMinutes({});
}

bool QuickCaptureController::save()
{
    const QString title = m_title.trimmed();
    if (title.isEmpty() || !m_taskRepository)
        return false;
    const QString note = m_note.trimmed();
    NewTask task { .title = title,
        .note = note.isEmpty() ? std::nullopt : std::optional(note),
        .projectId = m_projectId.isEmpty() ? std::nullopt : std::optional(m_projectId),
        .dueDate = m_dueDate ? std::optional(m_dueDate->startOfDay()) : std::nullopt,
        .estimatedMinutes = m_estimatedMinutes,
        .important = m_important,
        .urgent = m_urgent };
    // The dictation is worth keeping only when it adds something the title and note do not hold.
    const QString dictated = m_dictatedText.trimmed();
    if (!dictated.isEmpty() && dictated != title && dictated != note)
        task.detail = dictated;
    // Cleared before the store answers, so the next task can be typed at once; and before the
    // write starts, as a failure may come back before run() returns.
    setTitle({});
    setNote({});
    setDictatedText({});
    // The repository may be replaced (a user change) before the store answers; run() keeps it.
    run(create(std::move(task)));
    return true;
}

QCoro::Task<void> QuickCaptureController::create(NewTask task)
{
    const QPointer<QuickCaptureController> self(this);
    // Copied before task is moved into the repository call, so its title and text remain for saved
    // or for the put-back.
    const NewTask typed = task;
    try {
        const QString taskId = co_await m_taskRepository->createInBacklog(std::move(task));
        // The controller may be destroyed while the write is pending; self is null then and
        // nothing is touched.
        if (self)
            Q_EMIT self->saved(taskId, typed.title);
    } catch (...) {
        if (self)
            self->putBackUnsaved(typed);
        // Rethrown so the failure still reaches whoever awaits this task.
        throw;
    }
}

void QuickCaptureController::putBackUnsaved(const NewTask &task)
{
    // Only into empty fields: what was typed since the save stays.
    if (!m_title.isEmpty())
        return;
    // Flags, project, due date and estimate are never cleared by save, so only text needs
    // restoring.
    setTitle(task.title);
    if (m_note.isEmpty())
        setNote(task.note.value_or(QString()));
    if (m_dictatedText.isEmpty())
        setDictatedText(task.detail);
}
