#pragma once

#include <QDateTime>

// The time source of the repositories and providers. Production code uses the device clock;
// tests pass a FixedClock so that days, midnight and positions are deterministic.
class Clock
{
public:
    virtual ~Clock() = default;

    // The current local time, with milliseconds.
    virtual QDateTime now() const = 0;

    // Milliseconds since the epoch as a real: the base of day, backlog and subtask positions.
    double nowMs() const { return double(now().toMSecsSinceEpoch()); }

    // The device clock; lives for the whole process.
    static const Clock &system();
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
