#pragma once

#include "data/local/app_database.h"
#include "wait_for.h"

// Returns once the store has answered every request made so far and what those answers set off:
// a write that an action makes after a read, and the re-reads of the watched queries it touched.
// Use it before checking that something did not happen; a fixed wait proves nothing on a busy machine.
inline void settleStore(AppDatabase &database)
{
    for (int round = 0; round < 3; ++round)
        waitForTask(database.read([](SqlConnection &) {}));
}
