#pragma once

#include "core/theme/brightness.h"

#include <QLatin1StringView>
#include <QRgb>
#include <span>

// One colour per Material colour role, for one brightness. Colours are opaque ARGB.
struct ColorScheme
{
    Brightness brightness = Brightness::Light;

    QRgb primary = 0;
    QRgb onPrimary = 0;
    QRgb primaryContainer = 0;
    QRgb onPrimaryContainer = 0;
    QRgb inversePrimary = 0;
    QRgb secondary = 0;
    QRgb onSecondary = 0;
    QRgb secondaryContainer = 0;
    QRgb onSecondaryContainer = 0;
    QRgb tertiary = 0;
    QRgb onTertiary = 0;
    QRgb tertiaryContainer = 0;
    QRgb onTertiaryContainer = 0;
    QRgb error = 0;
    QRgb onError = 0;
    QRgb errorContainer = 0;
    QRgb onErrorContainer = 0;
    QRgb surface = 0;
    QRgb surfaceDim = 0;
    QRgb surfaceBright = 0;
    QRgb surfaceContainerLowest = 0;
    QRgb surfaceContainerLow = 0;
    QRgb surfaceContainer = 0;
    QRgb surfaceContainerHigh = 0;
    QRgb surfaceContainerHighest = 0;
    QRgb onSurface = 0;
    QRgb surfaceVariant = 0;
    QRgb onSurfaceVariant = 0;
    QRgb outline = 0;
    QRgb outlineVariant = 0;
    QRgb inverseSurface = 0;
    QRgb inverseOnSurface = 0;
    QRgb shadow = 0;
    QRgb scrim = 0;
    QRgb surfaceTint = 0;

    bool operator==(const ColorScheme &) const = default;
};

// A role's name (as QML and the tests spell it) and where the scheme keeps it.
struct ColorRole
{
    QLatin1StringView name;
    QRgb ColorScheme::*field;
};

// Every role of ColorScheme, in declaration order.
std::span<const ColorRole> colorRoles();

// Each role's colour a fraction `t` (0–1) of the way from `from` to `to`, channel by channel;
// brightness is taken from `to`.
ColorScheme blendSchemes(const ColorScheme &from, const ColorScheme &to, double t);
