#pragma once

#include <QRgb>

// A colour in HCT: CAM16 hue and chroma with CIE L* as tone. Tone alone decides contrast, so
// colours of equal tone from different hues read as equally light.
class Hct
{
public:
    static Hct fromArgb(QRgb argb);
    // The sRGB colour nearest to (hue, chroma, tone); its chroma may be lower when sRGB cannot
    // reach the one asked for.
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }
    double tone() const { return m_tone; }
    QRgb toArgb() const { return m_argb; }

private:
    explicit Hct(QRgb argb);

    double m_hue;
    double m_chroma;
    double m_tone;
    QRgb m_argb;
};
