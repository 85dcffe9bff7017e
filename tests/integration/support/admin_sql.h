#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

struct pg_conn;

// A superuser connection to the fixture's database, for what no API of the server offers:
// asking PostgreSQL itself for an answer to compare with, and cutting the server's connections.
class AdminSql
{
public:
    AdminSql(); // reads the admin connection of the servers the fixture started
    ~AdminSql();
    AdminSql(const AdminSql &) = delete;
    AdminSql &operator=(const AdminSql &) = delete;

    bool isValid() const { return m_conn != nullptr; }
    QString error() const { return m_error; }

    // One statement with text parameters: the first column of every row (NULL as an empty
    // text), or nothing when it failed (see error()).
    std::optional<QList<QByteArray>> column(const QByteArray &sql, const QList<QByteArray> &params = {});
    std::optional<QByteArray> value(const QByteArray &sql, const QList<QByteArray> &params = {});

private:
    pg_conn *m_conn = nullptr;
    QString m_error;
};
