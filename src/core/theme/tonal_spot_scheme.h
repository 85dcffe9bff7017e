#pragma once

#include "core/theme/brightness.h"
#include "core/theme/color_scheme.h"

#include <QRgb>

// The Material 3 "tonal spot" scheme at standard contrast for one seed colour: quiet palettes
// from the seed's hue (primary at chroma 36, secondary 16, tertiary turned 60° at 24, neutrals
// 6 and 8, error fixed at hue 25 chroma 84) and a fixed tone per role and brightness.
ColorScheme tonalSpotScheme(QRgb seed, Brightness brightness);
