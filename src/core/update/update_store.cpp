/*
 * Keeps the update schedule in Preferences under three keys. read() reloads them into an
 * UpdateState, while markChecked and snooze write times as epoch milliseconds through writeTime.
 */
#include "core/update/update_store.h"

#include "platform/preferences.h"

using namespace Qt::StringLiterals;

namespace {

const QString lastCheckKey = u"update.lastCheck"_s;
const QString snoozedVersionKey = u"update.snoozedVersion"_s;
const QString snoozedOnKey = u"update.snoozedOn"_s;

std::optional<QDateTime> readTime(const Preferences &preferences, const QString &key)
{
    bool ok = false;
    // A missing or non-numeric value fails toLongLong, so it reads as none rather than as the
    // epoch itself.
    const qint64 msecs = preferences.value(key).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(msecs);
}

} // namespace

UpdateStore::UpdateStore(Preferences &preferences)
    : m_preferences(preferences)
{ }

UpdateState UpdateStore::read() const
{
    m_preferences.reload();
    UpdateState state { .lastCheck = readTime(m_preferences, lastCheckKey),
        .snoozedOn = readTime(m_preferences, snoozedOnKey) };
    const QVariant version = m_preferences.value(snoozedVersionKey);
    // A version that was never stored stays none, and shouldAnnounce then treats every version as
    // not snoozed.
    if (version.isValid())
        state.snoozedVersion = version.toString();
    return state;
}

void UpdateStore::markChecked(const QDateTime &time)
{
    writeTime(lastCheckKey, time);
}

void UpdateStore::snooze(const QString &version, const QDateTime &time)
{
    // The version and its day are written together, so shouldAnnounce finds a matching pair.
    m_preferences.setValue(snoozedVersionKey, version);
    writeTime(snoozedOnKey, time);
}

void UpdateStore::writeTime(const QString &key, const QDateTime &time)
{
    m_preferences.setValue(key, time.toMSecsSinceEpoch());
}
