/*
 * Seeds the store through a single write on the database and blocks on a local event loop until
 * that write has finished. Each task row is derived from its index alone, which decides its
 * status, day and other columns, and each task also gets ten event rows.
 */
#include "large_store.h"

#include "data/local/app_database.h"

#include <QEventLoop>

using namespace Qt::Literals::StringLiterals;

namespace {

// Status follows the index. Indices 0 to 3999 go to the backlog with no day, and 4000 to 4019 are
// today at midnight. The rest are done on a day 1 to 600 days back: for i = 4020, 4020 % 600 =
// 420, so the day is today minus 421 days.
void insertTask(SqlConnection &c, int i, const QDate &today)
{
    const QString id = u"t%1"_s.arg(i);
    QString status = u"done"_s;
    QVariant day = QDateTime(today.addDays(-1 - i % 600), QTime(0, 0));
    if (i < 4'000) {
        status = u"backlog"_s;
        day = QVariant();
    } else if (i < 4'020) {
        status = u"today"_s;
        day = QDateTime(today, QTime(0, 0));
    }
    // Only done tasks get actual minutes and a done_at, which equals their day. Every fifth index
    // has no priority, and project ids cycle p0 to p7.
    const bool done = status == u"done"_s;
    c.execute(u"INSERT INTO tasks (id, user_id, title, status, day_date, day_position, backlog_position, "
              u"priority_level, estimated_minutes, actual_minutes, project_id, important, done_at) "
              u"VALUES (?, 'local-user', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        { id, u"Task number %1 of the benchmark"_s.arg(i), status, day, double(i), double(-i),
            i % 5 == 0 ? QVariant() : QVariant(i % 4 + 1), 15 + i % 90,
            done ? QVariant(10 + i % 100) : QVariant(), u"p%1"_s.arg(i % 8), i % 2,
            done ? day : QVariant() });
    // Event ids join the task and event index, so they stay unique. The tenth event of each task
    // is unplannedTime and the other nine are detail.
    for (int e = 0; e < 10; ++e) {
        c.execute(u"INSERT INTO task_events (id, task_id, user_id, type, body, day_date) VALUES "
                  u"(?, ?, 'local-user', ?, 'x', ?)"_s,
            { u"e%1-%2"_s.arg(i).arg(e), id, e == 9 ? u"unplannedTime"_s : u"detail"_s, day });
    }
}

} // namespace

void seedLargeStore(AppDatabase &database, const QDateTime &now)
{
    auto work = [today = now.date()](SqlConnection &c) {
        c.execute(u"INSERT INTO settings (user_id) VALUES ('local-user')"_s);
        for (int i = 0; i < 10'000; ++i)
            insertTask(c, i, today);
        // These ids p0 to p7 are the values the tasks' project_id takes from i % 8.
        for (int p = 0; p < 8; ++p) {
            c.execute(u"INSERT INTO projects (id, user_id, name) VALUES (?, 'local-user', ?)"_s,
                { u"p%1"_s.arg(p), u"Project %1"_s.arg(p) });
        }
    };
    // The continuation quits the loop, so the function returns only after the write task has
    // completed.
    QEventLoop loop;
    auto task = database.write(std::move(work));
    std::move(task).then([&loop] { loop.quit(); });
    loop.exec();
}
