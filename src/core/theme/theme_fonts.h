#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A font file and the family it must register.
struct FontFile
{
    QString path;
    QString family;
};

// Manrope at weights 500, 600 and 700 and the Material icon font, from the Debian font packages.
QList<FontFile> appFontFiles();

// Adds each file to the application's font database. Returns one line for each file that could
// not be used (missing, not a font, or of another family); empty when every file loaded. Needs a
// QGuiApplication.
QStringList loadFonts(const QList<FontFile> &files);
