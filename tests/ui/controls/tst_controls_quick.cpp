/*
 * Runs the controls' QML tests after QuickTestSetup prepares the application.
 */
#include "quick_test_setup.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(tst_controls_quick, QuickTestSetup)
