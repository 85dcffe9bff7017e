#pragma once

#include "core/update/update_state.h"

#include <QDateTime>
#include <QSettings>
#include <QString>

// The update check's schedule in the device's preferences file (an INI file, never synced).
// Times are stored as milliseconds since the Unix epoch; an unreadable value reads as none.
class UpdateStore
{
public:
    explicit UpdateStore(const QString &preferencesFile);

    // "preferences.ini" in $TAVREL_DATA_DIR when set, else in the app's configuration folder.
    static QString defaultPreferencesFile();

    UpdateState read() const;
    void markChecked(const QDateTime &time);
    void snooze(const QString &version, const QDateTime &time);

private:
    void writeTime(const QString &key, const QDateTime &time);

    mutable QSettings m_settings;
};
