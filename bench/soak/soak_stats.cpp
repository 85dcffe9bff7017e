/*
 * Takes the process's memory figures and measures event-loop delay. memoryNow adds the resident
 * size to glibc's mallinfo2 totals. LoopLatencyProbe re-arms a 5-ms precise single-shot timer from
 * every timeout and records how far past its due time each one fired.
 */
#include "soak_stats.h"

#include "process_figures.h"

#include <algorithm>
#include <malloc.h>

namespace soak {

Memory memoryNow()
{
    Memory memory;
    memory.residentMb = residentMebibytes();
    const struct mallinfo2 info = mallinfo2();
    memory.heapInUseMb = double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    return memory;
}

LoopLatencyProbe::LoopLatencyProbe()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { fired(); });
    m_clock.start();
    m_dueNs = m_clock.nsecsElapsed() + s_intervalMs * 1'000'000LL;
    m_timer.start(s_intervalMs);
}

QList<double> LoopLatencyProbe::takeSamples()
{
    return std::exchange(m_samples, {});
}

void LoopLatencyProbe::fired()
{
    const qint64 now = m_clock.nsecsElapsed();
    m_samples.append(double(std::max<qint64>(0, now - m_dueNs)) / 1e6);
    // The next due time counts from this firing, so one late timeout does not make the following
    // ones count as late.
    m_dueNs = now + s_intervalMs * 1'000'000LL;
    m_timer.start(s_intervalMs);
}

} // namespace soak
