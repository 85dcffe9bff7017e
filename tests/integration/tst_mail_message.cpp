/*
 * Checks that MailMessage keeps user input from breaking the mail's structure. isPlainAddress
 * decides which addresses may appear at all, and for every other address render returns an empty
 * result. The rendered message is split at its first blank line into header lines and a body. Each
 * part is then checked for one header per field, CRLF line ends, encoded non-ASCII text and base64
 * for overlong lines.
 */
#include "mail/mail_message.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A fixed UTC date so the Date header can be compared byte for byte.
const QDateTime kDate(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);

// Keeps everything up to the first '\r' of the blank line, then splits on '\n', so each header
// line keeps its trailing '\r'. For example, "A: b\r\n\r\n" gives ["A: b\r"]. With no blank line,
// indexOf returns -1 and the head comes out as a single empty line.
QList<QByteArray> headLines(const QByteArray &message)
{
    return message.left(message.indexOf("\r\n\r\n") + 1).split('\n');
}

// Skips the four bytes of the CRLF CRLF separator.
QByteArray bodyOf(const QByteArray &message)
{
    return message.mid(message.indexOf("\r\n\r\n") + 4);
}

} // namespace

// What the server puts into a mail's header and the SMTP envelope: nothing a user typed may
// start another header line, recipient or command.
class TestMailMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void plainAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("plain");
        QTest::newRow("simple") << u"ann@example.org"_s << true;
        QTest::newRow("symbols of an unquoted address")
            << u"a.b+tag_x-y!#$%&'*/=?^`{|}~@mail.example.org"_s << true;
        QTest::newRow("letters of other scripts") << u"jörg@bücher.de"_s << true;
        QTest::newRow("line feed") << u"ann@example.org\nBcc: eve@example.org"_s << false;
        QTest::newRow("carriage return") << u"ann@example.org\rBcc"_s << false;
        // U+2028 and U+0085 are line breaks outside ASCII, so refusing only CR and LF would not be
        // enough.
        QTest::newRow("line separator") << u"ann\u2028Bcc@example.org"_s << false;
        QTest::newRow("next line") << u"ann\u0085x@example.org"_s << false;
        QTest::newRow("control") << u"ann\u0001@example.org"_s << false;
        QTest::newRow("delete") << u"ann\u007f@example.org"_s << false;
        QTest::newRow("right-to-left override") << u"ann\u202e@example.org"_s << false;
        QTest::newRow("space") << u"ann smith@example.org"_s << false;
        QTest::newRow("second recipient") << u"ann@example.org,eve@example.org"_s << false;
        QTest::newRow("angle brackets") << u"ann>@<example.org"_s << false;
        QTest::newRow("SMTP parameter") << u"ann@example.org> NOTIFY=NEVER"_s << false;
        QTest::newRow("quoted") << u"\"ann\"@example.org"_s << false;
        QTest::newRow("two at signs") << u"ann@eve@example.org"_s << false;
        QTest::newRow("no local part") << u"@example.org"_s << false;
        QTest::newRow("no domain") << u"ann@"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void plainAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, plain);
        QCOMPARE(MailMessage::isPlainAddress(address), plain);
        const MailMessage mail { u"noreply@tavrel.test"_s, address, u"Hello"_s, u"text"_s };
        // The same rule holds at rendering: a message to an address that is not plain renders as
        // an empty byte array.
        QCOMPARE(mail.render(kDate, mail.newMessageId()).isEmpty(), !plain);
    }

    void rendersOneHeaderPerField()
    {
        // The subject carries a CRLF followed by a forged Bcc header. The body mixes LF, CR and
        // CRLF line ends.
        const MailMessage mail { u"noreply@tavrel.test"_s, u"ann@example.org"_s,
            u"Confirm\r\nBcc: eve@example.org"_s, u"Line one\nLine two\rLine three\r\n"_s };
        const QByteArray message = mail.render(kDate, u"<id-1@tavrel.test>"_s);
        const QList<QByteArray> head = headLines(message);
        QCOMPARE(head.first(), "From: noreply@tavrel.test\r");
        QVERIFY(head.contains("To: ann@example.org\r"));
        // Each of the subject's CR and LF becomes a space, so the forged header stays inside the
        // Subject line.
        QVERIFY(head.contains("Subject: Confirm  Bcc: eve@example.org\r"));
        QVERIFY(head.contains("Date: 02 Mar 2026 09:30:00 +0000\r"));
        QVERIFY(head.contains("Message-ID: <id-1@tavrel.test>\r"));
        QVERIFY(head.contains("Content-Type: text/plain; charset=UTF-8\r"));
        QVERIFY(head.contains("Content-Transfer-Encoding: 8bit\r"));
        for (const QByteArray &line : head)
            QVERIFY2(!line.startsWith("Bcc"), line.constData());
        // All three kinds of line end in the body come out as CRLF.
        QCOMPARE(bodyOf(message), "Line one\r\nLine two\r\nLine three\r\n");
        QVERIFY(!message.contains("\n\n"));
        // Equal counts of CR and LF, together with the check for "\n\n", catch a bare line end
        // left anywhere in the message.
        QCOMPARE(message.count('\r'), message.count('\n'));
    }

    void encodesWhatIsNotPlainAsciiText()
    {
        // The tab and the "ä" make the subject non-plain. The 2000-character body line is longer
        // than one SMTP line.
        const MailMessage mail { u"noreply@tavrel.test"_s, u"ann@example.org"_s,
            u"Bestätige\tdeine Adresse"_s, QString(u"x"_s.repeated(2000)) };
        const QByteArray message = mail.render(kDate, u"<id-2@tavrel.test>"_s);
        const QList<QByteArray> head = headLines(message);
        // The whole subject is expected as one UTF-8 B encoded-word.
        const QByteArray encodedSubject
            = "Subject: =?UTF-8?B?" + u"Bestätige\tdeine Adresse"_s.toUtf8().toBase64() + "?=\r";
        QVERIFY2(head.contains(encodedSubject), message.constData());
        // A line longer than SMTP allows goes as base64, in lines of 76.
        QVERIFY(head.contains("Content-Transfer-Encoding: base64\r"));
        const QByteArray body = bodyOf(message);
        // 77 is the 76 base64 characters plus the '\r' that splitting on '\n' leaves behind.
        for (const QByteArray &line : body.split('\n'))
            QVERIFY(line.size() <= 77);
        // With the line breaks removed, decoding must give back the original text plus the CRLF
        // that render appends.
        QCOMPARE(
            QByteArray::fromBase64(QByteArray(body).replace("\r\n", "")), QByteArray(2000, 'x') + "\r\n");
    }

    void messageIdsAreInTheSendersDomain()
    {
        // Subject and body are left empty because only the sender's domain matters for a message
        // id.
        const MailMessage mail { u"noreply@tavrel.test"_s, u"ann@example.org"_s, {}, {} };
        const QString first = mail.newMessageId();
        QVERIFY2(first.startsWith(u'<') && first.endsWith(u"@tavrel.test>"_s), qPrintable(first));
        // Two calls must not return the same id.
        QVERIFY(first != mail.newMessageId());
    }
};

QTEST_GUILESS_MAIN(TestMailMessage)
#include "tst_mail_message.moc"
