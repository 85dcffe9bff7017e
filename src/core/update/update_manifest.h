#pragma once

#include "core/update/available_update.h"

#include <QByteArray>
#include <optional>

// Reads the update manifest: a JSON object with "version" (a text or a number), "download_url"
// (a safe web address, see isSafeWebAddress) and an optional text "notes". Gives the offered
// version whether or not it is newer; none for anything malformed.
std::optional<AvailableUpdate> parseManifest(const QByteArray &body);
