/*
 * Builds a full colour scheme from one seed colour. tonalSpotPalettes derives six tonal palettes
 * from the seed's hue, and tonalSpotScheme walks a fixed table that gives, for each scheme field,
 * a palette and a tone for light and for dark. Fields are written through pointers to members, so
 * the table alone decides which fields are set. A ColorScheme field absent from the table keeps
 * the value it gets when default-constructed.
 */
#include "core/theme/tonal_spot_scheme.h"

#include "core/theme/color_math.h"
#include "core/theme/hct.h"
#include "core/theme/tonal_palette.h"

#include <array>

namespace {

// Names which of the six palettes a role draws from; Palettes::operator[] turns it into the
// palette itself.
enum class Palette
{
    Primary,
    Secondary,
    Tertiary,
    Neutral,
    NeutralVariant,
    Error
};

// One row of the role table: the ColorScheme member to fill, its palette, and HCT tones (0 black
// to 100 white) for light and for dark. For example, primary takes tone 40 of the primary palette
// in light and 80 in dark.
struct RoleTone
{
    QRgb ColorScheme::*field;
    Palette palette;
    int light;
    int dark;
};

// At standard contrast every role sits on its nominal tone, so no contrast adjustment is needed.
constexpr std::array s_roleTones {
    RoleTone { &ColorScheme::primary, Palette::Primary, 40, 80 },
    RoleTone { &ColorScheme::onPrimary, Palette::Primary, 100, 20 },
    RoleTone { &ColorScheme::primaryContainer, Palette::Primary, 90, 30 },
    RoleTone { &ColorScheme::onPrimaryContainer, Palette::Primary, 30, 90 },
    RoleTone { &ColorScheme::inversePrimary, Palette::Primary, 80, 40 },
    RoleTone { &ColorScheme::surfaceTint, Palette::Primary, 40, 80 },
    RoleTone { &ColorScheme::secondary, Palette::Secondary, 40, 80 },
    RoleTone { &ColorScheme::onSecondary, Palette::Secondary, 100, 20 },
    RoleTone { &ColorScheme::secondaryContainer, Palette::Secondary, 90, 30 },
    RoleTone { &ColorScheme::onSecondaryContainer, Palette::Secondary, 30, 90 },
    RoleTone { &ColorScheme::tertiary, Palette::Tertiary, 40, 80 },
    RoleTone { &ColorScheme::onTertiary, Palette::Tertiary, 100, 20 },
    RoleTone { &ColorScheme::tertiaryContainer, Palette::Tertiary, 90, 30 },
    RoleTone { &ColorScheme::onTertiaryContainer, Palette::Tertiary, 30, 90 },
    RoleTone { &ColorScheme::error, Palette::Error, 40, 80 },
    RoleTone { &ColorScheme::onError, Palette::Error, 100, 20 },
    RoleTone { &ColorScheme::errorContainer, Palette::Error, 90, 30 },
    RoleTone { &ColorScheme::onErrorContainer, Palette::Error, 30, 90 },
    RoleTone { &ColorScheme::surface, Palette::Neutral, 98, 6 },
    RoleTone { &ColorScheme::surfaceDim, Palette::Neutral, 87, 6 },
    RoleTone { &ColorScheme::surfaceBright, Palette::Neutral, 98, 24 },
    RoleTone { &ColorScheme::surfaceContainerLowest, Palette::Neutral, 100, 4 },
    RoleTone { &ColorScheme::surfaceContainerLow, Palette::Neutral, 96, 10 },
    RoleTone { &ColorScheme::surfaceContainer, Palette::Neutral, 94, 12 },
    RoleTone { &ColorScheme::surfaceContainerHigh, Palette::Neutral, 92, 17 },
    RoleTone { &ColorScheme::surfaceContainerHighest, Palette::Neutral, 90, 22 },
    RoleTone { &ColorScheme::onSurface, Palette::Neutral, 10, 90 },
    RoleTone { &ColorScheme::inverseSurface, Palette::Neutral, 20, 90 },
    RoleTone { &ColorScheme::inverseOnSurface, Palette::Neutral, 95, 20 },
    RoleTone { &ColorScheme::shadow, Palette::Neutral, 0, 0 },
    RoleTone { &ColorScheme::scrim, Palette::Neutral, 0, 0 },
    RoleTone { &ColorScheme::surfaceVariant, Palette::NeutralVariant, 90, 30 },
    RoleTone { &ColorScheme::onSurfaceVariant, Palette::NeutralVariant, 30, 80 },
    RoleTone { &ColorScheme::outline, Palette::NeutralVariant, 50, 60 },
    RoleTone { &ColorScheme::outlineVariant, Palette::NeutralVariant, 80, 30 },
};

// The member order must match the aggregate initialisation in tonalSpotPalettes: primary,
// secondary, tertiary, neutral, neutralVariant, error.
struct Palettes
{
    TonalPalette primary;
    TonalPalette secondary;
    TonalPalette tertiary;
    TonalPalette neutral;
    TonalPalette neutralVariant;
    TonalPalette error;

    // Error breaks out of the switch to reach the final return, so any value, even one outside the
    // enum, yields a palette. The result refers to a member and is valid only while this object
    // lives.
    const TonalPalette &operator[](Palette palette) const
    {
        switch (palette) {
        case Palette::Primary:
            return primary;
        case Palette::Secondary:
            return secondary;
        case Palette::Tertiary:
            return tertiary;
        case Palette::Neutral:
            return neutral;
        case Palette::NeutralVariant:
            return neutralVariant;
        case Palette::Error:
            break;
        }
        return error;
    }
};

Palettes tonalSpotPalettes(QRgb seed)
{
    // Only the seed's hue is kept; its chroma and tone are dropped, so a pale and a saturated seed
    // of the same hue give the same scheme.
    const double hue = Hct::fromArgb(seed).hue();
    // Tertiary adds 60 to the hue before sanitizeDegrees, so hue 330 becomes 390 before that call.
    return Palettes {
        TonalPalette::fromHueAndChroma(hue, 36.0),
        TonalPalette::fromHueAndChroma(hue, 16.0),
        TonalPalette::fromHueAndChroma(colormath::sanitizeDegrees(hue + 60.0), 24.0),
        TonalPalette::fromHueAndChroma(hue, 6.0),
        TonalPalette::fromHueAndChroma(hue, 8.0),
        TonalPalette::fromHueAndChroma(25.0, 84.0),
    };
}

} // namespace

ColorScheme tonalSpotScheme(QRgb seed, Brightness brightness)
{
    const Palettes palettes = tonalSpotPalettes(seed);
    ColorScheme scheme;
    // Records which tone column filled the scheme.
    scheme.brightness = brightness;
    for (const RoleTone &role : s_roleTones) {
        // Any brightness other than Dark takes the light tone.
        const int tone = brightness == Brightness::Dark ? role.dark : role.light;
        // The .* operator applies the member pointer to scheme, so each row writes one field. If a
        // field were listed twice, the later row would win.
        scheme.*role.field = palettes[role.palette].tone(tone);
    }
    return scheme;
}
