/*
 * Parses a libpq connection string, in key=value or URI form, and rebuilds it as key=value text
 * whose password is the given one. Any password already in the string is dropped.
 */
#include "db/pg_conninfo.h"

#include <libpq-fe.h>
#include <memory>

namespace pgconninfo {

namespace {

QByteArray quoted(const QByteArray &value)
{
    QByteArray escaped = value;
    // Backslashes are escaped before quotes, so the added escapes are not doubled: a'b becomes
    // 'a\'b'.
    escaped.replace('\\', "\\\\").replace('\'', "\\'");
    return '\'' + escaped + '\'';
}

} // namespace

QByteArray withPassword(const QByteArray &conninfo, const QByteArray &password, QString *error)
{
    char *parseError = nullptr;
    const std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(
        PQconninfoParse(conninfo.constData(), &parseError), &PQconninfoFree);
    if (!options) {
        // libpq's message quotes no values, so it cannot reveal a password.
        *error = parseError ? QString::fromUtf8(parseError).trimmed() : QStringLiteral("out of memory");
        PQfreemem(parseError);
        return {};
    }
    QByteArray result;
    for (const PQconninfoOption *option = options.get(); option->keyword; ++option) {
        const QByteArray keyword(option->keyword);
        // Options without a value are skipped, as is any existing password.
        if (!option->val || keyword == "password")
            continue;
        result += keyword + '=' + quoted(option->val) + ' ';
    }
    // The given password is appended even when empty, as ''.
    return result + "password=" + quoted(password);
}

} // namespace pgconninfo
