#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

// The device's key-value preferences: an INI file that belongs to this device, never synced
// (the update check's schedule; later the name under which the session is kept). Every write
// reaches the file at once; reload() takes in what another process wrote.
class Preferences
{
public:
    explicit Preferences(const QString &filePath);
    Q_DISABLE_COPY_MOVE(Preferences)

    // "preferences.ini" in $TAVREL_DATA_DIR when set, else in the app's configuration folder.
    static QString defaultFilePath();

    QString filePath() const { return m_settings.fileName(); }
    // Another process (a second app window) may have written since this one last looked.
    void reload() const;
    // Invalid when the key is absent.
    QVariant value(const QString &key) const;
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

private:
    mutable QSettings m_settings;
};
