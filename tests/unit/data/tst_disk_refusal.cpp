#include "data/store_error.h"
#include "data/subtask_repository.h"
#include "data_fixture.h"
#include "failing_disk.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// How the disk refuses: through the system calls SQLite writes with, or by the store's own page limit.
enum class Refusal
{
    NoSpace,
    ReadOnlyFileSystem,
    PageLimit,
};

int pageLimitQuery(AppDatabase &database, const QString &pragma)
{
    return waitForTask(
        database.read([pragma](SqlConnection &c) { return c.select(pragma).first().at(0).toInt(); }));
}

// Refuses writes from its making until lift().
class Refusing
{
public:
    Refusing(Refusal refusal, AppDatabase &database)
        : m_database(database)
        , m_pageLimit(refusal == Refusal::PageLimit)
    {
        if (m_pageLimit) {
            // The store may not grow beyond the pages it has now.
            const int pages = pageLimitQuery(database, u"PRAGMA page_count"_s);
            pageLimitQuery(database, u"PRAGMA max_page_count = %1"_s.arg(pages));
        } else {
            m_disk.emplace(refusal == Refusal::NoSpace ? FailingDisk::Failure::NoSpace
                                                       : FailingDisk::Failure::ReadOnlyFileSystem);
        }
    }

    void lift()
    {
        m_disk.reset();
        if (m_pageLimit)
            pageLimitQuery(m_database, u"PRAGMA max_page_count = 1073741823"_s);
    }

private:
    AppDatabase &m_database;
    bool m_pageLimit;
    std::optional<FailingDisk> m_disk;
};

QString integrity(DataFixture &data)
{
    return waitForTask(data.database()->read(
        [](SqlConnection &c) { return c.select(u"PRAGMA integrity_check"_s).first().at(0).toString(); }));
}

void addRefusals()
{
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<StoreError::Kind>("kind");
    QTest::newRow("no space left") << Refusal::NoSpace << StoreError::Kind::DiskFull;
    QTest::newRow("read-only file system") << Refusal::ReadOnlyFileSystem << StoreError::Kind::ReadOnly;
    QTest::newRow("page limit") << Refusal::PageLimit << StoreError::Kind::DiskFull;
}

} // namespace

// A write the disk refuses fails as a whole with the kind the user is told about, leaves the
// store as it was, and the same store takes the write once the disk has room or can be written again.
class TestDiskRefusal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusedWriteLeavesTheStoreAsItWas_data() { addRefusals(); }
    void refusedWriteLeavesTheStoreAsItWas();
    void refusedTickKeepsNeitherHalf_data() { addRefusals(); }
    void refusedTickKeepsNeitherHalf();
    void storeOpenedReadOnlyOpensOnceWritable();
};

void TestDiskRefusal::refusedWriteLeavesTheStoreAsItWas()
{
    QFETCH(Refusal, refusal);
    QFETCH(StoreError::Kind, kind);
    TasksFixture r;
    r.create(u"Kept"_s);
    const QList<Task> tasksBefore = r.data.tasks();
    const QStringList eventsBefore = r.data.events();
    // Larger than any free room in the store's pages.
    const NewTask large { .title = u"Large"_s, .note = QString(64 * 1024, u'x') };

    Refusing refusing(refusal, *r.data.database());
    try {
        r.run(r.tasks.createInBacklog(large));
        QFAIL("the write was not refused");
    } catch (const StoreError &error) {
        QCOMPARE(int(error.kind()), int(kind));
    }
    refusing.lift();

    QCOMPARE(integrity(r.data), u"ok"_s);
    QVERIFY(r.data.tasks() == tasksBefore);
    QCOMPARE(r.data.events(), eventsBefore);
    // The same store, without a new start, takes the write now.
    const QString id = r.run(r.tasks.createInBacklog(large));
    QCOMPARE(r.data.task(id)->note->size(), 64 * 1024);
    QCOMPARE(r.data.eventsOf(id), QStringList({ u"created|Large|-"_s }));
}

void TestDiskRefusal::refusedTickKeepsNeitherHalf()
{
    QFETCH(Refusal, refusal);
    QFETCH(StoreError::Kind, kind);
    TasksFixture r;
    const QString id = r.create(u"Water the plants"_s);
    TaskDetails rule;
    rule.recurrence.emplace(Recurrence::Daily);
    r.run(r.tasks.updateDetails(id, rule));
    // Steps that the next round copies: more than the free room in the store's pages, while the
    // tick itself fits in the pages there are.
    SubtaskRepository steps(r.data.database(), r.data.clock());
    for (int i = 0; i < 30; ++i)
        r.run(steps.add(id, u"Step %1 "_s.arg(i) + QString(400, u's')));
    r.run(r.tasks.moveToToday(id));
    const Task before = *r.data.task(id);
    const QStringList eventsBefore = r.data.eventsOf(id);

    Refusing refusing(refusal, *r.data.database());
    try {
        r.run(r.tasks.setDone(id, true));
        QFAIL("the tick was not refused");
    } catch (const StoreError &error) {
        QCOMPARE(int(error.kind()), int(kind));
    }
    refusing.lift();

    QCOMPARE(integrity(r.data), u"ok"_s);
    QVERIFY(*r.data.task(id) == before);
    QCOMPARE(r.data.eventsOf(id), eventsBefore);
    QCOMPARE(r.data.tasks(u"recurrence_parent IS NOT NULL"_s).size(), 0);

    r.run(r.tasks.setDone(id, true));
    QCOMPARE(r.data.task(id)->status, TaskStatus::Done);
    const QList<Task> rounds = r.data.tasks(u"recurrence_parent = '%1'"_s.arg(id));
    QCOMPARE(rounds.size(), 1);
    QCOMPARE(r.data.sql([&](SqlConnection &c) {
        return c.select(u"SELECT count(*) FROM subtasks WHERE task_id = ?"_s, { rounds.first().id })
            .first()
            .at(0);
    }),
        QVariant(30));
}

void TestDiskRefusal::storeOpenedReadOnlyOpensOnceWritable()
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"tavrel.sqlite"_s);
    FixedClock clock(QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
    {
        AppDatabase earlier(file);
        TaskRepository tasks(&earlier, u"user-1"_s, clock);
        waitForTask(tasks.createInBacklog({ .title = u"From before"_s }));
    }

    AppDatabase database(file);
    TaskRepository tasks(&database, u"user-1"_s, clock);
    std::optional<FailingDisk> disk(std::in_place, FailingDisk::Failure::ReadOnlyFileSystem);
    try {
        waitForTask(tasks.createInBacklog({ .title = u"New"_s }));
        QFAIL("the write was not refused");
    } catch (const StoreError &error) {
        QCOMPARE(int(error.kind()), int(StoreError::Kind::ReadOnly));
    }
    disk.reset();

    // The same store object opens now: no new start needed.
    waitForTask(tasks.createInBacklog({ .title = u"New"_s }));
    const QStringList titles = waitForTask(database.read([](SqlConnection &c) {
        QStringList result;
        for (const SqlRow &row : c.select(u"SELECT title FROM tasks ORDER BY rowid"_s))
            result.append(row.at(0).toString());
        return result;
    }));
    QCOMPARE(titles, QStringList({ u"From before"_s, u"New"_s }));
}

QTEST_GUILESS_MAIN(TestDiskRefusal)
#include "tst_disk_refusal.moc"
