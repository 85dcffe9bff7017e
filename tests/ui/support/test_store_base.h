#pragma once

#include "data/local/app_database.h"
#include "data/providers.h"
#include "fixed_clock.h"

#include <QTemporaryDir>
#include <memory>

// What every screen suite's store shares: a database in a temporary folder and the provider graph
// over it at a fixed moment, as the local user.
class TestStoreBase
{
protected:
    explicit TestStoreBase(const QDateTime &now)
        : m_clock(now)
        , m_database(std::make_unique<AppDatabase>(m_dir.filePath(QStringLiteral("tavrel.sqlite"))))
        , m_providers(std::make_unique<Providers>(m_database.get(), m_clock))
    {
        m_providers->setCurrentUserId(AppDatabase::localUserId);
    }

    QTemporaryDir m_dir;
    FixedClock m_clock;
    std::unique_ptr<AppDatabase> m_database;
    std::unique_ptr<Providers> m_providers;
};
