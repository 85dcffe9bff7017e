#pragma once

#include "platform/clock.h"

#include <QObject>
#include <QTimer>

// Tells the provider graph when the local date may have moved on: a timer set for just after the
// next local midnight, and a check every minute, because a timer runs late after the machine slept.
// A tick only says "look again"; whoever listens compares the date.
class DayTicker : public QObject
{
    Q_OBJECT

public:
    explicit DayTicker(const Clock &clock, QObject *parent = nullptr);

    // Milliseconds from `now` until a second after the next local midnight.
    static qint64 msUntilNextDay(const QDateTime &now);

Q_SIGNALS:
    void tick();

private:
    void armMidnight();

    const Clock &m_clock;
    QTimer m_midnight;
    QTimer m_wakeCheck;
};
