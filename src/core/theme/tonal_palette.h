#pragma once

#include <QRgb>

// All tones of one hue at one chroma. Tone 0 is black, 100 white; where sRGB cannot hold the
// chroma at a tone, that tone gets the most chromatic colour available.
class TonalPalette
{
public:
    static TonalPalette fromHueAndChroma(double hue, double chroma);
    // The palette of a colour's own hue and chroma.
    static TonalPalette fromArgb(QRgb argb);

    QRgb tone(double tone) const;
    double hue() const { return m_hue; }
    double chroma() const { return m_chroma; }

private:
    TonalPalette(double hue, double chroma);

    double m_hue;
    double m_chroma;
};
