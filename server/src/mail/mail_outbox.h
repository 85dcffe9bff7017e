#pragma once

#include <QByteArray>
#include <QString>

// A folder of mails, one file each (named after the time and the recipient). Without a relay it
// is where mails go: an operator relays or reads them, tests read them. With a relay it keeps each
// mail until the relay has taken it, so a mail that cannot be sent is not lost.
class MailOutbox
{
public:
    explicit MailOutbox(QString dir);
    // The file's path, or empty when it could not be written.
    QString write(const QString &to, const QByteArray &message) const;
    QString dir() const { return m_dir; }

private:
    QString m_dir;
};
