/*
 * Holds the app's fixed layout and type constants as read-only QML properties. Each getter returns
 * a literal and there is no state, so CONSTANT lets bindings read a value once and never wait for
 * a change signal. QML_ANONYMOUS registers the type without a name, so QML reaches these values
 * only through a type built on it. A new measure needs both a getter and a matching Q_PROPERTY
 * line, or QML cannot see it.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The fixed measures of the components: radii, heights, paddings, font sizes (logical pixels,
// for font.pixelSize) and weights (CSS weights, for font.weight). The QML singleton Theme
// inherits them; values not chosen by the app follow the Material 3 defaults.
class ThemeMetrics : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily READ iconFontFamily CONSTANT)
    Q_PROPERTY(int fontWeightMedium READ fontWeightMedium CONSTANT)
    Q_PROPERTY(int fontWeightSemiBold READ fontWeightSemiBold CONSTANT)
    Q_PROPERTY(int fontWeightBold READ fontWeightBold CONSTANT)

    Q_PROPERTY(int headlineLargeSize READ headlineLargeSize CONSTANT)
    Q_PROPERTY(int headlineMediumSize READ headlineMediumSize CONSTANT)
    Q_PROPERTY(int headlineSmallSize READ headlineSmallSize CONSTANT)
    Q_PROPERTY(int titleLargeSize READ titleLargeSize CONSTANT)
    Q_PROPERTY(int titleMediumSize READ titleMediumSize CONSTANT)
    Q_PROPERTY(int titleSmallSize READ titleSmallSize CONSTANT)
    Q_PROPERTY(int bodyLargeSize READ bodyLargeSize CONSTANT)
    Q_PROPERTY(int bodyMediumSize READ bodyMediumSize CONSTANT)
    Q_PROPERTY(int bodySmallSize READ bodySmallSize CONSTANT)
    Q_PROPERTY(int labelLargeSize READ labelLargeSize CONSTANT)
    Q_PROPERTY(int labelMediumSize READ labelMediumSize CONSTANT)
    Q_PROPERTY(int labelSmallSize READ labelSmallSize CONSTANT)
    Q_PROPERTY(int iconSize READ iconSize CONSTANT)

    Q_PROPERTY(int topBarHeight READ topBarHeight CONSTANT)
    Q_PROPERTY(int topBarTitleSize READ topBarTitleSize CONSTANT)
    Q_PROPERTY(int topBarTitleWeight READ topBarTitleWeight CONSTANT)
    Q_PROPERTY(qreal topBarTitleLetterSpacing READ topBarTitleLetterSpacing CONSTANT)

    Q_PROPERTY(int navBarHeight READ navBarHeight CONSTANT)
    Q_PROPERTY(int navLabelSize READ navLabelSize CONSTANT)
    Q_PROPERTY(int navLabelWeight READ navLabelWeight CONSTANT)
    Q_PROPERTY(int navLabelSelectedWeight READ navLabelSelectedWeight CONSTANT)
    Q_PROPERTY(int navIndicatorWidth READ navIndicatorWidth CONSTANT)
    Q_PROPERTY(int navIndicatorHeight READ navIndicatorHeight CONSTANT)

    Q_PROPERTY(int cardRadius READ cardRadius CONSTANT)
    Q_PROPERTY(int cardMarginHorizontal READ cardMarginHorizontal CONSTANT)
    Q_PROPERTY(int cardMarginVertical READ cardMarginVertical CONSTANT)

    Q_PROPERTY(int listRowRadius READ listRowRadius CONSTANT)
    Q_PROPERTY(int listRowPaddingHorizontal READ listRowPaddingHorizontal CONSTANT)
    Q_PROPERTY(int listRowPaddingVertical READ listRowPaddingVertical CONSTANT)

    Q_PROPERTY(int dividerThickness READ dividerThickness CONSTANT)
    Q_PROPERTY(int dividerSpace READ dividerSpace CONSTANT)
    Q_PROPERTY(qreal dividerOpacity READ dividerOpacity CONSTANT)

    Q_PROPERTY(int chipHeight READ chipHeight CONSTANT)
    Q_PROPERTY(int chipRadius READ chipRadius CONSTANT)
    Q_PROPERTY(int chipBorderWidth READ chipBorderWidth CONSTANT)
    Q_PROPERTY(int chipLabelSize READ chipLabelSize CONSTANT)
    Q_PROPERTY(int chipLabelWeight READ chipLabelWeight CONSTANT)

    Q_PROPERTY(int textFieldRadius READ textFieldRadius CONSTANT)
    Q_PROPERTY(int textFieldBorderWidth READ textFieldBorderWidth CONSTANT)
    Q_PROPERTY(int textFieldFocusedBorderWidth READ textFieldFocusedBorderWidth CONSTANT)

    Q_PROPERTY(int buttonHeight READ buttonHeight CONSTANT)
    Q_PROPERTY(int buttonRadius READ buttonRadius CONSTANT)
    Q_PROPERTY(int filledButtonLabelSize READ filledButtonLabelSize CONSTANT)
    Q_PROPERTY(int filledButtonLabelWeight READ filledButtonLabelWeight CONSTANT)
    Q_PROPERTY(int outlinedButtonLabelSize READ outlinedButtonLabelSize CONSTANT)
    Q_PROPERTY(int outlinedButtonLabelWeight READ outlinedButtonLabelWeight CONSTANT)
    Q_PROPERTY(int outlinedButtonBorderWidth READ outlinedButtonBorderWidth CONSTANT)

    Q_PROPERTY(int fabSize READ fabSize CONSTANT)
    Q_PROPERTY(int fabRadius READ fabRadius CONSTANT)
    Q_PROPERTY(int fabElevation READ fabElevation CONSTANT)
    Q_PROPERTY(int fabFocusElevation READ fabFocusElevation CONSTANT)
    Q_PROPERTY(int fabHoverElevation READ fabHoverElevation CONSTANT)
    Q_PROPERTY(int fabPressedElevation READ fabPressedElevation CONSTANT)

    Q_PROPERTY(int snackBarRadius READ snackBarRadius CONSTANT)
    Q_PROPERTY(int sheetRadius READ sheetRadius CONSTANT)
    Q_PROPERTY(int dragHandleWidth READ dragHandleWidth CONSTANT)
    Q_PROPERTY(int dragHandleHeight READ dragHandleHeight CONSTANT)
    Q_PROPERTY(int dialogRadius READ dialogRadius CONSTANT)

    Q_PROPERTY(qreal hoverStateOpacity READ hoverStateOpacity CONSTANT)
    Q_PROPERTY(qreal focusStateOpacity READ focusStateOpacity CONSTANT)
    Q_PROPERTY(qreal pressedStateOpacity READ pressedStateOpacity CONSTANT)
    Q_PROPERTY(qreal disabledContentOpacity READ disabledContentOpacity CONSTANT)
    Q_PROPERTY(qreal disabledContainerOpacity READ disabledContainerOpacity CONSTANT)

public:
    using QObject::QObject;

    // Defined out of line. They return the same family names that loadFonts requires the font
    // files to register; a name no loaded file registers leaves QML text without the intended
    // font.
    QString fontFamily() const;
    QString iconFontFamily() const;
    // These are the three weights for which appFontFiles loads a Manrope file (Medium, SemiBold,
    // Bold); weights used elsewhere in this class stay within these three.
    int fontWeightMedium() const { return 500; }
    int fontWeightSemiBold() const { return 600; }
    int fontWeightBold() const { return 700; }

    // The type scale runs from 32 down to 11, and several roles share a size: titleMedium and
    // bodyLarge are both 16, and titleSmall, bodyMedium and labelLarge are all 14. Each still has
    // its own getter, so one can change without the others.
    int headlineLargeSize() const { return 32; }
    int headlineMediumSize() const { return 28; }
    int headlineSmallSize() const { return 24; }
    int titleLargeSize() const { return 22; }
    int titleMediumSize() const { return 16; }
    int titleSmallSize() const { return 14; }
    int bodyLargeSize() const { return 16; }
    int bodyMediumSize() const { return 14; }
    int bodySmallSize() const { return 12; }
    int labelLargeSize() const { return 14; }
    int labelMediumSize() const { return 12; }
    int labelSmallSize() const { return 11; }
    // In the same logical pixels as the text sizes.
    int iconSize() const { return 24; }

    int topBarHeight() const { return 64; }
    int topBarTitleSize() const { return 22; }
    // Equal to fontWeightBold but kept separate, so the title weight can change on its own.
    int topBarTitleWeight() const { return 700; }
    // A qreal because letter spacing takes fractional pixels; the negative value tightens the
    // title.
    qreal topBarTitleLetterSpacing() const { return -0.2; }

    int navBarHeight() const { return 66; }
    int navLabelSize() const { return 12; }
    // The selected label steps from 500 to 700; both weights have a loaded file.
    int navLabelWeight() const { return 500; }
    int navLabelSelectedWeight() const { return 700; }
    int navIndicatorWidth() const { return 64; }
    int navIndicatorHeight() const { return 32; }

    int cardRadius() const { return 16; }
    // Zero horizontal margin against 4 vertical, so only the vertical margin spaces cards apart.
    int cardMarginHorizontal() const { return 0; }
    int cardMarginVertical() const { return 4; }

    int listRowRadius() const { return 16; }
    int listRowPaddingHorizontal() const { return 16; }
    int listRowPaddingVertical() const { return 2; }

    // Thickness and the space it takes are separate values, although both are 1 here.
    int dividerThickness() const { return 1; }
    int dividerSpace() const { return 1; }
    qreal dividerOpacity() const { return 0.5; }

    // Chips are pills: the radius is half the height.
    int chipHeight() const { return 32; }
    // Written as a literal rather than computed from chipHeight, so changing the height needs this
    // changed too to keep the pill shape.
    int chipRadius() const { return 16; }
    int chipBorderWidth() const { return 1; }
    int chipLabelSize() const { return 13; }
    int chipLabelWeight() const { return 600; }

    int textFieldRadius() const { return 12; }
    int textFieldBorderWidth() const { return 1; }
    // One pixel thicker than the unfocused border.
    int textFieldFocusedBorderWidth() const { return 2; }

    int buttonHeight() const { return 52; }
    // 14 is well under half of the 52 height (26), so buttons are rounded rectangles, not pills.
    int buttonRadius() const { return 14; }
    int filledButtonLabelSize() const { return 16; }
    int filledButtonLabelWeight() const { return 700; }
    int outlinedButtonLabelSize() const { return 15; }
    int outlinedButtonLabelWeight() const { return 600; }
    int outlinedButtonBorderWidth() const { return 1; }

    int fabSize() const { return 56; }
    // 16 against a 56 size (half is 28) makes the FAB a rounded square.
    int fabRadius() const { return 16; }
    // The FAB rests at 1 and rises to 2 only on hover; focus and press stay at 1.
    int fabElevation() const { return 1; }
    int fabFocusElevation() const { return 1; }
    int fabHoverElevation() const { return 2; }
    int fabPressedElevation() const { return 1; }

    int snackBarRadius() const { return 12; }
    // Sheets and dialogs share the 28 radius, the largest here.
    int sheetRadius() const { return 28; }
    int dragHandleWidth() const { return 32; }
    int dragHandleHeight() const { return 4; }
    int dialogRadius() const { return 28; }

    // Fractions from 0 to 1: hover 0.08 is an 8% overlay, focus and press 10%. Disabled content is
    // drawn at 38% and its container at 12%.
    qreal hoverStateOpacity() const { return 0.08; }
    qreal focusStateOpacity() const { return 0.10; }
    qreal pressedStateOpacity() const { return 0.10; }
    qreal disabledContentOpacity() const { return 0.38; }
    qreal disabledContainerOpacity() const { return 0.12; }
};
