/*
 * On glibc builds only, pins TZ to the system zone file once; elsewhere this does nothing.
 */
#include "platform/local_time_zone.h"

#include <QFileInfo>
#include <QtGlobal>
#include <ctime>

void pinLocalTimeZone()
{
#if defined(__GLIBC__)
    const char *systemZone = "/etc/localtime";
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QString::fromLatin1(systemZone)))
        return;
    qputenv("TZ", QByteArray(":") + systemZone);
    // Makes the C library take in the new TZ now.
    tzset();
#endif
}
