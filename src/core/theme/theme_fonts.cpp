/*
 * Registers the app's fonts from fixed system paths with Qt's application font database and
 * reports, one line per file, why any of them could not be used. appFontFiles supplies the list
 * and loadFonts consumes it. A file counts only if it exists, loads, and registers the family it
 * is paired with.
 */
#include "core/theme/theme_fonts.h"

#include <QFileInfo>
#include <QFontDatabase>

using namespace Qt::StringLiterals;

QList<FontFile> appFontFiles()
{
    const QString manrope = u"/usr/share/fonts/truetype/manrope/"_s;
    return {
        { manrope + u"Manrope-Medium.ttf"_s, u"Manrope"_s },
        { manrope + u"Manrope-SemiBold.ttf"_s, u"Manrope"_s },
        { manrope + u"Manrope-Bold.ttf"_s, u"Manrope"_s },
        { u"/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"_s,
            u"Material Icons"_s },
    };
}

QStringList loadFonts(const QList<FontFile> &files)
{
    QStringList failures;
    for (const FontFile &file : files) {
        // Checking the path first gives a missing file its own message instead of the generic load
        // failure below.
        if (!QFileInfo(file.path).isFile()) {
            failures.append(file.path + u": no such file"_s);
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(file.path);
        if (id < 0) {
            failures.append(file.path + u": not a usable font"_s);
            continue;
        }
        // Some weights also carry a legacy family name ("Manrope Medium"); the typographic one
        // is what the screens ask for.
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.contains(file.family)) {
            // A font of the wrong family is unregistered again, so only files that match their
            // entry stay in the database.
            QFontDatabase::removeApplicationFont(id);
            failures.append(file.path + u": holds "_s + families.join(u", "_s) + u", not "_s + file.family);
        }
    }
    return failures;
}
