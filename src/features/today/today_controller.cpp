/*
 * Stores the inputs that the provider graph (or a test) hands in and turns them into the texts,
 * flags and hint card the today screen binds to, emitting the matching change signal after each
 * store. Task actions are wrapped in `undoable(m_taskRepository)` and handed to `run`, while a
 * sync the user asks for goes through `runSync`, which clears `m_syncing` and raises `syncFailed`
 * with a text. The hint is re-chosen by `updateHint` whenever planning, hint material or the
 * dismissal set changes.
 */
#include "today_controller.h"

#include "data/task_repository.h"
#include "domain/duration.h"
#include "domain/position.h"
#include "features/shared/failure_text.h"
#include "features/shared/list_date.h"
#include "l10n/language_notifier.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QLocale>

using namespace Qt::StringLiterals;

TodayController::TodayController(QObject *parent)
    : ScreenController(parent)
{
    // Texts made here follow a language switch.
    followLanguage(this, [this] {
        Q_EMIT textsChanged();
        Q_EMIT hintChanged();
    });
    // `statusText` counts done rows and `duelVisible` counts open rows, so a change in either
    // count must re-notify `textsChanged`.
    connect(&m_model, &TodayTaskModel::countChanged, this, &TodayController::textsChanged);
    answerProviders();
}

TodayController::~TodayController() = default;

void TodayController::setTodaySource(LiveValue<QList<Task>> *source)
{
    // The old source is disconnected first, so a replaced source can no longer call `readToday`
    // into this controller.
    disconnect(m_todayConnection);
    m_today = source;
    if (source)
        m_todayConnection = connect(source, &LiveSource::updated, this, &TodayController::readToday);
    // Reading at once makes the model follow a new source, or the lack of one, without waiting for
    // its next update.
    readToday();
}

void TodayController::readToday()
{
    // With a value, the model takes the list. With no source or an error, the list empties. While
    // a source is still loading with no value, the previous rows stay.
    if (m_today && m_today->value())
        m_model.setTasks(*m_today->value());
    else if (!m_today || m_today->hasError())
        m_model.setTasks({});
    Q_EMIT loadStateChanged();
    Q_EMIT textsChanged();
}

void TodayController::setPlanning(const Planning &planning)
{
    m_planning = planning;
    Q_EMIT textsChanged();
    // The daily limit feeds the load hint, so a new planning can change the card.
    updateHint();
}

void TodayController::setCapacity(const DayCapacity &capacity)
{
    m_capacity = capacity;
    Q_EMIT textsChanged();
}

void TodayController::setHintMaterial(const TodayHintMaterial &material)
{
    m_hintMaterial = material;
    updateHint();
}

void TodayController::setProgress(const Progress &progress)
{
    m_progress = progress;
    Q_EMIT progressChanged();
}

void TodayController::setActions(Actions actions)
{
    // Comparing before and after fires `syncVisibleChanged` only when the sync action appears or
    // disappears.
    const bool syncBefore = syncVisible();
    m_actions = std::move(actions);
    if (syncBefore != syncVisible())
        Q_EMIT syncVisibleChanged();
}

bool TodayController::loading() const
{
    // With no source at all, the screen counts as loading.
    return !m_today || m_today->isLoading();
}

bool TodayController::loaded() const
{
    return m_today && !m_today->isLoading() && !m_today->hasError();
}

QString TodayController::errorText() const
{
    return m_today && !m_today->isLoading() ? loadFailureText(m_today->error()) : QString();
}

QString TodayController::dateText() const
{
    // `now()` comes from the screen's clock, and `clockChanged` re-emits `textsChanged`, so the
    // date follows a change of day.
    return QLocale().toString(now().date(), QLocale::LongFormat);
}

QString TodayController::compactDateText() const
{
    return compactDayDate(now().date());
}

QString TodayController::statusText() const
{
    if (!loaded())
        return {};
    // In time mode the estimates are summed against the budget, e.g. 30 + 15 against 120 gives "45
    // / 120 min". In count mode it gives "2 of 5 done".
    if (m_planning.mode == PlanningMode::Time) {
        QList<std::optional<int>> estimates;
        for (const Task &task : m_model.tasks())
            estimates.append(task.estimatedMinutes);
        return u"%1 / %2 min"_s.arg(totalMinutes(estimates)).arg(m_planning.dailyBudgetMinutes);
    }
    return tr("%1 of %2 done").arg(m_model.doneCount()).arg(m_model.count());
}

QString TodayController::capacityText() const
{
    // Without known available minutes there is no capacity line.
    if (!m_capacity.availableMinutes)
        return {};
    const QString planned = formatDuration(m_capacity.plannedMinutes);
    // A buffer under one minute shows the available minutes, and a larger one shows what is left
    // for planning, with 0 when that is unknown.
    if (m_capacity.bufferMinutes < 1)
        return tr("planned %1 / available %2").arg(planned, formatDuration(*m_capacity.availableMinutes));
    return tr("planned %1 / plannable %2")
        .arg(planned, formatDuration(m_capacity.plannableMinutes().value_or(0)));
}

void TodayController::updateHint()
{
    // The limit is taken from the planning rather than the material, so the load card always
    // compares against the current setting.
    TodayHintMaterial material = m_hintMaterial;
    material.dailyLimit = m_planning.dailyLimit;
    const TodayHint hint = chooseTodayHint(material, m_dismissed);
    // `TodayHint` compares field by field, so an identical card fires no signal.
    if (hint == m_hint)
        return;
    m_hint = hint;
    Q_EMIT hintChanged();
}

QString TodayController::hintText() const
{
    // The hint model marks "never had activity" with 999 days.
    constexpr int never = 999;
    const QString days = QString::number(m_hint.days);
    switch (m_hint.kind) {
    case TodayHintKind::LoadTooMuch:
        return tr("Lately things kept being left over. %1 instead of %2?")
            .arg(m_hint.suggestedLimit)
            .arg(m_hint.currentLimit);
    case TodayHintKind::LoadSpareTime:
        return tr("Lately your days have regularly ended with task time to spare.");
    case TodayHintKind::DominantProject:
        return tr("Today is almost entirely \"%1\".").arg(m_hint.name);
    case TodayHintKind::NeglectedGoal:
        if (m_hint.days == never)
            return tr("Nothing for “%1” has ever been in a day — %n tasks are waiting there.", nullptr,
                m_hint.waiting)
                .arg(m_hint.name);
        return tr("Nothing for “%1” has been in a day for %2 days — %n tasks are still waiting there.",
            nullptr, m_hint.waiting)
            .arg(m_hint.name, days);
    case TodayHintKind::NeglectedProject:
        if (m_hint.days == never)
            return tr("\"%1\" has never had a turn – %n waiting there.", nullptr, m_hint.waiting)
                .arg(m_hint.name);
        return tr("Nothing from \"%1\" for %2 days – %n still waiting there.", nullptr, m_hint.waiting)
            .arg(m_hint.name, days);
    case TodayHintKind::None:
        break;
    }
    return {};
}

void TodayController::dismissHint()
{
    if (m_hint.kind == TodayHintKind::None)
        return;
    // The dismissal set lives only as long as this controller, and `updateHint` then moves on to
    // the next candidate.
    m_dismissed.insert(m_hint.key);
    updateHint();
}

void TodayController::applyHint()
{
    // Only the too-much load card has something to apply.
    if (m_hint.kind != TodayHintKind::LoadTooMuch)
        return;
    if (m_actions.setDailyLimit)
        run(m_actions.setDailyLimit(m_hint.suggestedLimit));
    // The card is dismissed even when no `setDailyLimit` action is set.
    dismissHint();
}

void TodayController::syncNow()
{
    // Skipped while a sync is already running. `m_syncing` is cleared only in `runSync` once the
    // task ends.
    if (!m_actions.syncNow || m_syncing)
        return;
    m_syncing = true;
    Q_EMIT syncingChanged();
    runSync(m_actions.syncNow());
}

void TodayController::setDone(const QString &taskId, bool done)
{
    if (m_taskRepository)
        run(undoable(m_taskRepository).setDone(taskId, done));
}

void TodayController::moveToBacklog(const QString &taskId)
{
    if (m_taskRepository)
        run(undoable(m_taskRepository).moveToBacklog(taskId));
}

void TodayController::deleteTask(const QString &taskId)
{
    if (m_taskRepository)
        run(undoable(m_taskRepository).softDelete(taskId));
}

void TodayController::moveTask(int from, int to)
{
    const QList<Task> &tasks = m_model.tasks();
    // Indexes outside the list, or a drop onto the same row, do nothing.
    if (!m_taskRepository || from == to || from < 0 || from >= tasks.size() || to < 0 || to >= tasks.size())
        return;
    QList<std::optional<double>> positions;
    positions.reserve(tasks.size());
    for (const Task &task : tasks)
        positions.append(task.dayPosition);
    // The neighbours are taken from the positions as they would stand after the move. The model is
    // not reordered here, because the new order arrives from the store.
    const Neighbours neighbours = neighboursAfterMove(positions, from, to);
    run(undoable(m_taskRepository).reorderInDay(tasks.at(from).id, neighbours.below, neighbours.above));
}

void TodayController::setImportant(const QString &taskId, bool important)
{
    if (m_taskRepository)
        run(undoable(m_taskRepository).changePriority(taskId, TaskDetails { .important = important }));
}

void TodayController::setUrgent(const QString &taskId, bool urgent)
{
    if (m_taskRepository)
        run(undoable(m_taskRepository).changePriority(taskId, TaskDetails { .urgent = urgent }));
}

void TodayController::setPriorityLevel(const QString &taskId, const QVariant &level)
{
    if (!m_taskRepository)
        return;
    // A QML null or undefined clears the level, and anything else is read as an int.
    const bool none = !level.isValid() || level.isNull();
    TaskDetails details;
    details.priorityLevel = none ? std::nullopt : std::optional(level.toInt());
    run(undoable(m_taskRepository).changePriority(taskId, details));
}

QCoro::Task<void> TodayController::runSync(QCoro::Task<void> task)
{
    // The controller can be destroyed while the sync is awaited, so the guarded pointer is checked
    // before any member is touched.
    QPointer<TodayController> self(this);
    QString failure;
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        failure = failureText(error);
    }
    if (!self)
        co_return;
    // The flag is cleared after success and after failure alike, and only a caught failure emits
    // `syncFailed`.
    m_syncing = false;
    Q_EMIT syncingChanged();
    if (!failure.isEmpty())
        Q_EMIT syncFailed(failure);
}
