#pragma once

#include <QByteArray>
#include <QString>

namespace pgconninfo {

// The connection string (key=value or postgresql:// URI) as key=value text with `password` set,
// so a password kept apart from the settings reaches every connection made from it. Empty, with
// `error` set, when the string cannot be read.
QByteArray withPassword(const QByteArray &conninfo, const QByteArray &password, QString *error);

} // namespace pgconninfo
