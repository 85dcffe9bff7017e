/*
 * Starts the server from the command line. It loads the settings, then either applies the schema
 * with the admin URL and exits, or starts ServerApp, records its URL in a file under the data
 * directory and runs the event loop. Exit code 2 means a settings problem, 1 a failed migration or
 * start, and 0 a completed migration.
 */
#include "config/server_config.h"
#include "db/migrator.h"
#include "server_app.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // Secrets, mails (they carry sign-in links) and every other file the server makes are its
    // user's alone, from the moment they are created.
    umask(077);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"tavrel-server"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVREL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(u"A Supabase-compatible backend for Tavrel on PostgreSQL."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    // When --config is absent, parser.value() yields an empty string, which is passed to load() as
    // it is.
    const QCommandLineOption configOption(u"config"_s, u"Settings file (INI)."_s, u"file"_s);
    const QCommandLineOption migrateOption(
        u"migrate"_s, u"Apply the schema with database/admin_url, then exit."_s);
    parser.addOption(configOption);
    parser.addOption(migrateOption);
    // process() answers --help and --version itself and exits, and it also exits on unknown
    // options.
    parser.process(app);

    ServerConfig config;
    const QString configError = config.load(parser.value(configOption));
    if (!configError.isEmpty()) {
        std::fprintf(stderr, "tavrel-server: %s\n", qPrintable(configError));
        return 2;
    }

    if (parser.isSet(migrateOption)) {
        // Migration needs database/admin_url, and the run also passes the configured database
        // password.
        if (config.databaseAdminUrl.isEmpty()) {
            std::fprintf(stderr, "tavrel-server: database/admin_url is not set\n");
            return 2;
        }
        const QString error = Migrator(config.databaseAdminUrl, config.databasePassword).run();
        if (!error.isEmpty()) {
            std::fprintf(stderr, "tavrel-server: migration failed: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }

    ServerApp server(config);
    const QString error = server.start();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "tavrel-server: %s\n", qPrintable(error));
        return 1;
    }
    // Where we listen, for scripts that started us on port 0.
    const QString url = u"http://%1:%2"_s.arg(config.bindAddress).arg(server.port());
    // QSaveFile writes to a temporary file and renames it on commit, so a script never reads a
    // half-written URL. If the open fails, the file is skipped and the server still runs.
    QSaveFile listening(config.dataDir + u"/listening"_s);
    if (listening.open(QIODevice::WriteOnly)) {
        listening.write(url.toUtf8() + '\n');
        listening.commit();
    }
    std::fprintf(stdout, "tavrel-server listening on %s\n", qPrintable(url));
    // The flush makes the line reach a reading pipe at once, not only when the buffer fills.
    std::fflush(stdout);
    return app.exec();
}
