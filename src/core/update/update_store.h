#pragma once

#include "core/update/update_state.h"

#include <QDateTime>
#include <QString>

class Preferences;

// The update check's schedule in the device's preferences. Times are stored as milliseconds since
// the Unix epoch; an unreadable value reads as none.
class UpdateStore
{
public:
    // `preferences` must outlive the store.
    explicit UpdateStore(Preferences &preferences);

    UpdateState read() const;
    void markChecked(const QDateTime &time);
    void snooze(const QString &version, const QDateTime &time);

private:
    void writeTime(const QString &key, const QDateTime &time);

    Preferences &m_preferences;
};
