/*
 * Writes each rendered mail to its own file in the outbox folder, creating the folder when needed.
 */
#include "mail/mail_outbox.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

using namespace Qt::StringLiterals;

MailOutbox::MailOutbox(QString dir)
    : m_dir(std::move(dir))
{ }

QString MailOutbox::write(const QString &to, const QByteArray &message) const
{
    if (!QDir().mkpath(m_dir))
        return {};
    QString safeTo = to;
    // Every character outside this set becomes '_', so the recipient cannot put a '/' into the
    // name.
    safeTo.replace(QRegularExpression(u"[^A-Za-z0-9@._-]"_s), u"_"_s);
    const QString name = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HHmmsszzz"_s) + u'-'
        + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) + u'-' + safeTo + u".eml"_s;
    // QSaveFile writes to a temporary file and renames it on commit, so a partly written mail
    // never appears under its name.
    QSaveFile file(m_dir + u'/' + name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(message);
    return file.commit() ? file.fileName() : QString();
}
