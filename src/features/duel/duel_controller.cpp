/*
 * Runs a knockout between today's top open tasks. takeCandidates() snapshots them once from the
 * today-tasks source, answer() keeps a winner index and advances a challenger index, and view()
 * derives the screen state from those indices plus the load error. Once the challenger passes the
 * last candidate the result stands, and startFocus() reorders the winner through an undoable
 * repository call, emitting focusReady after the write is awaited.
 */
#include "duel_controller.h"

#include "data/task_repository.h"
#include "domain/priority.h"
#include "features/shared/failure_text.h"

using namespace Qt::StringLiterals;

namespace {

QVariantMap cardOf(const Task &task)
{
    return { { u"taskId"_s, task.id }, { u"title"_s, task.title }, { u"important"_s, task.important },
        { u"urgent"_s, task.urgent } };
}

} // namespace

DuelController::DuelController(QObject *parent)
    : ScreenController(parent)
{
    answerGraph({ &Providers::repositoriesChanged, &TaskLists::todayTasksProviderChanged },
        [this] { followProviders(); });
}

DuelController::~DuelController() = default;

void DuelController::followProviders()
{
    disconnect(m_todayConnection);
    m_today = providers() ? providers()->taskLists().todayTasksProvider() : nullptr;
    if (m_today)
        m_todayConnection = connect(m_today, &LiveSource::updated, this, [this] { takeCandidates(); });
    takeCandidates();
}

QList<Task> DuelController::candidatesFrom(const QList<Task> &today)
{
    QList<Task> open;
    for (const Task &task : today) {
        if (task.status == TaskStatus::Today)
            open.append(task);
    }
    const QList<Task> ranked = sortedByPriority(open);
    QList<Task> candidates;
    for (const Task &task : ranked) {
        // The loop stops at the first task outside the top task's quadrant or once maxCandidates
        // are taken. ranked.first() is read only inside the loop, so an empty list yields no
        // candidates.
        if (quadrantOf(task) != quadrantOf(ranked.first()) || candidates.size() == maxCandidates)
            break;
        candidates.append(task);
    }
    return candidates;
}

void DuelController::takeCandidates()
{
    // Only the first list counts: the duel must not change under the user's answers.
    if (m_taken || !m_today)
        return;
    // No list yet: the duel stays untaken, and an error text appears only once loading has
    // stopped. Comparing with the stored text keeps repeated updates from re-emitting.
    if (!m_today->value()) {
        const QString error = m_today->isLoading() ? QString() : loadFailureText(m_today->error());
        if (error != m_error) {
            m_error = error;
            Q_EMIT stateChanged();
        }
        return;
    }
    m_taken = true;
    m_error.clear();
    m_candidates = candidatesFrom(*m_today->value());
    // Candidate 0 starts as winner and candidate 1 as the first challenger. With a single
    // candidate the challenger is already past the end, so view() goes straight to Result.
    m_winner = 0;
    m_challenger = 1;
    Q_EMIT stateChanged();
}

DuelController::View DuelController::view() const
{
    if (!m_taken)
        return m_error.isEmpty() ? View::Loading : View::Error;
    if (m_candidates.isEmpty())
        return View::Empty;
    // With three candidates, answers move the challenger 1→2→3. At 3 the view is Result, and the
    // winner index names the survivor.
    return m_challenger < candidateCount() ? View::Duel : View::Result;
}

QVariantMap DuelController::upper() const
{
    return m_winner < candidateCount() ? cardOf(m_candidates[m_winner]) : QVariantMap();
}

QVariantMap DuelController::lower() const
{
    return m_challenger < candidateCount() ? cardOf(m_candidates[m_challenger]) : QVariantMap();
}

void DuelController::answer(bool upperWins)
{
    if (view() != View::Duel)
        return;
    // A lost answer makes the challenger the new winner; either way the next candidate challenges.
    if (!upperWins)
        m_winner = m_challenger;
    ++m_challenger;
    Q_EMIT stateChanged();
}

void DuelController::pickUpper()
{
    answer(true);
}

void DuelController::pickLower()
{
    answer(false);
}

void DuelController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void DuelController::startFocus()
{
    if (m_busy || view() != View::Result || !providers())
        return;
    // The smallest position of the whole day, done tasks included, so the winner ends up first.
    std::optional<double> smallest;
    // A vanished source gives an empty list, leaving smallest unset.
    const auto today = m_today && m_today->value() ? *m_today->value() : QList<Task>();
    for (const Task &task : today) {
        if (task.dayPosition && (!smallest || *task.dayPosition < *smallest))
            smallest = task.dayPosition;
    }
    run(moveWinnerToTop(m_candidates[m_winner].id, smallest));
}

QCoro::Task<void> DuelController::moveWinnerToTop(QString taskId, std::optional<double> below)
{
    // The guarded pointer tells whether the controller survived the awaited reorder. setBusy and
    // focusReady run only when it did.
    const QPointer<DuelController> self(this);
    setBusy(true);
    auto moving = undoable(providers()->taskRepository()).reorderInDay(taskId, below, std::nullopt);
    try {
        co_await std::move(moving);
    } catch (...) {
        if (self)
            self->setBusy(false);
        throw;
    }
    if (!self)
        co_return;
    setBusy(false);
    Q_EMIT focusReady();
}

bool DuelController::handleKey(int key)
{
    const View shown = view();
    if (shown == View::Duel) {
        if (key == Qt::Key_Up || key == Qt::Key_1) {
            pickUpper();
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_2) {
            pickLower();
            return true;
        }
    } else if (shown == View::Result && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        startFocus();
        return true;
    }
    return false;
}
