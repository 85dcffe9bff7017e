#include "core/theme/tonal_palette.h"

#include <QTest>

class TestTonalPalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bluePalette_data();
    void bluePalette();
    void endsAreBlackAndWhite_data();
    void endsAreBlackAndWhite();
    void slowlySettlingTones_data();
    void slowlySettlingTones();
};

void TestTonalPalette::bluePalette_data()
{
    QTest::addColumn<double>("tone");
    QTest::addColumn<QRgb>("expected");
    // The published test values of material-color-utilities for the palette at the hue and chroma
    // of 0xff0000ff. Tones 3 to 30 cannot hold the chroma and come from the gamut rim.
    const QList<std::pair<double, QRgb>> rows {
        { 0, 0xFF000000 },
        { 3, 0xFF00003C },
        { 10, 0xFF00006E },
        { 20, 0xFF0001AC },
        { 30, 0xFF0000EF },
        { 40, 0xFF343DFF },
        { 50, 0xFF5A64FF },
        { 60, 0xFF7C84FF },
        { 70, 0xFF9DA3FF },
        { 80, 0xFFBEC2FF },
        { 90, 0xFFE0E0FF },
        { 95, 0xFFF1EFFF },
        { 99, 0xFFFFFBFF },
        { 100, 0xFFFFFFFF },
    };
    for (const auto &[tone, expected] : rows)
        QTest::addRow("T%g", tone) << tone << expected;
}

void TestTonalPalette::bluePalette()
{
    QFETCH(double, tone);
    QFETCH(QRgb, expected);
    const TonalPalette palette = TonalPalette::fromArgb(0xFF0000FF);
    QCOMPARE(QString::number(palette.tone(tone), 16), QString::number(expected, 16));
}

void TestTonalPalette::endsAreBlackAndWhite_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::newRow("warm seed hue") << 45.0 << 36.0;
    QTest::newRow("error palette") << 25.0 << 84.0;
    QTest::newRow("neutral") << 150.0 << 6.0;
    QTest::newRow("beyond gamut") << 260.0 << 200.0;
}

void TestTonalPalette::endsAreBlackAndWhite()
{
    QFETCH(double, hue);
    QFETCH(double, chroma);
    const TonalPalette palette = TonalPalette::fromHueAndChroma(hue, chroma);
    QCOMPARE(palette.tone(0), QRgb(0xFF000000));
    QCOMPARE(palette.tone(100), QRgb(0xFFFFFFFF));
}

void TestTonalPalette::slowlySettlingTones_data()
{
    QTest::addColumn<double>("tone");
    QTest::addColumn<QRgb>("expected");
    // Reachable colours whose luminance search ends only in its last round; falling back to the
    // gamut rim there would give a far more saturated green (0xff00bd7e at tone 68). Values from
    // material-color-utilities 0.3.0, TonalPalette.fromHueAndChroma(162.9058, 47.955).tone(t).
    QTest::newRow("T68") << 68.0 << QRgb(0xFF4FB987);
    QTest::newRow("T69") << 69.0 << QRgb(0xFF52BB89);
    QTest::newRow("T70") << 70.0 << QRgb(0xFF55BE8C);
}

void TestTonalPalette::slowlySettlingTones()
{
    QFETCH(double, tone);
    QFETCH(QRgb, expected);
    const TonalPalette palette = TonalPalette::fromHueAndChroma(162.9058, 47.955);
    QCOMPARE(QString::number(palette.tone(tone), 16), QString::number(expected, 16));
}

QTEST_APPLESS_MAIN(TestTonalPalette)
#include "tst_tonal_palette.moc"
