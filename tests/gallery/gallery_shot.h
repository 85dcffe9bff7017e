#pragma once

#include <QList>
#include <QSize>
#include <QString>

// One picture of the gallery: a piece of QML placed in an app-sized window over the sample store.
struct GalleryShot
{
    QString name; // file name stem, e.g. "today"
    QString imports; // extra import lines, e.g. "import Tavrel.Today"
    QString body; // the window's content
    // A QML expression over the window's ids; the picture is taken once it is true (and the window has
    // settled), so sheets and dialogs are grabbed after they finished opening.
    QString readyWhen = QStringLiteral("true");
    // Statements run once `prepareWhen` first holds, e.g. opening a sheet once the data is there. The
    // window polls for it: the shared sample store may be loaded before the screen exists, so a change
    // signal may never come.
    QString prepare = {};
    QString prepareWhen = QStringLiteral("true");
    // Statements run after the picture, putting back what `prepare` changed in the shared store; the
    // next picture waits until `restoredWhen` holds.
    QString restore = {};
    QString restoredWhen = QStringLiteral("true");
    // The window's size: a phone-sized window unless the shot shows the wide layout.
    QSize size = { 480, 860 };
};

// Every shot of the gallery, in the order they are rendered. Add a screen with one entry here.
QList<GalleryShot> galleryShots();
