#include "core/update/update_store.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

const QString lastCheckKey = u"update.lastCheck"_s;
const QString snoozedVersionKey = u"update.snoozedVersion"_s;
const QString snoozedOnKey = u"update.snoozedOn"_s;

std::optional<QDateTime> readTime(const QSettings &settings, const QString &key)
{
    bool ok = false;
    const qint64 msecs = settings.value(key).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(msecs);
}

} // namespace

UpdateStore::UpdateStore(const QString &preferencesFile)
    : m_settings(preferencesFile, QSettings::IniFormat)
{ }

QString UpdateStore::defaultPreferencesFile()
{
    QString dir = qEnvironmentVariable("TAVREL_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(dir).filePath(u"preferences.ini"_s);
}

UpdateState UpdateStore::read() const
{
    // Another process (a second app window) may have written since this one last looked.
    m_settings.sync();
    UpdateState state { .lastCheck = readTime(m_settings, lastCheckKey),
        .snoozedOn = readTime(m_settings, snoozedOnKey) };
    const QVariant version = m_settings.value(snoozedVersionKey);
    if (version.isValid())
        state.snoozedVersion = version.toString();
    return state;
}

void UpdateStore::markChecked(const QDateTime &time)
{
    writeTime(lastCheckKey, time);
    m_settings.sync();
}

void UpdateStore::snooze(const QString &version, const QDateTime &time)
{
    m_settings.setValue(snoozedVersionKey, version);
    writeTime(snoozedOnKey, time);
    m_settings.sync();
}

void UpdateStore::writeTime(const QString &key, const QDateTime &time)
{
    m_settings.setValue(key, time.toMSecsSinceEpoch());
}
