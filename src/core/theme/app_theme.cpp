/*
 * Builds the scheme for an appearance. light and dark fix the brightness, inForce takes it from
 * the appearance's spec, and all three go through _base.
 */
#include "core/theme/app_theme.h"

#include "core/theme/appearance_spec.h"
#include "core/theme/tonal_spot_scheme.h"

ColorScheme AppTheme::light(Appearance appearance)
{
    return _base(Brightness::Light, appearance);
}

ColorScheme AppTheme::dark(Appearance appearance)
{
    return _base(Brightness::Dark, appearance);
}

ColorScheme AppTheme::inForce(Appearance appearance)
{
    return _base(specOf(appearance).brightness, appearance);
}

ColorScheme AppTheme::_base(Brightness brightness, Appearance appearance)
{
    const AppearanceSpec spec = specOf(appearance);
    ColorScheme scheme = tonalSpotScheme(spec.seed, brightness);
    // Only surface is replaced; every other role keeps its tonal-spot value.
    scheme.surface = brightness == Brightness::Dark ? spec.darkSurface : spec.lightSurface;
    return scheme;
}
