#include "data/day_ticker.h"

#include <chrono>

using namespace std::chrono_literals;

DayTicker::DayTicker(const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    m_midnight.setSingleShot(true);
    // A coarse timer may be off by minutes over a whole day.
    m_midnight.setTimerType(Qt::PreciseTimer);
    connect(&m_midnight, &QTimer::timeout, this, [this] {
        Q_EMIT tick();
        armMidnight();
    });
    connect(&m_wakeCheck, &QTimer::timeout, this, &DayTicker::tick);
    m_wakeCheck.start(1min);
    armMidnight();
}

qint64 DayTicker::msUntilNextDay(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    // startOfDay() copes with a zone whose clocks skip midnight itself.
    return local.msecsTo(local.date().addDays(1).startOfDay()) + 1000;
}

void DayTicker::armMidnight()
{
    m_midnight.start(std::chrono::milliseconds(msUntilNextDay(m_clock.now())));
}
