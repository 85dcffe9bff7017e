/*
 * Checks three title helpers: oneLineTitle turns each line break into one space, cappedTitle cuts
 * a title to maxTitleLength UTF-16 units without leaving half a surrogate pair, and quotableTitle
 * shortens to a given length ending in an ellipsis. The rows pin the edge cases: CR LF counted as
 * one break, the Unicode line and paragraph separators and NEL, breaks at the edges kept as
 * spaces, and emoji that straddle the cut.
 */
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
        // Two line feeds give two spaces; blank lines are not collapsed.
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

    void cappedTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // Exactly maxTitleLength units, the longest title kept whole.
        const QString full(maxTitleLength, u'x');
        const QString emoji = u"\U0001F600"_s; // one character, a surrogate pair in UTF-16
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("short stays") << u"Steuer machen"_s << u"Steuer machen"_s;
        QTest::newRow("exactly the limit stays") << full << full;
        QTest::newRow("one over is cut") << full + u'y' << full;
        QTest::newRow("a pasted page is cut")
            << QString(20 * maxTitleLength, u'a') << QString(maxTitleLength, u'a');
        // The high surrogate would be the last unit kept and the low one would fall past the
        // limit; both go, leaving one unit under the limit.
        QTest::newRow("pair across the limit goes whole")
            << full.first(maxTitleLength - 1) + emoji << full.first(maxTitleLength - 1);
        // A lone high surrogate in the last position is dropped as well.
        QTest::newRow("half pair a field left at the limit goes")
            << full.first(maxTitleLength - 1) + emoji.first(1) << full.first(maxTitleLength - 1);
        // maxTitleLength - 2 units plus the two-unit pair fill the limit exactly, so only the z is
        // cut.
        QTest::newRow("pair just inside the limit stays")
            << full.first(maxTitleLength - 2) + emoji + u'z' << full.first(maxTitleLength - 2) + emoji;
    }

    void cappedTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString capped = ::cappedTitle(text);
        QCOMPARE(capped, expected);
        QVERIFY(capped.size() <= maxTitleLength);
        // These two invariants are checked for every row, not just the rows about them.
        QVERIFY(capped.isEmpty() || !capped.back().isHighSurrogate());
    }

    void quotableTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("short stays") << u"Miete"_s << u"Miete"_s;
        QTest::newRow("exactly ten stays") << u"0123456789"_s << u"0123456789"_s;
        // With a limit of 10, an 11-unit title keeps nine units and adds the single-unit ellipsis,
        // so the result is still ten long.
        QTest::newRow("one over is cut with an ellipsis") << u"0123456789A"_s << u"012345678…"_s;
        // Eight digits, a two-unit pair, then xyz: the cut after nine units would split the pair,
        // so it goes and eight digits plus the ellipsis remain.
        QTest::newRow("pair at the cut goes whole") << u"01234567\U0001F680xyz"_s << u"01234567…"_s;
    }

    void quotableTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::quotableTitle(text, 10), expected);
    }
};

// Runs with a QCoreApplication, enough for the string code and no window system.
QTEST_GUILESS_MAIN(TestTitleText)
#include "tst_title_text.moc"
