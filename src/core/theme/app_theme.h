#pragma once

#include "core/theme/brightness.h"
#include "core/theme/color_scheme.h"
#include "domain/enums.h"

// The colour schemes the program draws with: the tonal-spot scheme of an appearance's seed with
// the appearance's own page background.
class AppTheme
{
public:
    static ColorScheme light(Appearance appearance);
    static ColorScheme dark(Appearance appearance);
    // The scheme shown for an appearance: its own brightness decides, never the system setting.
    static ColorScheme inForce(Appearance appearance);

private:
    static ColorScheme _base(Brightness brightness, Appearance appearance);
};
