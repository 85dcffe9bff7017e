#pragma once

#include "core/update/update_context.h"
#include "core/update/update_service.h"
#include "core/update/update_store.h"
#include "manifest_server.h"
#include "platform/http_client.h"
#include "platform/preferences.h"
#include "platform/url_opener.h"

#include <QList>
#include <QTemporaryDir>

// Records the addresses it is asked to open instead of starting a browser.
class RecordingUrlOpener : public UrlOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// The update machinery wired to a loopback manifest server, a real store in a temporary folder,
// a recording URL opener and a clock the test sets.
struct UpdateFixture
{
    static QByteArray manifest(const QByteArray &version)
    {
        return R"({"version":")" + version + R"(","download_url":"https://tavrel.app/download/tavrel-)"
            + version + R"(.exe"})";
    }

    QTemporaryDir dir;
    ManifestServer server;
    HttpClient http;
    UpdateService service { http, server.url(), std::chrono::seconds(5) };
    Preferences preferences { dir.filePath(QStringLiteral("preferences.ini")) };
    UpdateStore store { preferences };
    RecordingUrlOpener opener;
    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(10, 0));
    UpdateContext context { &service, &store, &opener, [this] { return now; } };
};
