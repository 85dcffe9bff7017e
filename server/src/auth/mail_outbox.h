#pragma once

#include <QString>

// Instead of sending mail, writes each message as a file into a folder (one file per message,
// named after the time and recipient). An operator can relay them; tests read them.
class MailOutbox
{
public:
    explicit MailOutbox(QString dir);
    bool write(const QString &to, const QString &subject, const QString &text) const;
    QString dir() const { return m_dir; }

private:
    QString m_dir;
};
