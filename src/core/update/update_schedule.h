#pragma once

#include "core/update/update_state.h"

#include <QDateTime>
#include <QString>

// The version of this build.
QString currentVersion();

// Whether `candidate` is a later version than this build. Versions compare by their numeric
// parts: the text before the first "+", split at "."; each part keeps only its digits (none
// counts as 0) and a missing part counts as 0. So "1.2.0-beta+7" reads as 1.2.0.
bool isNewer(const QString &candidate);

// Whether the automatic check is due: never checked, a last check in the future (the clock was
// set back), or at least 24 hours since it.
bool shouldCheck(const UpdateState &state, const QDateTime &now);

// Whether a found `version` may be shown. "Later" hides that version for the rest of the calendar
// day it was pressed on; any other version is shown at once.
bool shouldAnnounce(const QString &version, const UpdateState &state, const QDateTime &now);
