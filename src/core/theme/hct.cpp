/*
 * Measures a colour in HCT. from solves for a colour first and then measures the result.
 */
#include "core/theme/hct.h"

#include "core/theme/cam16.h"
#include "core/theme/color_math.h"
#include "core/theme/hct_solver.h"

Hct::Hct(QRgb argb)
    : m_argb(qRgb(qRed(argb), qGreen(argb), qBlue(argb)))
{
    const Cam16 cam = Cam16::fromArgb(m_argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = colormath::lstarFromArgb(m_argb);
}

Hct Hct::fromArgb(QRgb argb)
{
    return Hct(argb);
}

Hct Hct::from(double hue, double chroma, double tone)
{
    return Hct(solveHct(hue, chroma, tone));
}
