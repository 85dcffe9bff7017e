/*
 * Measures time as a sum of closed intervals plus the open one, read from a replaceable
 * millisecond clock. Pausing folds the open interval into the total.
 */
#include "stopwatch.h"

#include <QElapsedTimer>

qint64 Stopwatch::monotonicNowMs()
{
    QElapsedTimer timer;
    timer.start();
    return timer.msecsSinceReference();
}

Stopwatch::Stopwatch(Source source)
    : m_source(source ? std::move(source) : Source(&Stopwatch::monotonicNowMs))
{ }

void Stopwatch::setSource(Source source)
{
    // The open interval is closed on the old clock before switching, because readings from two
    // clocks cannot be subtracted.
    const bool running = m_running;
    pause();
    m_source = source ? std::move(source) : Source(&Stopwatch::monotonicNowMs);
    if (running)
        start();
}

void Stopwatch::start()
{
    if (m_running)
        return;
    m_startedAt = now();
    m_running = true;
}

void Stopwatch::pause()
{
    if (!m_running)
        return;
    m_accumulatedMs += now() - m_startedAt;
    m_running = false;
}

void Stopwatch::toggle()
{
    if (m_running)
        pause();
    else
        start();
}

void Stopwatch::reset()
{
    m_accumulatedMs = 0;
    // Running state is kept; moving the start mark to now makes a running watch count from zero.
    m_startedAt = now();
}

qint64 Stopwatch::elapsedMs() const
{
    return m_accumulatedMs + (m_running ? now() - m_startedAt : 0);
}
