/*
 * Runs the focus QML tests, with StoreQuickTestSetup preparing a WorkTestStore.
 */
#include "store_quick_test_setup.h"
#include "work_test_store.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(tst_focus_quick, StoreQuickTestSetup<WorkTestStore>)
