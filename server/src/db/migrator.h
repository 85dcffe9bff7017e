#pragma once

#include <QByteArray>
#include <QString>

// Brings a database up to date as a superuser: our stand-in for what a hosted project provides
// (once) and later changes to its auth schema (each once), the app's migrations (each once, as
// the tables' owner, in file-name order), then the change-notification triggers (every time).
// With a password for the authenticator role, sets it too (every time, so a changed one counts).
// Blocking; runs before the server starts serving.
class Migrator
{
public:
    explicit Migrator(QByteArray adminConninfo, QByteArray authenticatorPassword = {});
    QString run(); // empty on success, else the error
private:
    QByteArray m_conninfo;
    QByteArray m_authenticatorPassword;
};
