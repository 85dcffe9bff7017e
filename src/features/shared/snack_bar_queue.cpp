#include "snack_bar_queue.h"

void SnackBarQueue::show(const QString &text, int durationMs)
{
    if (text.trimmed().isEmpty())
        return;
    const Message message { text, durationMs > 0 ? durationMs : s_defaultDuration };
    if (!showing()) {
        m_current = message;
        Q_EMIT currentChanged();
        return;
    }
    m_waiting.enqueue(message);
    Q_EMIT waitingChanged();
}

void SnackBarQueue::dismiss()
{
    if (!showing())
        return;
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
    const bool hadWaiting = !m_waiting.isEmpty();
    m_waiting.clear();
    if (hadWaiting)
        Q_EMIT waitingChanged();
    if (showing()) {
        m_current = {};
        Q_EMIT currentChanged();
    }
}
