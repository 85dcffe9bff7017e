/*
 * Gives each test its own temporary folder with one store file path, and runs store requests to
 * completion. open builds the AppDatabase on that path, close destroys it, and read and write wait
 * through waitForTask for the database's request and return its result; database, read and write
 * need a prior open.
 */
#pragma once

#include "data/local/app_database.h"
#include "wait_for.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A store in a fresh temporary folder, and a way to run store requests to completion.
class StoreFixture
{
public:
    StoreFixture() { QVERIFY(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(QStringLiteral("tavrel.sqlite")); }

    AppDatabase &open()
    {
        // Replacing the pointer destroys any database opened earlier before the new one is kept.
        m_database = std::make_unique<AppDatabase>(path());
        return *m_database;
    }

    AppDatabase &database() { return *m_database; }
    void close() { m_database.reset(); }

    template <typename F> auto read(F work) { return waitForTask(m_database->read(std::move(work))); }

    template <typename F> auto write(F work) { return waitForTask(m_database->write(std::move(work))); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<AppDatabase> m_database;
};
