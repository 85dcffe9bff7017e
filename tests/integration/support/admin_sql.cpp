/*
 * Opens one PostgreSQL connection from the admin URL in the fixture's main.ini and runs
 * parameterised statements on it, keeping the first column of each row. value() narrows that to
 * the first row. Any failure leaves the connection null or sets m_error, which callers read
 * through error().
 */
#include "admin_sql.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <libpq-fe.h>

AdminSql::AdminSql()
{
    // The fixture writes the servers' settings next to their info file.
    const QFileInfo info(qEnvironmentVariable("TAVREL_TEST_SERVER_INFO"));
    const QSettings settings(info.dir().filePath(QStringLiteral("main.ini")), QSettings::IniFormat);
    const QByteArray conninfo = settings.value(QStringLiteral("database/admin_url")).toString().toUtf8();
    if (conninfo.isEmpty()) {
        m_error = QStringLiteral("no admin connection in the fixture's settings");
        return;
    }
    // A failed connect still returns a handle, so it is finished and nulled here. After that,
    // isValid() is false and the destructor skips it.
    m_conn = PQconnectdb(conninfo.constData());
    if (PQstatus(m_conn) != CONNECTION_OK) {
        m_error = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        m_conn = nullptr;
    }
}

AdminSql::~AdminSql()
{
    if (m_conn)
        PQfinish(m_conn);
}

std::optional<QList<QByteArray>> AdminSql::column(const QByteArray &sql, const QList<QByteArray> &params)
{
    if (!m_conn)
        return std::nullopt;
    QList<const char *> values;
    for (const QByteArray &p : params)
        values.append(p.constData());
    // Parameters are sent as text with no types, lengths or formats given. The final 0 asks for
    // text results, so each value arrives in its printed form.
    PGresult *res = PQexecParams(
        m_conn, sql.constData(), int(values.size()), nullptr, values.constData(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(res);
    std::optional<QList<QByteArray>> out;
    // A statement without rows still counts as success and yields an empty list rather than
    // nothing.
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
        out.emplace();
        for (int r = 0; r < PQntuples(res); ++r)
            out->append(PQnfields(res) > 0 ? QByteArray(PQgetvalue(res, r, 0), PQgetlength(res, r, 0))
                                           : QByteArray());
    } else {
        m_error = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    }
    PQclear(res);
    return out;
}

std::optional<QByteArray> AdminSql::value(const QByteArray &sql, const QList<QByteArray> &params)
{
    const auto rows = column(sql, params);
    if (!rows)
        return std::nullopt;
    // On zero rows QList::value(0) gives an empty array, the same as a NULL or empty first value.
    return rows->value(0);
}
