#include "core/update/update_manifest.h"

#include "core/update/safe_web_address.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Numbers are taken by their shortest text form (1.1, not 1.1000000000000001); anything but a
// text or a number counts as missing, so an array or object can never pass for a version.
QString versionText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString().trimmed();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return {};
}

} // namespace

std::optional<AvailableUpdate> parseManifest(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject manifest = document.object();

    const QString version = versionText(manifest.value(u"version"_s));
    const QJsonValue downloadUrl = manifest.value(u"download_url"_s);
    if (version.isEmpty() || !downloadUrl.isString())
        return std::nullopt;
    const QString url = downloadUrl.toString().trimmed();
    if (!isSafeWebAddress(QUrl(url, QUrl::StrictMode)))
        return std::nullopt;
    return AvailableUpdate {
        .version = version, .downloadUrl = url, .notes = manifest.value(u"notes"_s).toString()
    };
}
