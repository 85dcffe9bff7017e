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
    : QObject(parent)
{ }

DuelController::~DuelController() = default;

void DuelController::setProviders(Providers *providers)
{
    if (providers == m_providers)
        return;
    m_providerConnections.clear();
    m_providers = providers;
    if (providers) {
        auto refollow = [this] { followToday(); };
        for (auto signal : { &Providers::repositoriesChanged, &Providers::todayTasksProviderChanged })
            m_providerConnections.add(connect(providers, signal, this, refollow));
    }
    followToday();
    Q_EMIT providersChanged();
}

void DuelController::followToday()
{
    disconnect(m_todayConnection);
    m_today = m_providers ? m_providers->todayTasksProvider() : nullptr;
    if (m_today)
        m_todayConnection = connect(m_today, &LiveQueryBase::updated, this, [this] { takeCandidates(); });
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
    m_winner = 0;
    m_challenger = 1;
    Q_EMIT stateChanged();
}

QString DuelController::view() const
{
    if (!m_taken)
        return m_error.isEmpty() ? u"loading"_s : u"error"_s;
    if (m_candidates.isEmpty())
        return u"empty"_s;
    return m_challenger < candidateCount() ? u"duel"_s : u"result"_s;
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
    if (view() != u"duel"_s)
        return;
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
    if (m_busy || view() != u"result"_s || !m_providers || !m_providers->taskRepository())
        return;
    // The smallest position of the whole day, done tasks included, so the winner ends up first.
    std::optional<double> smallest;
    const auto today = m_today && m_today->value() ? *m_today->value() : QList<Task>();
    for (const Task &task : today) {
        if (task.dayPosition && (!smallest || *task.dayPosition < *smallest))
            smallest = task.dayPosition;
    }
    moveWinnerToTop(m_candidates[m_winner].id, smallest);
}

QCoro::Task<void> DuelController::moveWinnerToTop(QString taskId, std::optional<double> below)
{
    QPointer<DuelController> self(this);
    setBusy(true);
    try {
        co_await m_providers->taskRepository()->reorderInDay(std::move(taskId), below, std::nullopt);
    } catch (const std::exception &error) {
        if (self) {
            setBusy(false);
            Q_EMIT failed(failureText(error));
        }
        co_return;
    }
    if (!self)
        co_return;
    setBusy(false);
    Q_EMIT focusReady();
}

bool DuelController::handleKey(int key)
{
    const QString shown = view();
    if (shown == u"duel"_s) {
        if (key == Qt::Key_Up || key == Qt::Key_1) {
            pickUpper();
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_2) {
            pickLower();
            return true;
        }
    } else if (shown == u"result"_s && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        startFocus();
        return true;
    }
    return false;
}
