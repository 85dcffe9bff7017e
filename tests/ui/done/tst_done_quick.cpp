/*
 * Runs the QML tests of tst_done_quick after WorkQuickSetup prepares the application.
 */
#include "work_quick_setup.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(tst_done_quick, WorkQuickSetup)
