// Times opening a store that an old build left behind: 10,000 tasks, and where the old schema
// has the table, 100,000 task events. Prints the median of several runs in milliseconds.
#include "data/local/app_database.h"
#include "old_schema.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// All inserts run in one transaction. Events exist only from version 6, and from version 8 their
// rows also fill day_date.
void fill(SqlConnection &c, int version)
{
    c.transaction([&] {
        for (int i = 0; i < 10'000; ++i) {
            c.execute(u"INSERT INTO tasks (id, user_id, title, status, created_at, updated_at) "
                      u"VALUES (?, 'local-user', ?, 'backlog', 1700000000, 1700000000)"_s,
                { u"task-%1"_s.arg(i), u"Task number %1 with a title of usual length"_s.arg(i) });
        }
        if (version < 6)
            return;
        const QString sql = version >= 8
            ? u"INSERT INTO task_events (id, task_id, user_id, type, body, day_date, "
              u"created_at) VALUES (?, ?, 'local-user', 'status', 'today', 1700000000, 1700000000)"_s
            : u"INSERT INTO task_events (id, task_id, user_id, type, body, created_at) "
              u"VALUES (?, ?, 'local-user', 'status', 'today', 1700000000)"_s;
        for (int i = 0; i < 100'000; ++i)
            c.execute(sql, { u"event-%1"_s.arg(i), u"task-%1"_s.arg(i % 10'000) });
    });
}

double openOnce(const QString &templatePath, const QString &workPath)
{
    // Every run starts from a fresh copy of the template, so each migrates from the same old
    // version rather than from the previous run's result.
    QFile::remove(workPath);
    QFile::copy(templatePath, workPath);
    QElapsedTimer timer;
    timer.start();
    AppDatabase database(workPath);
    // The timer spans construction plus this first read, which returns the schema version the
    // store reached.
    auto probe = [](SqlConnection &c) { return c.select(u"PRAGMA user_version"_s).first().at(0).toInt(); };
    const int version = waitForTask(database.read(std::move(probe)));
    const double ms = timer.nsecsElapsed() / 1e6;
    // A run that stopped short is reported but still timed.
    if (version != AppDatabase::schemaVersion)
        std::fprintf(stderr, "migration did not reach the current version\n");
    return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Versions below 24 come from OldSchema; the 24 template is created by AppDatabase itself.
    for (int version : { 1, 7, 23, 24 }) {
        const QString templatePath = dir.filePath(u"v%1.sqlite"_s.arg(version));
        {
            auto c = SqlConnection::open(templatePath);
            if (version < 24)
                OldSchema::create(*c, version);
            else
                waitForTask(AppDatabase(templatePath).read([](SqlConnection &) {}));
            fill(*c, version);
        }
        QList<double> runs;
        for (int run = 0; run < 5; ++run)
            runs.append(openOnce(templatePath, dir.filePath(u"work.sqlite"_s)));
        // With five sorted runs, index 2 is the median, 0 the minimum and 4 the maximum.
        std::sort(runs.begin(), runs.end());
        std::printf("open and migrate from version %2d (%s): median %.1f ms (min %.1f, max %.1f)\n", version,
            version >= 6 ? "10,000 tasks, 100,000 events" : "10,000 tasks", runs[2], runs[0], runs[4]);
    }
    return 0;
}
