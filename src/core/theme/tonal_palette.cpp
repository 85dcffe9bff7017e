/*
 * Stores only a hue and a chroma. Each tone is computed on request by solveHct, so nothing is
 * cached and every call repeats the solve.
 */
#include "core/theme/tonal_palette.h"

#include "core/theme/hct.h"
#include "core/theme/hct_solver.h"

TonalPalette::TonalPalette(double hue, double chroma)
    : m_hue(hue)
    , m_chroma(chroma)
{ }

TonalPalette TonalPalette::fromHueAndChroma(double hue, double chroma)
{
    return TonalPalette(hue, chroma);
}

TonalPalette TonalPalette::fromArgb(QRgb argb)
{
    const Hct hct = Hct::fromArgb(argb);
    return TonalPalette(hct.hue(), hct.chroma());
}

QRgb TonalPalette::tone(double tone) const
{
    return solveHct(m_hue, m_chroma, tone);
}
