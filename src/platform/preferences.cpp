/*
 * Wraps an INI-format QSettings file and syncs after every write or removal, so each change
 * reaches the disk at once.
 */
#include "platform/preferences.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

Preferences::Preferences(const QString &filePath)
    : m_settings(filePath, QSettings::IniFormat)
{ }

QString Preferences::defaultFilePath()
{
    QString dir = qEnvironmentVariable("TAVREL_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(dir).filePath(u"preferences.ini"_s);
}

void Preferences::reload() const
{
    m_settings.sync();
}

QVariant Preferences::value(const QString &key) const
{
    return m_settings.value(key);
}

void Preferences::setValue(const QString &key, const QVariant &value)
{
    m_settings.setValue(key, value);
    // Without the sync the change could stay in memory until QSettings flushes it later, and
    // another process reading the file would not see it.
    m_settings.sync();
}

void Preferences::remove(const QString &key)
{
    m_settings.remove(key);
    m_settings.sync();
}
