/*
 * Brings a PostgreSQL database up to date over one blocking libpq connection opened with the admin
 * connection string. It first creates the tavrel_meta.applied_migrations table, then applies the
 * bootstrap script, the auth scripts (as one role) and the app migrations (as tavrel_owner). Each
 * of these is applied once, in file-name order, and its name is recorded in the same transaction.
 * The authenticator password is set on every run that is given one, and the trigger scripts are
 * re-run every time. run() stops at the first error and returns its text; every helper returns an
 * empty string on success.
 */
#include "db/migrator.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <libpq-fe.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// PQexec on a multi-statement string stops at the first failing statement and returns that result,
// so one status check covers a whole script.
QString exec(PGconn *conn, const QByteArray &sql)
{
    PGresult *res = PQexec(conn, sql.constData());
    const ExecStatusType status = PQresultStatus(res);
    QString error;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        error = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    PQclear(res);
    return error;
}

// The name is sent as a bound parameter. A failed query counts as not applied, so the script is
// attempted again.
bool isApplied(PGconn *conn, const QString &name)
{
    const QByteArray n = name.toUtf8();
    const char *values[] = { n.constData() };
    PGresult *res = PQexecParams(conn, "select 1 from tavrel_meta.applied_migrations where name = $1", 1,
        nullptr, values, nullptr, nullptr, 0);
    const bool applied = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1;
    PQclear(res);
    return applied;
}

// A path that cannot be opened yields an empty array, not an error.
QByteArray readResource(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs one script in a transaction, optionally as another role, and records it under its name.
QString applyOnce(PGconn *conn, const QString &name, const QByteArray &sql, const QByteArray &role)
{
    if (isApplied(conn, name))
        return {};
    // The script, its record and the commit are one string, so a migration and its row in
    // applied_migrations commit together or not at all.
    QByteArray script = "begin;\n";
    if (!role.isEmpty())
        script += "set local role " + role + ";\n";
    // The "\n;" ends a last statement that lacks its semicolon. Resetting the role means the
    // record insert runs as the connecting admin, not as the script's role.
    script += sql + "\n;reset role;\n";
    // Single quotes are doubled for a SQL literal, e.g. o'x becomes 'o''x'.
    const QByteArray literal = "'" + name.toUtf8().replace('\'', "''") + "'";
    script += "insert into tavrel_meta.applied_migrations (name) values (" + literal + ");\ncommit;";
    const QString error = exec(conn, script);
    if (!error.isEmpty()) {
        // After an error the session is left inside the failed transaction block until it is
        // rolled back.
        exec(conn, "rollback");
        return name + u": "_s + error;
    }
    return {};
}

// Only the SCRAM verifier of the password crosses the connection (and could reach a statement log).
QString setAuthenticatorPassword(PGconn *conn, const QByteArray &password)
{
    // The verifier is computed client-side. A null result means failure, with the reason on the
    // connection.
    char *verifier = PQencryptPasswordConn(conn, password.constData(), "authenticator", "scram-sha-256");
    if (!verifier)
        return u"authenticator password: "_s + QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    char *literal = PQescapeLiteral(conn, verifier, std::strlen(verifier));
    PQfreemem(verifier);
    if (!literal)
        return u"authenticator password: "_s + QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    const QString error = exec(conn, "alter role authenticator password " + QByteArray(literal));
    PQfreemem(literal);
    return error.isEmpty() ? QString() : u"authenticator password: "_s + error;
}

} // namespace

Migrator::Migrator(QByteArray adminConninfo, QByteArray authenticatorPassword)
    : m_conninfo(std::move(adminConninfo))
    , m_authenticatorPassword(std::move(authenticatorPassword))
{ }

QString Migrator::run()
{
    // The deleter calls PQfinish on every return path, including a failed connect.
    Connection conn(PQconnectdb(m_conninfo.constData()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK)
        return QString::fromUtf8(PQerrorMessage(conn.get())).trimmed();
    // Hides notices such as "already exists" from the if-not-exists statements.
    exec(conn.get(), "set client_min_messages = error");
    QString error = exec(conn.get(),
        "create schema if not exists tavrel_meta; "
        "create table if not exists tavrel_meta.applied_migrations ("
        "name text primary key, applied_at timestamptz not null default now())");
    if (!error.isEmpty())
        return error;

    error = applyOnce(conn.get(), u"bootstrap"_s, readResource(u":/tavrel-server/sql/bootstrap.sql"_s), {});
    if (!error.isEmpty())
        return error;
    if (!m_authenticatorPassword.isEmpty()) {
        error = setAuthenticatorPassword(conn.get(), m_authenticatorPassword);
        if (!error.isEmpty())
            return error;
    }
    // Later changes of the auth schema, for databases bootstrapped before them too.
    const QDir authChanges(u":/tavrel-server/sql/auth"_s);
    // QDir::Name sorts by name, so 001_a.sql runs before 002_b.sql. The "auth/" prefix keeps these
    // records apart from app migration names.
    for (const QString &file : authChanges.entryList({ u"*.sql"_s }, QDir::Files, QDir::Name)) {
        error = applyOnce(
            conn.get(), u"auth/"_s + file, readResource(authChanges.filePath(file)), "supabase_auth_admin");
        if (!error.isEmpty())
            return error;
    }

    const QDir migrations(u":/tavrel-server/migrations"_s);
    const QStringList files = migrations.entryList({ u"*.sql"_s }, QDir::Files, QDir::Name);
    // An empty migration list is treated as an error, not as nothing to do.
    if (files.isEmpty())
        return u"no migrations are built in"_s;
    for (const QString &file : files) {
        error = applyOnce(conn.get(), file, readResource(migrations.filePath(file)), "tavrel_owner");
        if (!error.isEmpty())
            return error;
    }

    // Applied at each start, so tables added by later migrations get their triggers; in this order,
    // as the table versions use what the realtime triggers define.
    const QByteArray triggers = readResource(u":/tavrel-server/sql/realtime_triggers.sql"_s) + "\n;\n"
        + readResource(u":/tavrel-server/sql/table_versions.sql"_s);
    // Nothing records these scripts, so they run again on every call, in one transaction as
    // tavrel_owner.
    error = exec(conn.get(), "begin; set local role tavrel_owner;\n" + triggers + "\n;commit;");
    if (!error.isEmpty()) {
        exec(conn.get(), "rollback");
        return u"triggers: "_s + error;
    }
    return {};
}
