#pragma once

#include <QUrl>

// Opens an address outside the app (the system browser). A seam so tests can record instead.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    virtual void open(const QUrl &url) = 0;
};
