#include "domain/title_text.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestTitleText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneLineTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("one line stays") << u"Steuer machen"_s << u"Steuer machen"_s;
        QTest::newRow("LF") << u"Erste Zeile\nZweite Zeile"_s << u"Erste Zeile Zweite Zeile"_s;
        QTest::newRow("CR LF is one break") << u"Erste\r\nZweite"_s << u"Erste Zweite"_s;
        QTest::newRow("lone CR") << u"Erste\rZweite"_s << u"Erste Zweite"_s;
        QTest::newRow("each break of a blank line") << u"Absatz\n\nNächster"_s << u"Absatz  Nächster"_s;
        QTest::newRow("Unicode separators") << u"a\u2028b\u2029c\u0085d"_s << u"a b c d"_s;
        QTest::newRow("edges are the caller's to trim") << u"\nTitel\n"_s << u" Titel "_s;
        QTest::newRow("tabs are not line breaks") << u"a\tb"_s << u"a\tb"_s;
    }

    void oneLineTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::oneLineTitle(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestTitleText)
#include "tst_title_text.moc"
