#pragma once

#include <QString>

// A newer version offered by the update manifest.
struct AvailableUpdate
{
    QString version;
    QString downloadUrl;
    // Free text from the manifest; empty when it gives none.
    QString notes;
    bool operator==(const AvailableUpdate &) const = default;
};
