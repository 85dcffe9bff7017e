/*
 * Checks the three appearances' colour setup. specTable checks each appearance's seed, default
 * brightness and two replacement surfaces. schemesKeepEveryRoleButTheSurface checks that
 * AppTheme::light and AppTheme::dark match the reference scheme in every role except surface,
 * which must be the appearance's own surface. brightnessInForceFollowsTheAppearance checks that
 * AppTheme::inForce picks the appearance's brightness.
 */
#include "core/theme/app_theme.h"
#include "core/theme/appearance_spec.h"
#include "reference_schemes.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Colours are compared as text so that a failure prints readable values; base 16 gives lower-case
// digits without a prefix, so 0xFFC2571F becomes "ffc2571f".
QString hex(QRgb argb)
{
    return QString::number(argb, 16);
}

// Linear search over the six entries by name and brightness; an appearance without a reference
// stops the test run through qFatal instead of returning anything.
const ReferenceScheme &referenceFor(Appearance appearance, Brightness brightness)
{
    for (const ReferenceScheme &reference : referenceSchemes) {
        if (QString::fromLatin1(reference.appearance) == enumName(appearance)
            && reference.brightness == brightness)
            return reference;
    }
    qFatal("no reference scheme");
}

} // namespace

class TestAppTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void specTable_data();
    void specTable();
    void schemesKeepEveryRoleButTheSurface_data();
    void schemesKeepEveryRoleButTheSurface();
    void brightnessInForceFollowsTheAppearance_data();
    void brightnessInForceFollowsTheAppearance();
};

void TestAppTheme::specTable_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::addColumn<QRgb>("seed");
    QTest::addColumn<Brightness>("brightness");
    QTest::addColumn<QRgb>("lightSurface");
    QTest::addColumn<QRgb>("darkSurface");
    // The same surface values recur in the two later data tables, so changing a spec means
    // updating all three.
    QTest::newRow("warm") << Appearance::Warm << QRgb(0xFFC2571F) << Brightness::Light << QRgb(0xFFFDF8F3)
                          << QRgb(0xFF1C1613);
    QTest::newRow("frisch") << Appearance::Frisch << QRgb(0xFF0E7A43) << Brightness::Light << QRgb(0xFFFFFFFF)
                            << QRgb(0xFF101512);
    QTest::newRow("edel") << Appearance::Edel << QRgb(0xFFD6FF4B) << Brightness::Dark << QRgb(0xFFFAFBF5)
                          << QRgb(0xFF14181C);
}

void TestAppTheme::specTable()
{
    QFETCH(Appearance, appearance);
    QFETCH(QRgb, seed);
    QFETCH(Brightness, brightness);
    QFETCH(QRgb, lightSurface);
    QFETCH(QRgb, darkSurface);
    const AppearanceSpec spec = specOf(appearance);
    QCOMPARE(hex(spec.seed), hex(seed));
    QCOMPARE(spec.brightness, brightness);
    QCOMPARE(hex(spec.lightSurface), hex(lightSurface));
    QCOMPARE(hex(spec.darkSurface), hex(darkSurface));
}

void TestAppTheme::schemesKeepEveryRoleButTheSurface_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::addColumn<Brightness>("brightness");
    QTest::addColumn<QRgb>("surface");
    QTest::newRow("warm light") << Appearance::Warm << Brightness::Light << QRgb(0xFFFDF8F3);
    QTest::newRow("warm dark") << Appearance::Warm << Brightness::Dark << QRgb(0xFF1C1613);
    QTest::newRow("frisch light") << Appearance::Frisch << Brightness::Light << QRgb(0xFFFFFFFF);
    QTest::newRow("frisch dark") << Appearance::Frisch << Brightness::Dark << QRgb(0xFF101512);
    QTest::newRow("edel light") << Appearance::Edel << Brightness::Light << QRgb(0xFFFAFBF5);
    QTest::newRow("edel dark") << Appearance::Edel << Brightness::Dark << QRgb(0xFF14181C);
}

// The seed's scheme (reference values from outside this code) with only the surface replaced:
// surfaceDim, surfaceBright and the containers stay as derived.
void TestAppTheme::schemesKeepEveryRoleButTheSurface()
{
    QFETCH(Appearance, appearance);
    QFETCH(Brightness, brightness);
    QFETCH(QRgb, surface);
    const ColorScheme scheme
        = brightness == Brightness::Dark ? AppTheme::dark(appearance) : AppTheme::light(appearance);
    QCOMPARE(scheme.brightness, brightness);
    QCOMPARE(hex(scheme.surface), hex(surface));
    int compared = 0;
    // For each reference role, the inner loop looks for the ColorRole field of the same name and
    // reads it through its member pointer; surface is skipped because the appearance replaces it.
    for (const auto &[role, expected] : referenceFor(appearance, brightness).roles) {
        for (const ColorRole &field : colorRoles()) {
            if (field.name != QLatin1StringView(role) || field.name == "surface"_L1)
                continue;
            QVERIFY2(scheme.*field.field == expected,
                qPrintable(QString::fromLatin1(role) + u": "_s + hex(scheme.*field.field)));
            ++compared;
        }
    }
    // Passes only when every ColorRole except surface found exactly one matching reference role; a
    // renamed field or a role missing from the reference lowers the count.
    QCOMPARE(compared, int(colorRoles().size()) - 1);
}

void TestAppTheme::brightnessInForceFollowsTheAppearance_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::addColumn<Brightness>("brightness");
    QTest::addColumn<QRgb>("surface");
    QTest::newRow("warm is light") << Appearance::Warm << Brightness::Light << QRgb(0xFFFDF8F3);
    QTest::newRow("frisch is light") << Appearance::Frisch << Brightness::Light << QRgb(0xFFFFFFFF);
    QTest::newRow("edel is dark") << Appearance::Edel << Brightness::Dark << QRgb(0xFF14181C);
}

void TestAppTheme::brightnessInForceFollowsTheAppearance()
{
    QFETCH(Appearance, appearance);
    QFETCH(Brightness, brightness);
    QFETCH(QRgb, surface);
    // Expected to give warm and frisch in light and edel in dark, the same brightness specTable
    // expects from each spec.
    const ColorScheme scheme = AppTheme::inForce(appearance);
    QCOMPARE(scheme.brightness, brightness);
    QCOMPARE(hex(scheme.surface), hex(surface));
    // roles[0] is primary in every reference entry, so this checks that the scheme chosen is the
    // one for the expected brightness.
    QCOMPARE(hex(scheme.primary), hex(referenceFor(appearance, brightness).roles[0].second));
}

// Generates main without creating any application object.
QTEST_APPLESS_MAIN(TestAppTheme)
#include "tst_app_theme.moc"
