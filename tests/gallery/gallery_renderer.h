#pragma once

#include "gallery_shot.h"

#include <QString>

class QmlTheme;

// Renders shots into PNG files: each in its own engine and app-sized window, in the app's look (Material
// style, the injected theme and providers), after the shot is ready and its transitions have settled.
class GalleryRenderer
{
public:
    GalleryRenderer(QString outputDirectory, QmlTheme &theme);

    // Writes <dir>/<shot>_<appearance>_<language>.png; false (with a message on stderr) on failure.
    bool render(const GalleryShot &shot, const QString &appearance, const QString &language);

private:
    QString windowSource(const GalleryShot &shot, const QString &language) const;

    QString m_outputDirectory;
    QmlTheme &m_theme;
};
