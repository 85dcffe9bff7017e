#pragma once

#include "wait_for.h"

#include <QString>

// What a run failed with, or nothing when it succeeded.
inline QString failureOf(QCoro::Task<void> run)
{
    try {
        waitForTask(std::move(run));
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}
