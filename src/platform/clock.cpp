/*
 * Holds the one device clock.
 */
#include "platform/clock.h"

const Clock &Clock::system()
{
    static const SystemClock s_system;
    return s_system;
}
