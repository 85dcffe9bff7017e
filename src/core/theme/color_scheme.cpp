/*
 * Pairs each scheme role with its name in a constant table and blends whole schemes through it.
 * colorRoles hands the table out as a span over static storage, and blendSchemes walks the same
 * table. A role is therefore listed and blended only if it has an entry here, and the entries must
 * stay in declaration order.
 */
#include "core/theme/color_scheme.h"

#include <QColor>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Member pointers let one loop read and write any role without naming it.
constexpr std::array s_roles {
    ColorRole { "primary"_L1, &ColorScheme::primary },
    ColorRole { "onPrimary"_L1, &ColorScheme::onPrimary },
    ColorRole { "primaryContainer"_L1, &ColorScheme::primaryContainer },
    ColorRole { "onPrimaryContainer"_L1, &ColorScheme::onPrimaryContainer },
    ColorRole { "inversePrimary"_L1, &ColorScheme::inversePrimary },
    ColorRole { "secondary"_L1, &ColorScheme::secondary },
    ColorRole { "onSecondary"_L1, &ColorScheme::onSecondary },
    ColorRole { "secondaryContainer"_L1, &ColorScheme::secondaryContainer },
    ColorRole { "onSecondaryContainer"_L1, &ColorScheme::onSecondaryContainer },
    ColorRole { "tertiary"_L1, &ColorScheme::tertiary },
    ColorRole { "onTertiary"_L1, &ColorScheme::onTertiary },
    ColorRole { "tertiaryContainer"_L1, &ColorScheme::tertiaryContainer },
    ColorRole { "onTertiaryContainer"_L1, &ColorScheme::onTertiaryContainer },
    ColorRole { "error"_L1, &ColorScheme::error },
    ColorRole { "onError"_L1, &ColorScheme::onError },
    ColorRole { "errorContainer"_L1, &ColorScheme::errorContainer },
    ColorRole { "onErrorContainer"_L1, &ColorScheme::onErrorContainer },
    ColorRole { "surface"_L1, &ColorScheme::surface },
    ColorRole { "surfaceDim"_L1, &ColorScheme::surfaceDim },
    ColorRole { "surfaceBright"_L1, &ColorScheme::surfaceBright },
    ColorRole { "surfaceContainerLowest"_L1, &ColorScheme::surfaceContainerLowest },
    ColorRole { "surfaceContainerLow"_L1, &ColorScheme::surfaceContainerLow },
    ColorRole { "surfaceContainer"_L1, &ColorScheme::surfaceContainer },
    ColorRole { "surfaceContainerHigh"_L1, &ColorScheme::surfaceContainerHigh },
    ColorRole { "surfaceContainerHighest"_L1, &ColorScheme::surfaceContainerHighest },
    ColorRole { "onSurface"_L1, &ColorScheme::onSurface },
    ColorRole { "surfaceVariant"_L1, &ColorScheme::surfaceVariant },
    ColorRole { "onSurfaceVariant"_L1, &ColorScheme::onSurfaceVariant },
    ColorRole { "outline"_L1, &ColorScheme::outline },
    ColorRole { "outlineVariant"_L1, &ColorScheme::outlineVariant },
    ColorRole { "inverseSurface"_L1, &ColorScheme::inverseSurface },
    ColorRole { "inverseOnSurface"_L1, &ColorScheme::inverseOnSurface },
    ColorRole { "shadow"_L1, &ColorScheme::shadow },
    ColorRole { "scrim"_L1, &ColorScheme::scrim },
    ColorRole { "surfaceTint"_L1, &ColorScheme::surfaceTint },
};

int blendChannel(int from, int to, double t)
{
    // lround rounds halves away from zero, so blending 0 to 255 at t 0.5 gives 127.5 and then 128.
    // At t 0 and t 1 it returns the end values exactly.
    return static_cast<int>(std::lround(from + (to - from) * t));
}

QRgb blendColors(QRgb from, QRgb to, double t)
{
    // Alpha is blended too, so opaque inputs stay opaque.
    return qRgba(blendChannel(qRed(from), qRed(to), t), blendChannel(qGreen(from), qGreen(to), t),
        blendChannel(qBlue(from), qBlue(to), t), blendChannel(qAlpha(from), qAlpha(to), t));
}

} // namespace

std::span<const ColorRole> colorRoles()
{
    // The span stays valid for the whole program, since it views static storage.
    return s_roles;
}

ColorScheme blendSchemes(const ColorScheme &from, const ColorScheme &to, double t)
{
    // Starting from a copy of `to` carries over its brightness and any other non-role field. Every
    // listed role is then overwritten.
    ColorScheme result = to;
    for (const ColorRole &role : s_roles)
        result.*role.field = blendColors(from.*role.field, to.*role.field, t);
    return result;
}
