#pragma once

#include "data/providers.h"
#include "quick_test_setup.h"

#include <QQmlEngine>
#include <memory>

// A suite on one store behind the injected Providers, which QML reaches as TestStore (module
// Tavrel.TestSupport). `Store` is a QObject with providers() and the Q_INVOKABLE writes and reads
// the suite's tests arrange and check with; each test empties it first (TestStore.clear()).
template <typename Store> class StoreQuickTestSetup : public QuickTestSetup
{
protected:
    void setUpSuite() override
    {
        m_store = std::make_unique<Store>();
        Providers::inject(m_store->providers());
        qmlRegisterSingletonInstance("Tavrel.TestSupport", 1, 0, "TestStore", m_store.get());
    }

    // The store's connection closes here, not at process exit.
    void tearDownSuite() override
    {
        Providers::inject(nullptr);
        m_store.reset();
    }

private:
    std::unique_ptr<Store> m_store;
};
