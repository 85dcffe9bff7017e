/*
 * Checks loadFonts. Loading appFontFiles() must report no failures and make Manrope at three
 * weights and Material Icons resolvable. Each bad entry must yield one "path: reason" message,
 * while good entries add nothing. The _data function writes a text file into the QTemporaryDir
 * member, which lives as long as the test object, so the file still exists when the rows run.
 */
#include "core/theme/theme_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestThemeFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void packagedFontsLoad();
    void failuresAreReported_data();
    void failuresAreReported();

private:
    // Created once for the object and removed when it is destroyed.
    QTemporaryDir m_dir;
};

void TestThemeFonts::packagedFontsLoad()
{
    const QStringList failures = loadFonts(appFontFiles());
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    // The indices used in the data rows rely on this count: entry 2 is taken as Manrope bold and
    // the last entry as the icon font.
    QCOMPARE(appFontFiles().size(), 4);
    // Weights 500, 600 and 700 of one family.
    for (const int weight : { QFont::Medium, QFont::DemiBold, QFont::Bold }) {
        const QFontInfo info(QFont(u"Manrope"_s, 12, weight));
        QCOMPARE(info.family(), u"Manrope"_s);
        // QFontInfo reports the font actually matched, so an exact family and weight show that the
        // files loaded rather than a fallback.
        QCOMPARE(info.weight(), weight);
    }
    QCOMPARE(QFontInfo(QFont(u"Material Icons"_s)).family(), u"Material Icons"_s);
}

void TestThemeFonts::failuresAreReported_data()
{
    QTest::addColumn<QList<FontFile>>("files");
    QTest::addColumn<QStringList>("expectedFailures");

    QVERIFY(m_dir.isValid());
    const QString notAFont = m_dir.filePath(u"notes.ttf"_s);
    QFile file(notAFont);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("plain text, not a font");
    file.close();
    // It has a real font's name but is never created in the temporary directory.
    const QString missing = m_dir.filePath(u"Manrope-Medium.ttf"_s);
    const QString icons = appFontFiles().last().path;
    const QString manropeBold = appFontFiles().at(2).path;

    QTest::newRow("missing file") << QList<FontFile> { { missing, u"Manrope"_s } }
                                  << QStringList { missing + u": no such file"_s };
    QTest::newRow("not a font") << QList<FontFile> { { notAFont, u"Manrope"_s } }
                                << QStringList { notAFont + u": not a usable font"_s };
    QTest::newRow("another family") << QList<FontFile> { { icons, u"Manrope"_s } }
                                    << QStringList { icons + u": holds Material Icons, not Manrope"_s };
    // A directory gets the same message as a missing file.
    QTest::newRow("a directory") << QList<FontFile> { { m_dir.path(), u"Manrope"_s } }
                                 << QStringList { m_dir.path() + u": no such file"_s };
    // Only the failing entry is reported; the loadable bold file adds nothing to the list.
    QTest::newRow("one bad, one good") << QList<FontFile> { { missing, u"Manrope"_s },
        { manropeBold, u"Manrope"_s } } << QStringList { missing + u": no such file"_s };
}

void TestThemeFonts::failuresAreReported()
{
    QFETCH(QList<FontFile>, files);
    QFETCH(QStringList, expectedFailures);
    QCOMPARE(loadFonts(files), expectedFailures);
}

QTEST_MAIN(TestThemeFonts)
#include "tst_theme_fonts.moc"
