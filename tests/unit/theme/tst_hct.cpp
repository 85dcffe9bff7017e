#include "core/theme/cam16.h"
#include "core/theme/hct.h"

#include <QTest>
#include <algorithm>
#include <cmath>

class TestHct : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cam16OfKnownColours_data();
    void cam16OfKnownColours();
    void toneIsLstar_data();
    void toneIsLstar();
    void roundTrip_data();
    void roundTrip();
    void unreachableChromaGivesGamutRim_data();
    void unreachableChromaGivesGamutRim();
    void greysAndExtremes_data();
    void greysAndExtremes();
};

void TestHct::cam16OfKnownColours_data()
{
    QTest::addColumn<QRgb>("argb");
    QTest::addColumn<double>("j");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("hue");
    // Red: the published test value of material-color-utilities (J 46.445, C 113.357, h 27.408).
    QTest::newRow("red") << QRgb(0xFFFF0000) << 46.445 << 113.357 << 27.408;
    // The others: material-color-utilities 0.3.0, Cam16.fromInt(argb), rounded to 3 places.
    QTest::newRow("green") << QRgb(0xFF00FF00) << 79.332 << 108.410 << 142.140;
    QTest::newRow("blue") << QRgb(0xFF0000FF) << 25.466 << 87.231 << 282.788;
    QTest::newRow("white") << QRgb(0xFFFFFFFF) << 100.0 << 2.869 << 209.492;
    QTest::newRow("black") << QRgb(0xFF000000) << 0.0 << 0.0 << 0.0;
}

void TestHct::cam16OfKnownColours()
{
    QFETCH(QRgb, argb);
    QFETCH(double, j);
    QFETCH(double, chroma);
    QFETCH(double, hue);
    const Cam16 cam = Cam16::fromArgb(argb);
    QVERIFY2(qAbs(cam.j - j) < 0.001, qPrintable(QString::number(cam.j, 'f', 4)));
    QVERIFY2(qAbs(cam.chroma - chroma) < 0.001, qPrintable(QString::number(cam.chroma, 'f', 4)));
    QVERIFY2(qAbs(cam.hue - hue) < 0.001, qPrintable(QString::number(cam.hue, 'f', 4)));
}

void TestHct::toneIsLstar_data()
{
    QTest::addColumn<QRgb>("argb");
    QTest::addColumn<double>("tone");
    // By hand from the CIE definitions: 128/255 linearises to ((0.50196 + 0.055) / 1.055)^2.4
    // = 0.215861, a grey's Y; L* = 116·∛0.215861 − 16 = 53.585.
    QTest::newRow("mid grey") << QRgb(0xFF808080) << 53.585;
    // Red's Y is its luminance weight 0.2126: L* = 116·∛0.2126 − 16 = 53.233.
    QTest::newRow("red") << QRgb(0xFFFF0000) << 53.233;
    // Green: Y = 0.7152, L* = 116·∛0.7152 − 16 = 87.737.
    QTest::newRow("green") << QRgb(0xFF00FF00) << 87.737;
    QTest::newRow("white") << QRgb(0xFFFFFFFF) << 100.0;
    QTest::newRow("black") << QRgb(0xFF000000) << 0.0;
}

void TestHct::toneIsLstar()
{
    QFETCH(QRgb, argb);
    QFETCH(double, tone);
    const double measured = Hct::fromArgb(argb).tone();
    QVERIFY2(qAbs(measured - tone) < 0.001, qPrintable(QString::number(measured, 'f', 4)));
}

void TestHct::roundTrip_data()
{
    QTest::addColumn<QRgb>("argb");
    for (const QRgb argb : { 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu,
             0xFFC2571Fu, 0xFF0E7A43u, 0xFFD6FF4Bu, 0xFF6750A4u, 0xFF808080u, 0xFF010101u, 0xFFFEFEFEu,
             0xFF123456u, 0xFFFA2BECu, 0xFF14181Cu })
        QTest::newRow(qPrintable(QString::number(argb, 16))) << QRgb(argb);
}

// Solving for a colour's own hue, chroma and tone must give that colour back: the inverse of
// the forward model, including colours on the edges of the gamut.
void TestHct::roundTrip()
{
    QFETCH(QRgb, argb);
    const Hct measured = Hct::fromArgb(argb);
    const Hct solved = Hct::from(measured.hue(), measured.chroma(), measured.tone());
    QCOMPARE(QString::number(solved.toArgb(), 16), QString::number(argb, 16));
}

void TestHct::unreachableChromaGivesGamutRim_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("tone");
    for (int hue = 0; hue < 360; hue += 45) {
        for (const int tone : { 20, 50, 80 })
            QTest::addRow("h%d t%d", hue, tone) << double(hue) << double(tone);
    }
}

// Chroma 150 is beyond sRGB everywhere: the answer keeps the tone and hue, loses chroma, and
// sits on the surface of the RGB cube (it cannot be pushed further out).
void TestHct::unreachableChromaGivesGamutRim()
{
    QFETCH(double, hue);
    QFETCH(double, tone);
    const Hct result = Hct::from(hue, 150.0, tone);
    const QRgb argb = result.toArgb();
    QVERIFY(result.chroma() < 150.0);
    QVERIFY2(qAbs(result.tone() - tone) < 0.5, qPrintable(QString::number(result.tone())));
    // Rounding dark rim colours to 8-bit channels moves their hue by up to about 1.5°.
    const double hueError = qAbs(std::remainder(result.hue() - hue, 360.0));
    QVERIFY2(hueError < 2.0, qPrintable(QString::number(result.hue())));
    const int low = std::min({ qRed(argb), qGreen(argb), qBlue(argb) });
    const int high = std::max({ qRed(argb), qGreen(argb), qBlue(argb) });
    QVERIFY2(low == 0 || high == 255, qPrintable(QString::number(argb, 16)));
}

void TestHct::greysAndExtremes_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    QTest::addColumn<QRgb>("expected");
    QTest::newRow("tone 0 is black") << 120.0 << 40.0 << 0.0 << QRgb(0xFF000000);
    QTest::newRow("tone 100 is white") << 120.0 << 40.0 << 100.0 << QRgb(0xFFFFFFFF);
    QTest::newRow("chroma 0 is grey") << 300.0 << 0.0 << 53.585 << QRgb(0xFF808080);
    // Pure red is the corner of the gamut at its own hue and tone, so it is the most chromatic
    // colour there and answers any larger chroma.
    QTest::newRow("red at chroma 200") << 27.4082 << 200.0 << 53.2329 << QRgb(0xFFFF0000);
    QTest::newRow("blue at chroma 200") << 282.7882 << 200.0 << 32.3026 << QRgb(0xFF0000FF);
}

void TestHct::greysAndExtremes()
{
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    QFETCH(QRgb, expected);
    QCOMPARE(QString::number(Hct::from(hue, chroma, tone).toArgb(), 16), QString::number(expected, 16));
}

QTEST_APPLESS_MAIN(TestHct)
#include "tst_hct.moc"
