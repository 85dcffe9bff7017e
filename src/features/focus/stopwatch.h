#pragma once

#include <QtGlobal>
#include <functional>

// Measures working time on a monotonic clock, so a change of the wall clock never adds or loses
// time. The time source is injectable: tests advance it without sleeping.
class Stopwatch
{
public:
    // Milliseconds on a monotonic scale; only differences count.
    using Source = std::function<qint64()>;

    // The process's monotonic clock (QElapsedTimer's reference).
    static qint64 monotonicNowMs();

    explicit Stopwatch(Source source = {});

    // Replaces the time source; the time measured so far is kept.
    void setSource(Source source);

    bool isRunning() const { return m_running; }
    void start();
    void pause();
    void toggle();
    // Back to zero; a running stopwatch keeps running.
    void reset();

    qint64 elapsedMs() const;

private:
    qint64 now() const { return m_source(); }

    Source m_source;
    qint64 m_accumulatedMs = 0;
    qint64 m_startedAt = 0;
    bool m_running = false;
};
