/*
 * Checks QmlTheme, the object that QML screens read as the Theme singleton. The tests cover its
 * starting state, that every colorRoles() entry is readable as a property, which names
 * setAppearance accepts or ignores, and how the shown scheme blends toward the new one over
 * animationDuration milliseconds while dark() flips at once. Every test builds its own QmlTheme
 * from Appearance::Frisch. The blending tests record shownScheme() on each colorsChanged and let
 * the QTRY macros spin the event loop until the blend ends. The QML tests load an inline component
 * that imports Tavrel.Theme from qrc:/qt/qml, once with an instance given to QmlTheme::inject and
 * once without.
 */
#include "core/theme/app_theme.h"
#include "core/theme/qml_theme.h"

#include <QColor>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Each channel of `value` lies between those of `a` and `b`, and `value` is neither of them.
bool strictlyBetween(QRgb value, QRgb a, QRgb b)
{
    // Inclusive at both ends, and the order of x and y does not matter: v = 0x8A lies within
    // (0xFF, 0x14).
    auto within = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
    // A value equal to either endpoint is rejected even though its channels lie in range, so only
    // true intermediate colours pass.
    return value != a && value != b && within(qRed(value), qRed(a), qRed(b))
        && within(qGreen(value), qGreen(a), qGreen(b)) && within(qBlue(value), qBlue(a), qBlue(b));
}

} // namespace

class TestQmlTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAsFrischLight();
    void everyRoleIsAProperty();
    void zeroDurationSwitchesAtOnce();
    void unknownOrSameAppearanceChangesNothing_data();
    void unknownOrSameAppearanceChangesNothing();
    void changeBlendsOverTheDuration();
    void changeMidBlendStartsFromWhatIsShown();
    void specOfGivesTheTableRow();
    void qmlSeesTheInjectedInstance();
    void withoutInjectionQmlShowsFrischLight();
};

void TestQmlTheme::startsAsFrischLight()
{
    // Frisch light has a white surface, primary 0xFF2F6A43 and a default duration of 200 ms, and
    // it lists the three appearances in warm, frisch, edel order.
    QmlTheme theme(Appearance::Frisch);
    QCOMPARE(theme.appearance(), u"frisch"_s);
    QVERIFY(!theme.dark());
    QCOMPARE(theme.surface(), QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(theme.primary(), QColor(0xFF2F6A43));
    QCOMPARE(theme.animationDuration(), 200);
    QCOMPARE(theme.appearances(), QStringList({ u"warm"_s, u"frisch"_s, u"edel"_s }));
}

// A role missing from the property list would silently read as undefined in QML.
void TestQmlTheme::everyRoleIsAProperty()
{
    QmlTheme theme(Appearance::Frisch);
    // With zero duration the warm scheme is applied at once, so shownScheme() already holds the
    // final colours that each property must match.
    theme.setAnimationDuration(0);
    theme.setAppearance(u"warm"_s);
    // role.field is a pointer to a ColorScheme member, and the property is looked up by the role's
    // name through the meta-object.
    for (const ColorRole &role : colorRoles()) {
        const QVariant value = theme.property(role.name.data());
        QVERIFY2(value.isValid(), role.name.data());
        // rgba() keeps the alpha channel, so it compares directly with the raw QRgb field.
        QCOMPARE(value.value<QColor>().rgba(), theme.shownScheme().*role.field);
    }
}

void TestQmlTheme::zeroDurationSwitchesAtOnce()
{
    QmlTheme theme(Appearance::Frisch);
    theme.setAnimationDuration(0);
    // Both spies are attached before the change, so they count only the signals it emits.
    QSignalSpy colors(&theme, &QmlTheme::colorsChanged);
    QSignalSpy appearance(&theme, &QmlTheme::appearanceChanged);

    theme.setAppearance(u"edel"_s);

    // With no blend there is exactly one of each signal, not a series of colour steps.
    QCOMPARE(appearance.count(), 1);
    QCOMPARE(colors.count(), 1);
    QVERIFY(theme.dark());
    QCOMPARE(theme.appearance(), u"edel"_s);
    QCOMPARE(theme.surface(), QColor(0x14, 0x18, 0x1C));
    QCOMPARE(theme.shownScheme(), AppTheme::dark(Appearance::Edel));
}

void TestQmlTheme::unknownOrSameAppearanceChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    // An unknown name, a name that differs only in case (the match is case-sensitive), an empty
    // name, and the current name all leave the theme as it was.
    QTest::newRow("unknown") << u"blau"_s;
    QTest::newRow("wrong case") << u"Edel"_s;
    QTest::newRow("empty") << QString();
    QTest::newRow("the current one") << u"frisch"_s;
}

void TestQmlTheme::unknownOrSameAppearanceChangesNothing()
{
    QFETCH(QString, name);
    QmlTheme theme(Appearance::Frisch);
    theme.setAnimationDuration(0);
    QSignalSpy colors(&theme, &QmlTheme::colorsChanged);
    QSignalSpy appearance(&theme, &QmlTheme::appearanceChanged);
    theme.setAppearance(name);
    QCOMPARE(theme.appearance(), u"frisch"_s);
    QCOMPARE(appearance.count(), 0);
    QCOMPARE(colors.count(), 0);
}

void TestQmlTheme::changeBlendsOverTheDuration()
{
    QmlTheme theme(Appearance::Frisch);
    // These are captured before the change; the default 200 ms duration applies because none is
    // set.
    const QRgb lightSurface = theme.shownScheme().surface;
    const QRgb lightPrimary = theme.shownScheme().primary;
    const ColorScheme target = AppTheme::dark(Appearance::Edel);
    QList<ColorScheme> shown;
    // Records every frame of the blend; the frames arrive only while QTRY below runs the event
    // loop.
    connect(&theme, &QmlTheme::colorsChanged, this, [&] { shown.append(theme.shownScheme()); });

    theme.setAppearance(u"edel"_s);
    // Brightness flips at once so the style's own colours follow; the role colours blend.
    QVERIFY(theme.dark());
    // Right after setAppearance the role colours are still the old ones, because the blend starts
    // at fraction 0.
    QCOMPARE(theme.shownScheme().surface, lightSurface);
    // Polls for up to 5000 ms until the blend reaches the dark edel scheme exactly.
    QTRY_COMPARE_WITH_TIMEOUT(theme.shownScheme(), target, 5000);

    bool sawMidway = false;
    for (const ColorScheme &step : shown) {
        // Frames still at the start or already at the end say nothing about the midway colours, so
        // they are skipped.
        if (step.surface == lightSurface || step.surface == target.surface)
            continue;
        // Each channel must lie between the two surfaces, for example red between 0xFF and 0x14.
        QVERIFY(strictlyBetween(step.surface, lightSurface, target.surface));
        QVERIFY(strictlyBetween(step.primary, lightPrimary, target.primary));
        sawMidway = true;
    }
    // Fails if the colours jumped from start to end without any step in between.
    QVERIFY2(sawMidway, "no colour between the two schemes was shown");
}

void TestQmlTheme::changeMidBlendStartsFromWhatIsShown()
{
    QmlTheme theme(Appearance::Frisch);
    theme.setAnimationDuration(200);
    theme.setAppearance(u"edel"_s);
    // Waits until at least one blend step has moved the surface off frisch's light surface.
    QTRY_VERIFY(theme.shownScheme().surface != AppTheme::light(Appearance::Frisch).surface);
    const ColorScheme midway = theme.shownScheme();

    QSignalSpy colors(&theme, &QmlTheme::colorsChanged);
    // Starts a second change while the first blend is still running.
    theme.setAppearance(u"warm"_s);
    QVERIFY(!theme.dark());
    // No jump back to the start of the first change.
    QCOMPARE(theme.shownScheme(), blendSchemes(midway, AppTheme::light(Appearance::Warm), 0.0));
    QTRY_COMPARE_WITH_TIMEOUT(theme.shownScheme(), AppTheme::light(Appearance::Warm), 5000);
}

void TestQmlTheme::specOfGivesTheTableRow()
{
    QmlTheme theme(Appearance::Frisch);
    // The returned map holds name, seed, dark, both surfaces and primary; surface equals
    // darkSurface here because edel is dark. An unknown name yields an empty map.
    const QVariantMap edel = theme.specOf(u"edel"_s);
    QCOMPARE(edel.value(u"name"_s).toString(), u"edel"_s);
    QCOMPARE(edel.value(u"seed"_s).value<QColor>(), QColor(0xD6, 0xFF, 0x4B));
    QCOMPARE(edel.value(u"dark"_s).toBool(), true);
    QCOMPARE(edel.value(u"lightSurface"_s).value<QColor>(), QColor(0xFA, 0xFB, 0xF5));
    QCOMPARE(edel.value(u"darkSurface"_s).value<QColor>(), QColor(0x14, 0x18, 0x1C));
    QCOMPARE(edel.value(u"surface"_s).value<QColor>(), QColor(0x14, 0x18, 0x1C));
    QCOMPARE(edel.value(u"primary"_s).value<QColor>(), QColor(0xFFBCCF81));

    const QVariantMap warm = theme.specOf(u"warm"_s);
    QCOMPARE(warm.value(u"dark"_s).toBool(), false);
    QCOMPARE(warm.value(u"surface"_s).value<QColor>(), QColor(0xFD, 0xF8, 0xF3));

    QVERIFY(theme.specOf(u"neon"_s).isEmpty());
}

// Screens import Tavrel.Theme and read the singleton; the app injects its instance, and the
// engine must neither replace nor delete it.
void TestQmlTheme::qmlSeesTheInjectedInstance()
{
    QmlTheme theme(Appearance::Frisch);
    theme.setAnimationDuration(0);
    // Registers this stack object as the singleton. The QPointer becomes null if anything deletes
    // the theme.
    QmlTheme::inject(&theme);
    QPointer<QmlTheme> alive(&theme);
    {
        // The engine lives in an inner scope so that it is destroyed before alive is checked.
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQml
            import Tavrel.Theme
            QtObject {
                property var background: Theme.surface
                property bool dark: Theme.dark
                property int radius: Theme.cardRadius
                property int navHeight: Theme.navBarHeight
                property string family: Theme.fontFamily
                property string icons: Theme.iconFontFamily
                property var previewSurface: Theme.specOf("warm").surface
                function choose(name) { Theme.appearance = name }
            })",
            QUrl());
        // Declared after the engine, so the created object is deleted first when the scope ends.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("background").value<QColor>(), QColor(0xFF, 0xFF, 0xFF));
        QCOMPARE(object->property("radius").toInt(), 16);
        QCOMPARE(object->property("navHeight").toInt(), 66);
        QCOMPARE(object->property("family").toString(), u"Manrope"_s);
        QCOMPARE(object->property("icons").toString(), u"Material Icons"_s);
        QCOMPARE(object->property("previewSurface").value<QColor>(), QColor(0xFD, 0xF8, 0xF3));

        // The QML assignment goes through the appearance property. With duration 0, the bound
        // background changes at once.
        QVERIFY(QMetaObject::invokeMethod(object.get(), "choose", Q_ARG(QVariant, u"edel"_s)));
        QCOMPARE(theme.appearance(), u"edel"_s);
        QCOMPARE(object->property("dark").toBool(), true);
        QCOMPARE(object->property("background").value<QColor>(), QColor(0x14, 0x18, 0x1C));
    }
    // The theme outlives the engine, which shows the engine did not take ownership.
    QVERIFY(alive);
    // Clears the injection so the next test runs without an injected instance.
    QmlTheme::inject(nullptr);
}

// With no stored appearance the program shows frisch, light.
void TestQmlTheme::withoutInjectionQmlShowsFrischLight()
{
    // Nothing is injected here, so the singleton must fall back to frisch light on its own.
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Tavrel.Theme
        QtObject {
            property string appearance: Theme.appearance
            property bool dark: Theme.dark
            property var background: Theme.surface
        })",
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(object->property("appearance").toString(), u"frisch"_s);
    QCOMPARE(object->property("dark").toBool(), false);
    QCOMPARE(object->property("background").value<QColor>(), QColor(0xFF, 0xFF, 0xFF));
}

QTEST_MAIN(TestQmlTheme)
#include "tst_qml_theme.moc"
