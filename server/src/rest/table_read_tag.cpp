/*
 * Builds the ETag for a signed-in user's table read. The tag joins a version counter read in the
 * request's transaction with a hash of who asked and what shape of answer they asked for. The
 * calls run in order: of(), then running versionStatement(), then passing its single value to
 * value(). listed() matches the result against If-None-Match.
 */
#include "rest/table_read_tag.h"

#include <QCryptographicHash>

std::optional<TableReadTag> TableReadTag::of(
    const Caller &caller, const TableCatalog::Table &table, const HttpRequest &request)
{
    if (!caller.isUser())
        return std::nullopt;
    // The columns too: a migration that adds one changes every row without bumping a counter.
    const QByteArrayList asked { caller.role.toUtf8(), caller.userId().toUtf8(), table.name.toUtf8(),
        table.columns.join(u',').toUtf8(), request.query.toString(QUrl::FullyEncoded).toUtf8(),
        request.header("accept"), request.header("range"), request.header("prefer") };
    TableReadTag tag;
    tag.m_table = table.name;
    // Keeps the first 16 bytes of the SHA-256 digest and encodes them as unpadded base64url, which
    // gives 22 characters.
    tag.m_hash = QCryptographicHash::hash(asked.join('\n'), QCryptographicHash::Sha256)
                     .left(16)
                     .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return tag;
}

PgStatement TableReadTag::versionStatement() const
{
    return { "select tavrel_sync.table_version($1)", { m_table.toUtf8() } };
}

QByteArray TableReadTag::value(const QByteArray &version) const
{
    // For example, version 5 and hash abc give "5-abc" with the quotes included.
    return '"' + version + '-' + m_hash + '"';
}

bool TableReadTag::listed(const QByteArray &ifNoneMatch, const QByteArray &tag)
{
    if (ifNoneMatch.trimmed() == "*")
        return true;
    for (const QByteArray &part : ifNoneMatch.split(',')) {
        QByteArray candidate = part.trimmed();
        // The weak prefix is stripped, so W/"5-abc" matches the tag "5-abc".
        if (candidate.startsWith("W/"))
            candidate = candidate.mid(2);
        if (candidate == tag)
            return true;
    }
    return false;
}
