/*
 * Keeps one snack-bar message on show and a first-in, first-out queue of waiting ones. enqueue
 * drops empty text, fills in the default duration and, for a tagged message, removes waiting
 * messages with the same tag; the message then shows at once if nothing is showing or the current
 * one has its tag, and waits otherwise. dismiss advances to the next waiting message, and
 * triggerAction dismisses before calling the message's action.
 */
#include "snack_bar_queue.h"

void SnackBarQueue::show(const QString &text, int durationMs)
{
    enqueue({ .text = text, .durationMs = durationMs });
}

void SnackBarQueue::showWithAction(const QString &text, const QString &actionLabel, const QJSValue &action,
    int durationMs, const QString &tag)
{
    enqueue(
        { .text = text, .durationMs = durationMs, .actionLabel = actionLabel, .action = action, .tag = tag });
}

void SnackBarQueue::enqueue(Message message)
{
    // Text that is empty or only whitespace is dropped without any signal.
    if (message.text.trimmed().isEmpty())
        return;
    // Zero or a negative duration means the default one.
    if (message.durationMs <= 0)
        message.durationMs = s_defaultDuration;
    // A tag keeps at most one message of its kind: e.g. a second message tagged "undo" removes the
    // waiting "undo" message before it is placed.
    if (!message.tag.isEmpty()) {
        const auto before = m_waiting.size();
        m_waiting.removeIf([&](const Message &waiting) { return waiting.tag == message.tag; });
        if (m_waiting.size() != before)
            Q_EMIT waitingChanged();
    }
    // A message whose tag matches the one on show replaces it at once instead of queuing behind
    // it; untagged messages never replace.
    if (!showing() || (!message.tag.isEmpty() && message.tag == m_current.tag)) {
        m_current = std::move(message);
        Q_EMIT currentChanged();
        return;
    }
    m_waiting.enqueue(std::move(message));
    Q_EMIT waitingChanged();
}

void SnackBarQueue::triggerAction()
{
    // Taken before the message ends: the action may well show the next message itself.
    QJSValue action = m_current.action;
    // The queue moves on before the call, so a message the action shows is placed against the next
    // state, not the ended one.
    dismiss();
    if (action.isCallable())
        action.call();
}

void SnackBarQueue::dismiss()
{
    if (!showing())
        return;
    // With nothing waiting the slot empties; otherwise the oldest waiting message takes it.
    if (m_waiting.isEmpty()) {
        m_current = {};
    } else {
        m_current = m_waiting.dequeue();
        Q_EMIT waitingChanged();
    }
    Q_EMIT currentChanged();
}

void SnackBarQueue::clear()
{
    // Each signal fires only if its part actually changed.
    const bool hadWaiting = !m_waiting.isEmpty();
    m_waiting.clear();
    if (hadWaiting)
        Q_EMIT waitingChanged();
    if (showing()) {
        m_current = {};
        Q_EMIT currentChanged();
    }
}
