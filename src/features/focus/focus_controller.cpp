/*
 * Drives the focus screen from today's live task list. readToday() recomputes the FocusDay, and
 * followCurrent() notices when its current task changes, booking the stopwatch's minutes to the
 * task being left and noting a start for the new one. done() and later() take the time and then
 * write their step, with whileBusy() holding busy across both awaits. m_accruingId names the task
 * that owns the measured time, m_finished stops further booking once finish() has run, and the
 * destructor books leftovers when finish() never ran.
 */
#include "focus_controller.h"

#include "data/providers.h"
#include "domain/duration.h"
#include "features/shared/failure_text.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// Maps an invalid or null QVariant to no value and anything else to its double.
std::optional<double> optionalReal(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toDouble();
}

} // namespace

FocusController::FocusController(QObject *parent)
    : ScreenController(parent)
{
    // The ticker only emits elapsedChanged each second so the shown time refreshes; the stopwatch
    // does the measuring.
    m_ticker.setInterval(1000);
    connect(&m_ticker, &QTimer::timeout, this, &FocusController::elapsedChanged);
    // Quitting while focusing books the time while the store still takes requests.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &FocusController::close);
    answerGraph({ &Providers::repositoriesChanged, &TaskLists::todayTasksProviderChanged },
        [this] { followProviders(); });
}

FocusController::~FocusController()
{
    // Nothing is booked when finish() already ran or no task was accruing.
    if (m_finished || m_accruingId.isEmpty())
        return;
    // The page went away without close(): book the time anyway. The request is posted here and
    // runs even if nothing is left to hear its result; a failure then is only logged.
    const int minutes = takeMinutes();
    TaskRepository *tasks = providers() ? providers()->taskRepository() : nullptr;
    if (tasks && minutes > 0)
        run(tasks->addActualMinutes(m_accruingId, minutes));
}

void FocusController::setTimeSource(Stopwatch::Source source)
{
    m_stopwatch.setSource(std::move(source));
    Q_EMIT elapsedChanged();
}

void FocusController::followProviders()
{
    disconnect(m_todayConnection);
    m_today = providers() ? providers()->taskLists().todayTasksProvider() : nullptr;
    if (m_today)
        m_todayConnection = connect(m_today, &LiveSource::updated, this, &FocusController::readToday);
    readToday();
}

void FocusController::readToday()
{
    // A fresh value replaces the list, and an error or missing source empties it. While a load is
    // still running without a value, the previous list is kept.
    if (m_today && m_today->value())
        m_list = *m_today->value();
    else if (!m_today || m_today->hasError())
        m_list.clear();
    m_day = focusDayOf(m_list);
    followCurrent();
    Q_EMIT stateChanged();
}

// Flush before switching tasks so the minutes go to the task they were spent on.
void FocusController::followCurrent()
{
    // Before the list has loaded, or after finishing, no time is booked and the task is not
    // switched.
    if (!loaded() || m_finished)
        return;
    const std::optional<Task> current = m_day.current();
    const QString currentId = current ? current->id : QString();
    if (currentId == m_accruingId)
        return;
    // Minutes are taken even when no task was accruing, so time measured without a current task is
    // dropped rather than credited to the next one.
    const int minutes = takeMinutes();
    if (!m_accruingId.isEmpty() && minutes > 0)
        run(book(m_accruingId, minutes));
    m_accruingId = currentId;
    if (!current)
        return;
    // The stopwatch and ticker start only for the first current task. Later switches keep its
    // running or paused state, counting from the zero that takeMinutes() left.
    if (!m_bodyShown) {
        m_bodyShown = true;
        m_stopwatch.reset();
        m_stopwatch.start();
        m_ticker.start();
    }
    // A task without a day date is noted under the current time.
    const QDateTime day = current->dayDate.value_or(now());
    run(noteStart(currentId, day));
    Q_EMIT elapsedChanged();
}

bool FocusController::loading() const
{
    return !m_today || m_today->isLoading();
}

bool FocusController::loaded() const
{
    return m_today && !m_today->isLoading() && !m_today->hasError();
}

QString FocusController::errorText() const
{
    return m_today && !m_today->isLoading() ? loadFailureText(m_today->error()) : QString();
}

QString FocusController::currentTaskId() const
{
    const auto current = m_day.current();
    return current ? current->id : QString();
}

QString FocusController::title() const
{
    const auto current = m_day.current();
    return current ? current->title : QString();
}

QString FocusController::note() const
{
    const auto current = m_day.current();
    return current ? current->note.value_or(QString()) : QString();
}

bool FocusController::important() const
{
    const auto current = m_day.current();
    return current && current->important;
}

bool FocusController::urgent() const
{
    const auto current = m_day.current();
    return current && current->urgent;
}

QVariant FocusController::priorityLevel() const
{
    const auto current = m_day.current();
    if (!current || !current->priorityLevel)
        return QVariant::fromValue(nullptr);
    return *current->priorityLevel;
}

QString FocusController::estimateText() const
{
    const auto current = m_day.current();
    if (!current || !current->estimatedMinutes)
        return {};
    return u"/ "_s + formatDuration(*current->estimatedMinutes);
}

int FocusController::takeMinutes()
{
    // bookedMinutes rounds the time, e.g. 150 s gives 3 minutes. The stopwatch then counts from
    // zero again without changing whether it runs.
    const int minutes = bookedMinutes(m_stopwatch.elapsedMs());
    m_stopwatch.reset();
    return minutes;
}

void FocusController::togglePause()
{
    // Ignored before any task has started timing and after finishing.
    if (m_finished || !m_bodyShown)
        return;
    m_stopwatch.toggle();
    Q_EMIT elapsedChanged();
}

void FocusController::done()
{
    TaskRepository *tasks = providers() ? providers()->taskRepository() : nullptr;
    if (m_busy || m_finished || !tasks || m_accruingId.isEmpty())
        return;
    // Taking the minutes here resets the stopwatch. If the list update after the write makes
    // followCurrent() switch tasks, it books only the time measured after this point.
    const QString taskId = m_accruingId;
    const int minutes = takeMinutes();
    Q_EMIT elapsedChanged();
    run(doneFlow(taskId, minutes));
}

void FocusController::later()
{
    TaskRepository *tasks = providers() ? providers()->taskRepository() : nullptr;
    if (m_busy || m_finished || !tasks || m_accruingId.isEmpty() || !postponeOffered())
        return;
    const QString taskId = m_accruingId;
    // The plan is taken from the list as it is now, before the write moves anything.
    const PostponePlan plan = postponePlanFor(m_list, taskId);
    const int minutes = takeMinutes();
    Q_EMIT elapsedChanged();
    run(laterFlow(taskId, minutes, plan));
}

void FocusController::close()
{
    // finish() is started without waiting for it. Its m_finished guard means a second close, such
    // as aboutToQuit after the page already closed, books nothing more.
    run(finish());
}

QCoro::Task<void> FocusController::finish()
{
    if (m_finished)
        co_return;
    // Set before the await so that followCurrent() and the destructor stop booking while this
    // booking is in flight.
    m_finished = true;
    m_ticker.stop();
    const int minutes = takeMinutes();
    m_stopwatch.pause();
    const QString taskId = m_accruingId;
    Q_EMIT elapsedChanged();
    if (!taskId.isEmpty() && minutes > 0)
        co_await book(taskId, minutes);
}

QCoro::Task<void> FocusController::book(QString taskId, int minutes)
{
    // Zero minutes makes this a no-op, so a visit under 30 seconds books nothing (29 s rounds to
    // 0, 30 s to 1).
    TaskRepository *tasks = providers() ? providers()->taskRepository() : nullptr;
    if (!tasks || minutes <= 0)
        co_return;
    co_await tasks->addActualMinutes(std::move(taskId), minutes);
}

QCoro::Task<void> FocusController::noteStart(QString taskId, QDateTime day)
{
    // One check per task and visit, so a task that comes back quickly is not asked about twice.
    if (m_startNoted.contains(taskId))
        co_return;
    m_startNoted.insert(taskId);
    const std::shared_ptr<RepositorySet> userRepositories = repositories();
    if (!userRepositories)
        co_return;
    const QPointer<FocusController> self(this);
    const bool started = co_await userRepositories->taskEvents.hasEntry(taskId, day);
    // After a user change the entry would land in the new user's log.
    if (started || !self || self->repositories() != userRepositories)
        co_return;
    co_await userRepositories->taskEvents.log(taskId, TaskEventType::FocusStarted, QString(), day);
}

QCoro::Task<void> FocusController::doneFlow(QString taskId, int minutes)
{
    // Both requests are posted before the first wait, in this order.
    auto booking = book(taskId, minutes);
    return whileBusy(std::move(booking), undoable(providers()->taskRepository()).setDone(taskId, true));
}

QCoro::Task<void> FocusController::laterFlow(QString taskId, int minutes, PostponePlan plan)
{
    auto booking = book(taskId, minutes);
    // Postponing passes the largest position, the task's 1-based rank and the list length as they
    // were when Later was pressed.
    return whileBusy(std::move(booking),
        providers()->taskRepository()->postponeInDay(taskId, plan.above, plan.fromRank, plan.listLength));
}

// The page shows busy until both have been answered, also when one fails.
QCoro::Task<void> FocusController::whileBusy(QCoro::Task<void> booking, QCoro::Task<void> step)
{
    const QPointer<FocusController> self(this);
    setBusy(true);
    try {
        // The step's result is awaited only after the booking succeeds. If the booking throws, the
        // step is never awaited here.
        co_await std::move(booking);
        co_await std::move(step);
    } catch (...) {
        if (self)
            self->setBusy(false);
        throw;
    }
    if (self)
        self->setBusy(false);
}

void FocusController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void FocusController::setImportant(bool important)
{
    TaskRepository *tasks = providers() ? providers()->taskRepository() : nullptr;
    if (tasks && !currentTaskId().isEmpty())
        run(undoable(tasks).changePriority(currentTaskId(), TaskDetails { .important = important }));
}

void FocusController::setUrgent(bool urgent)
{
    TaskRepository *tasks = providers() ? providers()->taskRepository() : nullptr;
    if (tasks && !currentTaskId().isEmpty())
        run(undoable(tasks).changePriority(currentTaskId(), TaskDetails { .urgent = urgent }));
}

void FocusController::setPriorityLevel(const QVariant &level)
{
    TaskRepository *tasks = providers() ? providers()->taskRepository() : nullptr;
    if (!tasks || currentTaskId().isEmpty())
        return;
    // An invalid or null level clears the priority level; anything else is taken as an int, e.g.
    // 2.
    const bool none = !level.isValid() || level.isNull();
    TaskDetails details;
    details.priorityLevel = none ? std::nullopt : std::optional(level.toInt());
    run(undoable(tasks).changePriority(currentTaskId(), details));
}

void FocusController::addStep(const QString &title)
{
    SubtaskRepository *steps = providers() ? providers()->subtaskRepository() : nullptr;
    // Titles that are empty after trimming are ignored, so whitespace never becomes a step.
    const QString trimmed = title.trimmed();
    if (steps && !trimmed.isEmpty() && !currentTaskId().isEmpty())
        run(steps->add(currentTaskId(), trimmed));
}

void FocusController::setStepDone(const QString &stepId, bool done)
{
    if (SubtaskRepository *steps = providers() ? providers()->subtaskRepository() : nullptr)
        run(steps->setDone(stepId, done));
}

void FocusController::renameStep(const QString &stepId, const QString &title)
{
    SubtaskRepository *steps = providers() ? providers()->subtaskRepository() : nullptr;
    const QString trimmed = title.trimmed();
    if (steps && !trimmed.isEmpty())
        run(steps->rename(stepId, trimmed));
}

void FocusController::deleteStep(const QString &stepId)
{
    if (SubtaskRepository *steps = providers() ? providers()->subtaskRepository() : nullptr)
        run(steps->softDelete(stepId));
}

void FocusController::moveStep(const QString &stepId, const QVariant &above, const QVariant &below)
{
    if (SubtaskRepository *steps = providers() ? providers()->subtaskRepository() : nullptr)
        run(steps->reorder(stepId, optionalReal(above), optionalReal(below)));
}
