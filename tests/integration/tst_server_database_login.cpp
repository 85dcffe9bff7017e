#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <libpq-fe.h>
#include <memory>

using namespace Qt::StringLiterals;

// The cluster the scripts make (here the fixture's) trusts no role for being local: the server's
// role logs in with its password only.
class TestServerDatabaseLogin : public QObject
{
    Q_OBJECT

private:
    QByteArray m_url;
    QByteArray m_password;

    // Empty when the login worked, else why it did not.
    static QString logIn(const QByteArray &conninfo)
    {
        const std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(conninfo.constData()), &PQfinish);
        if (PQstatus(conn.get()) == CONNECTION_OK)
            return {};
        return QString::fromUtf8(PQerrorMessage(conn.get())).trimmed();
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QFileInfo info(qEnvironmentVariable("TAVREL_TEST_SERVER_INFO"));
        const QSettings settings(info.dir().filePath(u"main.ini"_s), QSettings::IniFormat);
        m_url = settings.value(u"database/url"_s).toString().toUtf8();
        m_password = settings.value(u"database/password"_s).toString().toUtf8();
        QVERIFY2(!m_url.isEmpty(), "no database/url in the fixture's settings");
        QVERIFY2(!m_password.isEmpty(), "no database/password in the fixture's settings");
    }

    void authenticatorNeedsItsPassword_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("admitted");
        QTest::newRow("none") << QByteArray() << false;
        QTest::newRow("a wrong one") << "not-the-password"_ba << false;
        QTest::newRow("its own") << m_password << true;
    }
    void authenticatorNeedsItsPassword()
    {
        QFETCH(QByteArray, password);
        QFETCH(bool, admitted);
        QByteArray conninfo = m_url + " connect_timeout=10";
        if (!password.isEmpty())
            conninfo += " password='" + password + '\'';
        // Not from a password file or the environment either.
        qputenv("PGPASSFILE", "/nonexistent");
        qunsetenv("PGPASSWORD");
        const QString error = logIn(conninfo);
        QVERIFY2(error.isEmpty() == admitted, qPrintable(error.isEmpty() ? u"admitted"_s : error));
    }

    // Over TCP as well: the cluster listens on loopback. (A later keyword wins over the socket's.)
    void authenticatorNeedsItsPasswordOverTcp()
    {
        const QByteArray tcp = m_url + " host=127.0.0.1 connect_timeout=10";
        qputenv("PGPASSFILE", "/nonexistent");
        QVERIFY(!logIn(tcp).isEmpty());
        QCOMPARE(logIn(tcp + " password='" + m_password + '\''), QString());
    }
};

QTEST_GUILESS_MAIN(TestServerDatabaseLogin)
#include "tst_server_database_login.moc"
