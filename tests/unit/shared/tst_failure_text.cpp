/*
 * Checks the texts the user sees for failures. failureText maps a StoreError by its kind, or any
 * other exception, to a fixed sentence in the interface language. The technical message is logged
 * as a warning and never shown. loadFailureText does the same for data that cannot be read, and
 * gives an empty string for an empty message. Each row switches the shared language before making
 * its call.
 */
#include "data/store_error.h"
#include "features/shared/failure_text.h"
#include "l10n/language.h"

#include <QRegularExpression>
#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;

// A failed action reaches the user in words of the interface language; the technical text goes
// to the log only.
class TestFailureText : public QObject
{
    Q_OBJECT

    LanguageSwitcher m_language;

private Q_SLOTS:
    void wording_data()
    {
        QTest::addColumn<QString>("language");
        // The kind column picks an entry of storeKinds by position, except for 2, which throws a
        // plain std::runtime_error instead of a StoreError.
        QTest::addColumn<int>(
            "kind"); // 0 store failed, 1 store refused, 2 anything else, 3 disk full, 4 read-only
        QTest::addColumn<QString>("expected");
        QTest::newRow("store failed, en")
            << u"en"_s << 0
            << u"Your change could not be saved. Everything saved before is still there; try again, "
               "and restart the app if it keeps happening."_s;
        QTest::newRow("store failed, de")
            << u"de"_s << 0
            << u"Deine Änderung wurde nicht gespeichert. Alles bisher Gespeicherte ist noch da; versuch es "
               "noch einmal und starte die App neu, wenn es wieder passiert."_s;
        QTest::newRow("refused, en")
            << u"en"_s << 1
            << u"The entry was incomplete or invalid, so it was not saved. Your data is unchanged; check "
               "the entry and try again."_s;
        QTest::newRow("refused, de")
            << u"de"_s << 1
            << u"Die Eingabe war unvollständig oder ungültig und wurde nicht gespeichert. Deine Daten sind "
               "unverändert; prüf die Eingabe und versuch es noch einmal."_s;
        QTest::newRow("disk full, en") << u"en"_s << 3
                                       << u"The disk is full, so your change was not saved. Free up some "
                                          u"space and try again; everything "
                                          "saved before is still there."_s;
        QTest::newRow("disk full, de") << u"de"_s << 3
                                       << u"Der Speicher ist voll, deshalb wurde deine Änderung nicht "
                                          u"gespeichert. Gib etwas Platz frei und "
                                          "versuch es noch einmal; alles bisher Gespeicherte ist noch da."_s;
        QTest::newRow("read-only, de")
            << u"de"_s << 4
            << u"Tavrel kann nicht in seinen Datenordner schreiben, deshalb wurde deine Änderung nicht "
               "gespeichert. Sorg dafür, dass der Ordner beschreibbar ist, und versuch es noch einmal; alles "
               "bisher Gespeicherte ist noch da."_s;
        // An exception that is not a StoreError gets the general wording.
        QTest::newRow("other, en") << u"en"_s << 2
                                   << u"Something went wrong. Nothing you saved is lost; please try again."_s;
        QTest::newRow("other, de")
            << u"de"_s << 2
            << u"Etwas ist schiefgegangen. Nichts Gespeichertes ist verloren; versuch es bitte noch einmal."_s;
    }

    void wording()
    {
        QFETCH(QString, language);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        // Applied for each row, since the rows alternate languages on a single switcher.
        m_language.apply(language);
        // A column name inside the message lets the last check confirm that no technical detail
        // reaches the user.
        const QString technical = u"Column tasks.title may not be empty"_s;
        // Escaped because the message contains a dot. ignoreMessage also fails the row if the
        // warning is never logged, so this proves the technical text went to the log.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(technical)));
        QString shown;
        // Static, so the list is built once and shared by all rows.
        static const QList<StoreError::Kind> storeKinds { StoreError::Kind::Failed, StoreError::Kind::Refused,
            StoreError::Kind::Failed, StoreError::Kind::DiskFull, StoreError::Kind::ReadOnly };
        if (kind == 2)
            shown = failureText(std::runtime_error(technical.toStdString()));
        else
            shown = failureText(StoreError(technical, storeKinds.at(kind)));
        QCOMPARE(shown, expected);
        QVERIFY(!shown.contains(u"tasks.title"_s));
    }

    void unreadableList()
    {
        // An empty message gives no text, and no warning is expected for it.
        QVERIFY(loadFailureText(QString()).isEmpty());
        m_language.apply(Language::german);
        // The first call with a message logs that message once.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"file is not a database"_s));
        QCOMPARE(loadFailureText(u"file is not a database"_s),
            u"Deine Daten konnten nicht gelesen werden. Es ist nichts verloren; starte die App neu und "
            u"versuch "
            "es noch einmal."_s);
        // Asked again by a re-evaluated binding: the same words, and no second log line (an
        // unexpected warning would fail here).
        QTest::failOnWarning(QRegularExpression(u"not a database"_s));
        // Switching language between calls must change the words without producing a second log
        // line.
        m_language.apply(Language::english);
        QCOMPARE(loadFailureText(u"file is not a database"_s),
            u"Your data could not be read. Nothing is lost; restart the app to try again."_s);
    }
};

QTEST_GUILESS_MAIN(TestFailureText)
#include "tst_failure_text.moc"
