#pragma once

#include "platform/url_opener.h"

// Opens addresses with the desktop's default handler.
class DesktopUrlOpener : public UrlOpener
{
public:
    bool open(const QUrl &url) override;
};
