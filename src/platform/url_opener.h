#pragma once

#include <QUrl>

// Opens an address outside the app (the system browser). A seam so tests can record instead.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when no program could be started for it.
    virtual bool open(const QUrl &url) = 0;
};
