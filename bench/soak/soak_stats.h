#pragma once

// What the soak benchmark measures besides its own operations: the process's memory and how late
// the UI thread's event loop serves a timer.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

namespace soak {

struct Memory
{
    double residentMb = 0;
    // Bytes handed out by malloc and not freed (all arenas, mmapped blocks included).
    double heapInUseMb = 0;
};

Memory memoryNow();

// A 5-ms timer restarted at each timeout: how much later than due each timeout came is how long
// the UI thread was busy (or kept from its loop) at that moment.
class LoopLatencyProbe : public QObject
{
public:
    static constexpr int s_intervalMs = 5;

    LoopLatencyProbe();

    // The lateness of every timeout since the last call, in milliseconds.
    QList<double> takeSamples();

private:
    void fired();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_dueNs = 0;
    QList<double> m_samples;
};

} // namespace soak
