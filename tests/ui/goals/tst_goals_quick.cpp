/*
 * Runs the goals QML tests, with StoreQuickTestSetup preparing a GoalsTestStore.
 */
#include "goals_test_store.h"
#include "store_quick_test_setup.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(tst_goals_quick, StoreQuickTestSetup<GoalsTestStore>)
