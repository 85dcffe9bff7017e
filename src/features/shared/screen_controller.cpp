/*
 * Keeps the provider graph, the clock and the graph ties that every screen controller shares. Ties
 * registered with answerGraph are stored and reconnected by setProviders each time the graph
 * changes, after which followProviders lets the subclass take the new graph's repositories. run
 * awaits an action coroutine and turns any exception it throws into the failed signal.
 */
#include "screen_controller.h"

#include "data/providers.h"
#include "failure_text.h"
#include "platform/clock.h"

ScreenController::ScreenController(QObject *parent)
    : QObject(parent)
{ }

ScreenController::~ScreenController() = default;

void ScreenController::setProviders(Providers *providers)
{
    // Setting the same graph again reconnects nothing and does not call followProviders.
    if (providers == m_providers)
        return;
    // Old connections go first, so no answer runs for a graph that is no longer followed.
    m_graphConnections.clear();
    m_providers = providers;
    if (providers) {
        for (const Tie &tie : std::as_const(m_ties))
            m_graphConnections.add(tie.signal.connect(*providers, this, tie.answer));
        // The graph's clock replaces any clock set before; a later setClock replaces it in turn.
        m_clock = &providers->clock();
    }
    followProviders();
    Q_EMIT providersChanged();
}

void ScreenController::setClock(const Clock *clock)
{
    m_clock = clock;
    clockChanged();
}

void ScreenController::answerGraph(std::initializer_list<GraphSignal> signals, std::function<void()> answer)
{
    // Only stored here: a tie registered while a graph is already set is connected at the next
    // setProviders.
    for (GraphSignal signal : signals)
        m_ties.append({ signal, answer });
}

QDateTime ScreenController::now() const
{
    // Without a graph or a clock set, the system clock is read.
    return (m_clock ? *m_clock : Clock::system()).now();
}

std::shared_ptr<RepositorySet> ScreenController::repositories() const
{
    return m_providers ? m_providers->repositories() : nullptr;
}

QCoro::Task<void> ScreenController::run(QCoro::Task<void> action)
{
    // The guard tells whether the controller was destroyed during the await; `keep` holds the
    // starting repositories alive until the action ends.
    const QPointer<ScreenController> self(this);
    const std::shared_ptr<RepositorySet> keep = repositories();
    try {
        co_await std::move(action);
    } catch (const std::exception &error) {
        // Worded (and logged) even when the screen has gone meanwhile.
        const QString message = failureText(error);
        if (self)
            Q_EMIT self->failed(message);
    }
}

UndoableTaskActions ScreenController::undoable(TaskRepository *tasks) const
{
    // Without a graph the undo history is null.
    return UndoableTaskActions(tasks, m_providers ? m_providers->undoHistory() : nullptr);
}
