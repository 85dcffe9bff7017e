/*
 * Maps each appearance to its fixed seed, brightness and two surfaces.
 */
#include "core/theme/appearance_spec.h"

AppearanceSpec specOf(Appearance appearance)
{
    switch (appearance) {
    case Appearance::Warm:
        return { 0xFFC2571F, Brightness::Light, 0xFFFDF8F3, 0xFF1C1613 };
    case Appearance::Frisch:
        break;
    case Appearance::Edel:
        return { 0xFFD6FF4B, Brightness::Dark, 0xFFFAFBF5, 0xFF14181C };
    }
    // Frisch, and any value the switch does not name, ends here.
    return { 0xFF0E7A43, Brightness::Light, 0xFFFFFFFF, 0xFF101512 };
}
