/*
 * Exposes the providers' undo history to QML. canUndo and canRedo read the history, undo and redo
 * start a coroutine step, and the history's changed and recorded signals are forwarded.
 * followProviders swaps the history when the providers change, dropping the old connections first.
 * A step that ends with a label reports it through undone or redone.
 */
#include "undo_controller.h"

#include "data/undo_history.h"

UndoController::UndoController(QObject *parent)
    : ScreenController(parent)
{ }

bool UndoController::canUndo() const
{
    // With no history attached, both canUndo and canRedo answer false.
    return m_history && m_history->canUndo();
}

bool UndoController::canRedo() const
{
    return m_history && m_history->canRedo();
}

void UndoController::undo()
{
    run(step(Direction::Back));
}

void UndoController::redo()
{
    run(step(Direction::Again));
}

void UndoController::followProviders()
{
    UndoHistory *history = providers() ? providers()->undoHistory() : nullptr;
    // The same history as before, null to null included, means nothing to rewire and no changed
    // signal.
    if (history == m_history)
        return;
    // The old connections are dropped before the pointer is swapped, so the previous history can
    // no longer emit into this controller.
    m_historyConnections.clear();
    m_history = history;
    if (history) {
        m_historyConnections.add(connect(history, &UndoHistory::changed, this, &UndoController::changed));
        m_historyConnections.add(connect(history, &UndoHistory::recorded, this, &UndoController::recorded));
    }
    Q_EMIT changed();
}

QCoro::Task<void> UndoController::step(Direction direction)
{
    // The controller or the history may be destroyed while the coroutine is suspended, so both are
    // held as QPointers. After resuming, only `self` is checked, and an empty label emits nothing.
    const QPointer<UndoHistory> history = m_history;
    if (!history)
        co_return;
    const QPointer<UndoController> self(this);
    std::optional<QString> label;
    if (direction == Direction::Back)
        label = co_await history->undo();
    else
        label = co_await history->redo();
    if (!self || !label)
        co_return;
    if (direction == Direction::Back)
        Q_EMIT undone(*label);
    else
        Q_EMIT redone(*label);
}
