/*
 * Holds the expected colour schemes that tst_app_theme compares AppTheme against. There is one
 * entry for each of the three appearances in light and in dark, and each entry maps 35 role names
 * to ARGB colours. The test finds an entry by matching its appearance name to enumName and its
 * brightness, then matches each role name to the name of a ColorRole field. Both entries of an
 * appearance share that appearance's seed.
 */
#pragma once

#include "core/theme/brightness.h"

#include <QRgb>
#include <array>
#include <utility>

// The tonal-spot schemes (contrast 0) of the three appearances' seeds, every role, light and dark.
// Source: the published reference implementation of the method, material-color-utilities 0.3.0
// (npm package @material/material-color-utilities), evaluated as
// `MaterialDynamicColors.<role>.getArgb(new SchemeTonalSpot(Hct.fromInt(seed), isDark, 0))`.
// They were computed outside this code base, not by the code under test.
struct ReferenceScheme
{
    // Compared as Latin-1 text with enumName of an Appearance, so it must match that name exactly,
    // including case.
    const char *appearance;
    // The same seed that specTable expects from specOf for this appearance.
    QRgb seed;
    // Together with appearance, this selects the entry; each pair of appearance and brightness
    // occurs once.
    Brightness brightness;
    // The count is fixed by the array type, so adding or removing a role means changing 35 and
    // every entry. Each name must equal a ColorRole field name for the test to compare it. Every
    // entry lists primary first, which brightnessInForceFollowsTheAppearance relies on through
    // roles[0].
    std::array<std::pair<const char *, QRgb>, 35> roles;
};

// Declared inline so that each file including this header shares one definition of the table.
inline const std::array<ReferenceScheme, 6> referenceSchemes { {
    { "warm", 0xFFC2571F, Brightness::Light,
        { { { "primary", 0xFF8E4D2F }, { "onPrimary", 0xFFFFFFFF }, { "primaryContainer", 0xFFFFDBCD },
            { "onPrimaryContainer", 0xFF71361A }, { "inversePrimary", 0xFFFFB596 },
            { "secondary", 0xFF77574A }, { "onSecondary", 0xFFFFFFFF }, { "secondaryContainer", 0xFFFFDBCD },
            { "onSecondaryContainer", 0xFF5D4034 }, { "tertiary", 0xFF675F30 }, { "onTertiary", 0xFFFFFFFF },
            { "tertiaryContainer", 0xFFEFE3A9 }, { "onTertiaryContainer", 0xFF4E471B },
            { "error", 0xFFBA1A1A }, { "onError", 0xFFFFFFFF }, { "errorContainer", 0xFFFFDAD6 },
            { "onErrorContainer", 0xFF93000A }, { "surface", 0xFFFFF8F6 }, { "surfaceDim", 0xFFE8D6D0 },
            { "surfaceBright", 0xFFFFF8F6 }, { "surfaceContainerLowest", 0xFFFFFFFF },
            { "surfaceContainerLow", 0xFFFFF1EC }, { "surfaceContainer", 0xFFFCEAE4 },
            { "surfaceContainerHigh", 0xFFF6E5DE }, { "surfaceContainerHighest", 0xFFF1DFD8 },
            { "onSurface", 0xFF231A16 }, { "surfaceVariant", 0xFFF5DED5 }, { "onSurfaceVariant", 0xFF53443D },
            { "outline", 0xFF85736C }, { "outlineVariant", 0xFFD8C2BA }, { "inverseSurface", 0xFF382E2A },
            { "inverseOnSurface", 0xFFFFEDE7 }, { "shadow", 0xFF000000 }, { "scrim", 0xFF000000 },
            { "surfaceTint", 0xFF8E4D2F } } } },
    { "warm", 0xFFC2571F, Brightness::Dark,
        { { { "primary", 0xFFFFB596 }, { "onPrimary", 0xFF542106 }, { "primaryContainer", 0xFF71361A },
            { "onPrimaryContainer", 0xFFFFDBCD }, { "inversePrimary", 0xFF8E4D2F },
            { "secondary", 0xFFE6BEAD }, { "onSecondary", 0xFF442A1F }, { "secondaryContainer", 0xFF5D4034 },
            { "onSecondaryContainer", 0xFFFFDBCD }, { "tertiary", 0xFFD2C78F }, { "onTertiary", 0xFF373106 },
            { "tertiaryContainer", 0xFF4E471B }, { "onTertiaryContainer", 0xFFEFE3A9 },
            { "error", 0xFFFFB4AB }, { "onError", 0xFF690005 }, { "errorContainer", 0xFF93000A },
            { "onErrorContainer", 0xFFFFDAD6 }, { "surface", 0xFF1A110E }, { "surfaceDim", 0xFF1A110E },
            { "surfaceBright", 0xFF423733 }, { "surfaceContainerLowest", 0xFF140C09 },
            { "surfaceContainerLow", 0xFF231A16 }, { "surfaceContainer", 0xFF271E1A },
            { "surfaceContainerHigh", 0xFF322824 }, { "surfaceContainerHighest", 0xFF3D322E },
            { "onSurface", 0xFFF1DFD8 }, { "surfaceVariant", 0xFF53443D }, { "onSurfaceVariant", 0xFFD8C2BA },
            { "outline", 0xFFA08D85 }, { "outlineVariant", 0xFF53443D }, { "inverseSurface", 0xFFF1DFD8 },
            { "inverseOnSurface", 0xFF382E2A }, { "shadow", 0xFF000000 }, { "scrim", 0xFF000000 },
            { "surfaceTint", 0xFFFFB596 } } } },
    { "frisch", 0xFF0E7A43, Brightness::Light,
        { { { "primary", 0xFF2F6A43 }, { "onPrimary", 0xFFFFFFFF }, { "primaryContainer", 0xFFB2F1C0 },
            { "onPrimaryContainer", 0xFF13512D }, { "inversePrimary", 0xFF96D5A6 },
            { "secondary", 0xFF4F6353 }, { "onSecondary", 0xFFFFFFFF }, { "secondaryContainer", 0xFFD2E8D4 },
            { "onSecondaryContainer", 0xFF384B3C }, { "tertiary", 0xFF3A646F }, { "onTertiary", 0xFFFFFFFF },
            { "tertiaryContainer", 0xFFBEEAF6 }, { "onTertiaryContainer", 0xFF214D57 },
            { "error", 0xFFBA1A1A }, { "onError", 0xFFFFFFFF }, { "errorContainer", 0xFFFFDAD6 },
            { "onErrorContainer", 0xFF93000A }, { "surface", 0xFFF6FBF3 }, { "surfaceDim", 0xFFD7DBD4 },
            { "surfaceBright", 0xFFF6FBF3 }, { "surfaceContainerLowest", 0xFFFFFFFF },
            { "surfaceContainerLow", 0xFFF0F5ED }, { "surfaceContainer", 0xFFEBEFE8 },
            { "surfaceContainerHigh", 0xFFE5EAE2 }, { "surfaceContainerHighest", 0xFFDFE4DC },
            { "onSurface", 0xFF181D18 }, { "surfaceVariant", 0xFFDDE5DB }, { "onSurfaceVariant", 0xFF414941 },
            { "outline", 0xFF717971 }, { "outlineVariant", 0xFFC1C9BF }, { "inverseSurface", 0xFF2D322D },
            { "inverseOnSurface", 0xFFEDF2EA }, { "shadow", 0xFF000000 }, { "scrim", 0xFF000000 },
            { "surfaceTint", 0xFF2F6A43 } } } },
    { "frisch", 0xFF0E7A43, Brightness::Dark,
        { { { "primary", 0xFF96D5A6 }, { "onPrimary", 0xFF00391B }, { "primaryContainer", 0xFF13512D },
            { "onPrimaryContainer", 0xFFB2F1C0 }, { "inversePrimary", 0xFF2F6A43 },
            { "secondary", 0xFFB6CCB8 }, { "onSecondary", 0xFF223527 }, { "secondaryContainer", 0xFF384B3C },
            { "onSecondaryContainer", 0xFFD2E8D4 }, { "tertiary", 0xFFA2CED9 }, { "onTertiary", 0xFF02363F },
            { "tertiaryContainer", 0xFF214D57 }, { "onTertiaryContainer", 0xFFBEEAF6 },
            { "error", 0xFFFFB4AB }, { "onError", 0xFF690005 }, { "errorContainer", 0xFF93000A },
            { "onErrorContainer", 0xFFFFDAD6 }, { "surface", 0xFF101510 }, { "surfaceDim", 0xFF101510 },
            { "surfaceBright", 0xFF353A35 }, { "surfaceContainerLowest", 0xFF0A0F0B },
            { "surfaceContainerLow", 0xFF181D18 }, { "surfaceContainer", 0xFF1C211C },
            { "surfaceContainerHigh", 0xFF262B26 }, { "surfaceContainerHighest", 0xFF313631 },
            { "onSurface", 0xFFDFE4DC }, { "surfaceVariant", 0xFF414941 }, { "onSurfaceVariant", 0xFFC1C9BF },
            { "outline", 0xFF8B938A }, { "outlineVariant", 0xFF414941 }, { "inverseSurface", 0xFFDFE4DC },
            { "inverseOnSurface", 0xFF2D322D }, { "shadow", 0xFF000000 }, { "scrim", 0xFF000000 },
            { "surfaceTint", 0xFF96D5A6 } } } },
    { "edel", 0xFFD6FF4B, Brightness::Light,
        { { { "primary", 0xFF556423 }, { "onPrimary", 0xFFFFFFFF }, { "primaryContainer", 0xFFD8EB9A },
            { "onPrimaryContainer", 0xFF3E4C0C }, { "inversePrimary", 0xFFBCCF81 },
            { "secondary", 0xFF5B6146 }, { "onSecondary", 0xFFFFFFFF }, { "secondaryContainer", 0xFFE0E6C4 },
            { "onSecondaryContainer", 0xFF444930 }, { "tertiary", 0xFF3A665E }, { "onTertiary", 0xFFFFFFFF },
            { "tertiaryContainer", 0xFFBCECE1 }, { "onTertiaryContainer", 0xFF214E46 },
            { "error", 0xFFBA1A1A }, { "onError", 0xFFFFFFFF }, { "errorContainer", 0xFFFFDAD6 },
            { "onErrorContainer", 0xFF93000A }, { "surface", 0xFFFBFAED }, { "surfaceDim", 0xFFDBDBCF },
            { "surfaceBright", 0xFFFBFAED }, { "surfaceContainerLowest", 0xFFFFFFFF },
            { "surfaceContainerLow", 0xFFF5F4E8 }, { "surfaceContainer", 0xFFEFEEE2 },
            { "surfaceContainerHigh", 0xFFE9E9DC }, { "surfaceContainerHighest", 0xFFE4E3D7 },
            { "onSurface", 0xFF1B1C15 }, { "surfaceVariant", 0xFFE3E4D3 }, { "onSurfaceVariant", 0xFF46483C },
            { "outline", 0xFF76786B }, { "outlineVariant", 0xFFC7C8B8 }, { "inverseSurface", 0xFF303129 },
            { "inverseOnSurface", 0xFFF2F1E5 }, { "shadow", 0xFF000000 }, { "scrim", 0xFF000000 },
            { "surfaceTint", 0xFF556423 } } } },
    { "edel", 0xFFD6FF4B, Brightness::Dark,
        { { { "primary", 0xFFBCCF81 }, { "onPrimary", 0xFF293500 }, { "primaryContainer", 0xFF3E4C0C },
            { "onPrimaryContainer", 0xFFD8EB9A }, { "inversePrimary", 0xFF556423 },
            { "secondary", 0xFFC4CAA9 }, { "onSecondary", 0xFF2D331C }, { "secondaryContainer", 0xFF444930 },
            { "onSecondaryContainer", 0xFFE0E6C4 }, { "tertiary", 0xFFA1D0C5 }, { "onTertiary", 0xFF033730 },
            { "tertiaryContainer", 0xFF214E46 }, { "onTertiaryContainer", 0xFFBCECE1 },
            { "error", 0xFFFFB4AB }, { "onError", 0xFF690005 }, { "errorContainer", 0xFF93000A },
            { "onErrorContainer", 0xFFFFDAD6 }, { "surface", 0xFF13140D }, { "surfaceDim", 0xFF13140D },
            { "surfaceBright", 0xFF393A31 }, { "surfaceContainerLowest", 0xFF0D0F08 },
            { "surfaceContainerLow", 0xFF1B1C15 }, { "surfaceContainer", 0xFF1F2019 },
            { "surfaceContainerHigh", 0xFF292B23 }, { "surfaceContainerHighest", 0xFF34352D },
            { "onSurface", 0xFFE4E3D7 }, { "surfaceVariant", 0xFF46483C }, { "onSurfaceVariant", 0xFFC7C8B8 },
            { "outline", 0xFF909283 }, { "outlineVariant", 0xFF46483C }, { "inverseSurface", 0xFFE4E3D7 },
            { "inverseOnSurface", 0xFF303129 }, { "shadow", 0xFF000000 }, { "scrim", 0xFF000000 },
            { "surfaceTint", 0xFFBCCF81 } } } },
} };
