#include "goals_quick_setup.h"

#include <QtQuickTest>

QUICK_TEST_MAIN_WITH_SETUP(tst_goals_quick, GoalsQuickSetup)
