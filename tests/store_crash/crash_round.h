#pragma once

#include "crash_check.h"

#include <QString>

struct CrashRound
{
    // Empty when the reopened store passed every check.
    QString failure;
    int committed = 0;
    QList<qint64> commitMicros;
};

// Starts the crash writer on the store in `folder`, kills it (SIGKILL) once it has reported
// `commitsBeforeKill` operations done and `delayUs` microseconds more have passed, then reopens
// the store with the app's code and checks it against what the writer reported.
CrashRound runCrashRound(const QString &writer, const QString &folder, quint32 seed, int commitsBeforeKill,
    int delayUs, CrashCheck &check);
