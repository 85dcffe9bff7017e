/*
 * Supplies the font family names that appFontFiles pairs with each font file.
 */
#include "core/theme/theme_metrics.h"

using namespace Qt::StringLiterals;

QString ThemeMetrics::fontFamily() const
{
    return u"Manrope"_s;
}

QString ThemeMetrics::iconFontFamily() const
{
    return u"Material Icons"_s;
}
