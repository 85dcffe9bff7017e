#pragma once

#include <QUrl>

// Whether the app may fetch or open `url`: https to any host, or plain http only to this machine
// (127.0.0.0/8, ::1, localhost), which local servers and tests use. Everything else, including
// other schemes such as file: or javascript:, is refused, so a manifest cannot make the app open
// arbitrary addresses.
bool isSafeWebAddress(const QUrl &url);
