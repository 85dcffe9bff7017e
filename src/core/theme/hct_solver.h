#pragma once

#include <QRgb>

// The sRGB colour with the given HCT hue (degrees), chroma and tone (L*). When the chroma is out of
// reach at that hue and tone, the answer is the most chromatic colour there is at that hue and tone.
QRgb solveHct(double hue, double chroma, double tone);
