/*
 * Moves steps between a done stack and an undone stack. `record` pushes a step and empties the
 * redo stack. `runStep` takes a step off one stack, awaits its write, and puts it on the other
 * stack on success or back on its own stack on failure. An epoch counter and a guarded self
 * pointer drop any step that finishes after a clear, a new record or the history's destruction.
 */
#include "data/undo_history.h"

#include <QPointer>

void UndoHistory::record(Step step)
{
    ++m_epoch;
    const QString label = step.label;
    m_done.append(std::move(step));
    // The 101st recorded step pushes out the oldest, keeping 100.
    if (m_done.size() > s_limit)
        m_done.removeFirst();
    m_undone.clear();
    Q_EMIT changed();
    Q_EMIT recorded(label);
}

QCoro::Task<std::optional<QString>> UndoHistory::undo()
{
    return runStep(Direction::Back);
}

QCoro::Task<std::optional<QString>> UndoHistory::redo()
{
    return runStep(Direction::Again);
}

void UndoHistory::clear()
{
    ++m_epoch;
    m_done.clear();
    m_undone.clear();
    Q_EMIT changed();
}

QCoro::Task<std::optional<QString>> UndoHistory::runStep(Direction direction)
{
    QList<Step> &from = direction == Direction::Back ? m_done : m_undone;
    if (m_busy || from.isEmpty())
        co_return std::nullopt;
    // The step leaves its stack before the await, so it cannot be run twice while its write is in
    // flight.
    const Step step = from.takeLast();
    const quint64 epoch = m_epoch;
    // `self` becomes null if the history is destroyed during the await; after that no member is
    // touched.
    const QPointer<UndoHistory> self(this);
    m_busy = true;
    Q_EMIT changed();
    try {
        if (direction == Direction::Back)
            co_await step.undo();
        else
            co_await step.redo();
    } catch (...) {
        if (self) {
            m_busy = false;
            // If a record or clear happened meanwhile, the failed step is dropped instead of being
            // restored into the new history.
            if (epoch == m_epoch)
                (direction == Direction::Back ? m_done : m_undone).append(step);
            Q_EMIT changed();
        }
        // The failure is rethrown to the caller after the stacks are settled.
        throw;
    }
    if (!self)
        co_return std::nullopt;
    m_busy = false;
    if (epoch == m_epoch)
        (direction == Direction::Back ? m_undone : m_done).append(step);
    Q_EMIT changed();
    co_return step.label;
}
