/*
 * Checks tonalSpotScheme in three ways: against published tonal-spot values, against the per-role
 * reference schemes of the appearance seeds, and against the L* each role's tone defines. It also
 * checks blendSchemes. Roles are looked up by name through the pointer-to-member fields of
 * colorRoles(), and L* is computed here from the sRGB and CIE formulas, not by the code under
 * test.
 */
#include "core/theme/color_scheme.h"
#include "core/theme/tonal_spot_scheme.h"
#include "reference_schemes.h"

#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A linear search by name. An unknown name aborts through qFatal instead of returning a colour, so
// a typo in a table fails loudly.
QRgb roleOf(const ColorScheme &scheme, QLatin1StringView name)
{
    for (const ColorRole &role : colorRoles()) {
        if (role.name == name)
            return scheme.*role.field;
    }
    qFatal("unknown role %s", name.data());
}

QString hex(QRgb argb)
{
    return QString::number(argb, 16);
}

// CIE L* straight from its definition, independent of the code under test.
double lstar(QRgb argb)
{
    // sRGB decoding: the linear segment applies at or below 0.04045, the power curve above it;
    // 128/255 gives about 0.2159.
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Relative luminance with the Rec. 709 weights; for a grey it equals the linear channel value.
    const double y
        = 0.2126 * linear(qRed(argb)) + 0.7152 * linear(qGreen(argb)) + 0.0722 * linear(qBlue(argb));
    // 216/24389 is the CIE threshold below which L* is linear in Y. For Y = 0.2126 (pure red) the
    // cube-root branch gives 53.233.
    return y > 216.0 / 24389.0 ? 116.0 * std::cbrt(y) - 16.0 : y * 24389.0 / 27.0;
}

} // namespace

class TestTonalSpotScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void publishedValues_data();
    void publishedValues();
    void appearanceSeeds_data();
    void appearanceSeeds();
    void rolesSitOnTheirTones_data();
    void rolesSitOnTheirTones();
    void blendGoesChannelByChannel();
};

void TestTonalSpotScheme::publishedValues_data()
{
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<Brightness>("brightness");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QRgb>("expected");
    // The published tonal-spot test values of material-color-utilities (contrast 0).
    struct Row
    {
        QRgb seed;
        Brightness brightness;
        const char *role;
        QRgb expected;
    };
    // Each row is one seed, one brightness and one role with its published colour.
    const QList<Row> rows {
        { 0xFF0000FF, Brightness::Light, "primary", 0xFF555992 },
        { 0xFF0000FF, Brightness::Dark, "primary", 0xFFBEC2FF },
        { 0xFF6750A4, Brightness::Light, "primary", 0xFF65558F },
        { 0xFF6750A4, Brightness::Light, "secondary", 0xFF625B71 },
        { 0xFF6750A4, Brightness::Light, "tertiary", 0xFF7E5260 },
        { 0xFF6750A4, Brightness::Light, "surface", 0xFFFDF7FF },
        { 0xFF6750A4, Brightness::Light, "onSurface", 0xFF1D1B20 },
        { 0xFF6750A4, Brightness::Dark, "primary", 0xFFCFBDFE },
        { 0xFF6750A4, Brightness::Dark, "secondary", 0xFFCBC2DB },
        { 0xFF6750A4, Brightness::Dark, "tertiary", 0xFFEFB8C8 },
        { 0xFF6750A4, Brightness::Dark, "surface", 0xFF141218 },
        { 0xFF6750A4, Brightness::Dark, "onSurface", 0xFFE6E0E9 },
        { 0xFFFA2BEC, Brightness::Light, "primary", 0xFF814C77 },
        { 0xFFFA2BEC, Brightness::Light, "onPrimary", 0xFFFFFFFF },
        { 0xFFFA2BEC, Brightness::Light, "primaryContainer", 0xFFFFD7F3 },
        { 0xFFFA2BEC, Brightness::Light, "onPrimaryContainer", 0xFF67355E },
        { 0xFFFA2BEC, Brightness::Light, "secondaryContainer", 0xFFF8DAEE },
        { 0xFFFA2BEC, Brightness::Light, "errorContainer", 0xFFFFDAD6 },
        { 0xFFFA2BEC, Brightness::Light, "surface", 0xFFFFF7F9 },
        { 0xFFFA2BEC, Brightness::Light, "onSurface", 0xFF201A1E },
        { 0xFFFA2BEC, Brightness::Light, "outline", 0xFF80747B },
        { 0xFFFA2BEC, Brightness::Light, "outlineVariant", 0xFFD2C2CB },
        { 0xFFFA2BEC, Brightness::Light, "inverseSurface", 0xFF362E33 },
        { 0xFFFA2BEC, Brightness::Light, "inverseOnSurface", 0xFFFAEDF3 },
        { 0xFFFA2BEC, Brightness::Light, "inversePrimary", 0xFFF3B2E4 },
        { 0xFFFA2BEC, Brightness::Dark, "primary", 0xFFF3B2E4 },
        { 0xFFFA2BEC, Brightness::Dark, "onPrimary", 0xFF4D1F47 },
        { 0xFFFA2BEC, Brightness::Dark, "primaryContainer", 0xFF67355E },
        { 0xFFFA2BEC, Brightness::Dark, "onPrimaryContainer", 0xFFFFD7F3 },
        { 0xFFFA2BEC, Brightness::Dark, "surface", 0xFF181216 },
        { 0xFFFA2BEC, Brightness::Dark, "onSurface", 0xFFECDFE5 },
        { 0xFFFA2BEC, Brightness::Dark, "outline", 0xFF9A8D95 },
        { 0xFFFA2BEC, Brightness::Dark, "outlineVariant", 0xFF4E444B },
    };
    for (const Row &row : rows) {
        // Rows are named like "ff0000ff light primary". The role travels as a QString because
        // QFETCH needs a registered type.
        QTest::addRow("%s %s %s", qPrintable(hex(row.seed)),
            row.brightness == Brightness::Dark ? "dark" : "light", row.role)
            << row.seed << row.brightness << QString::fromLatin1(row.role) << row.expected;
    }
}

void TestTonalSpotScheme::publishedValues()
{
    QFETCH(QRgb, seed);
    QFETCH(Brightness, brightness);
    QFETCH(QString, role);
    QFETCH(QRgb, expected);
    const ColorScheme scheme = tonalSpotScheme(seed, brightness);
    // Hex strings make a failure print readable colours instead of large integers.
    QCOMPARE(hex(roleOf(scheme, QLatin1StringView(role.toLatin1()))), hex(expected));
    // The scheme records the brightness it was built for.
    QCOMPARE(scheme.brightness, brightness);
}

void TestTonalSpotScheme::appearanceSeeds_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < referenceSchemes.size(); ++i) {
        // Each row carries only its index into referenceSchemes, named by appearance and
        // brightness.
        const ReferenceScheme &reference = referenceSchemes[i];
        QTest::addRow(
            "%s %s", reference.appearance, reference.brightness == Brightness::Dark ? "dark" : "light")
            << int(i);
    }
}

// Every role of the three appearances' seeds against values computed by the reference
// implementation (see reference_schemes.h).
void TestTonalSpotScheme::appearanceSeeds()
{
    QFETCH(int, index);
    const ReferenceScheme &reference = referenceSchemes[std::size_t(index)];
    const ColorScheme scheme = tonalSpotScheme(reference.seed, reference.brightness);
    // Fails if a role is added without reference data for it.
    QCOMPARE(reference.roles.size(), colorRoles().size());
    for (const auto &[role, expected] : reference.roles) {
        const QRgb actual = roleOf(scheme, QLatin1StringView(role));
        // The message names the role and both colours, because a plain QVERIFY would not show
        // which of many roles failed.
        QVERIFY2(actual == expected,
            qPrintable(
                QString::fromLatin1(role) + u": "_s + hex(actual) + u" instead of "_s + hex(expected)));
    }
}

void TestTonalSpotScheme::rolesSitOnTheirTones_data()
{
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<Brightness>("brightness");
    for (const QRgb seed : { 0xFFC2571Fu, 0xFF0E7A43u, 0xFFD6FF4Bu, 0xFF6750A4u, 0xFF00FFFFu }) {
        QTest::addRow("%s light", qPrintable(hex(seed))) << QRgb(seed) << Brightness::Light;
        QTest::addRow("%s dark", qPrintable(hex(seed))) << QRgb(seed) << Brightness::Dark;
    }
}

// From the method's definition: each role's L* is its standard tone (light / dark), up to the
// rounding of the colour to 8-bit channels.
void TestTonalSpotScheme::rolesSitOnTheirTones()
{
    QFETCH(QRgb, seed);
    QFETCH(Brightness, brightness);
    // Each entry gives the role name, its light tone and its dark tone; for example, surface is 98
    // in light and 6 in dark.
    const QList<std::tuple<const char *, int, int>> tones {
        { "primary", 40, 80 },
        { "onPrimary", 100, 20 },
        { "primaryContainer", 90, 30 },
        { "onPrimaryContainer", 30, 90 },
        { "inversePrimary", 80, 40 },
        { "secondary", 40, 80 },
        { "onSecondary", 100, 20 },
        { "secondaryContainer", 90, 30 },
        { "onSecondaryContainer", 30, 90 },
        { "tertiary", 40, 80 },
        { "onTertiary", 100, 20 },
        { "tertiaryContainer", 90, 30 },
        { "onTertiaryContainer", 30, 90 },
        { "error", 40, 80 },
        { "onError", 100, 20 },
        { "errorContainer", 90, 30 },
        { "onErrorContainer", 30, 90 },
        { "surface", 98, 6 },
        { "surfaceDim", 87, 6 },
        { "surfaceBright", 98, 24 },
        { "surfaceContainerLowest", 100, 4 },
        { "surfaceContainerLow", 96, 10 },
        { "surfaceContainer", 94, 12 },
        { "surfaceContainerHigh", 92, 17 },
        { "surfaceContainerHighest", 90, 22 },
        { "onSurface", 10, 90 },
        { "surfaceVariant", 90, 30 },
        { "onSurfaceVariant", 30, 80 },
        { "outline", 50, 60 },
        { "outlineVariant", 80, 30 },
        { "inverseSurface", 20, 90 },
        { "inverseOnSurface", 95, 20 },
        { "shadow", 0, 0 },
        { "scrim", 0, 0 },
        { "surfaceTint", 40, 80 },
    };
    // The table must cover every role, so a new role without an expected tone fails here.
    QCOMPARE(tones.size(), qsizetype(colorRoles().size()));
    const ColorScheme scheme = tonalSpotScheme(seed, brightness);
    for (const auto &[role, light, dark] : tones) {
        const double expected = brightness == Brightness::Dark ? dark : light;
        const double actual = lstar(roleOf(scheme, QLatin1StringView(role)));
        // The 0.6 margin absorbs rounding to 8-bit channels. Shadow and scrim at tone 0 must be
        // black, with L* 0.
        QVERIFY2(qAbs(actual - expected) < 0.6,
            qPrintable(QString::fromLatin1(role) + u": L* "_s + QString::number(actual)));
    }
}

void TestTonalSpotScheme::blendGoesChannelByChannel()
{
    // All other fields keep their default values. Only the surface and primary colours and the
    // target's brightness are set.
    ColorScheme from;
    ColorScheme to;
    from.surface = 0xFFFFFFFF;
    to.surface = 0xFF14181C;
    from.primary = 0xFF000000;
    to.primary = 0xFF0000FF;
    to.brightness = Brightness::Dark;

    // Fraction 0 keeps the from colours, and fraction 1 yields the target scheme in every field.
    QCOMPARE(blendSchemes(from, to, 0.0).surface, from.surface);
    QCOMPARE(blendSchemes(from, to, 1.0), to);
    const ColorScheme half = blendSchemes(from, to, 0.5);
    // Half of each channel sum, rounded half up: (0xFF+0x14)/2 = 137.5 gives 0x8A, 0x18 gives 0x8C
    // and 0x1C gives 0x8E. For primary, 0xFF/2 = 127.5 gives 0x80.
    QCOMPARE(half.surface, qRgb(0x8A, 0x8C, 0x8E));
    QCOMPARE(half.primary, qRgb(0, 0, 0x80));
    // Midway through, the brightness is already the target's Dark.
    QCOMPARE(half.brightness, Brightness::Dark);
}

QTEST_APPLESS_MAIN(TestTonalSpotScheme)
#include "tst_tonal_spot_scheme.moc"
