/*
 * Checks that the translation files match the sources by running lupdate on a temporary copy of
 * each .ts file and reading the result. The rows cover the whole German file, the plurals of the
 * English file, and two fixtures whose expected problems show that the check notices a missing
 * translation and a text lupdate cannot see. upToDate fails, listing the problem entries, whenever
 * that list differs from the row's expected list.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

// Runs lupdate over `sourceDir` into a copy of `tsFile` and returns every entry that is not a
// finished translation afterwards: "context: source (unfinished|vanished|obsolete|empty)".
// A text added without a translation comes back unfinished; a translated text that the sources no
// longer show to lupdate (removed, or hidden behind a wrapper) comes back vanished.
QStringList problemsAfterUpdate(const QString &sourceDir, const QString &tsFile, bool pluralOnly)
{
    // lupdate works on the copy, so the checked-in file is never rewritten; the directory is
    // removed when work goes out of scope.
    QTemporaryDir work;
    const QString copy = work.filePath(QFileInfo(tsFile).fileName());
    if (!QFile::copy(tsFile, copy))
        return { u"cannot copy "_s + tsFile };
    // -locations none stops lupdate writing source locations into the copy.
    QStringList arguments { u"-locations"_s, u"none"_s, u"-silent"_s };
    if (pluralOnly)
        arguments << u"-pluralonly"_s;
    arguments << sourceDir << u"-ts"_s << copy;
    QProcess lupdate;
    lupdate.start(QStringLiteral(TAVREL_LUPDATE), arguments);
    // A timeout after two minutes or a non-zero exit returns one problem carrying lupdate's
    // stderr, so the test fails instead of passing on an empty list.
    if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0)
        return { u"lupdate failed: "_s + QString::fromLocal8Bit(lupdate.readAllStandardError()) };

    QFile file(copy);
    if (!file.open(QIODevice::ReadOnly))
        return { u"cannot read "_s + copy };
    QStringList problems;
    QXmlStreamReader xml(&file);
    // context is set by each context's name element and kept for every message until the next one.
    QString context;
    QString source;
    QString type;
    bool translated = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"name")
                context = xml.readElementText();
            else if (xml.name() == u"message") {
                source.clear();
                type.clear();
                // A message counts as translated until its translation element shows otherwise.
                translated = true;
            } else if (xml.name() == u"source")
                source = xml.readElementText();
            else if (xml.name() == u"translation") {
                // lupdate marks flagged entries with type unfinished, vanished or obsolete; a
                // finished entry has no type.
                type = xml.attributes().value(u"type"_s).toString();
                // Plural entries hold their text in numerusform children.
                if (xml.readNext() == QXmlStreamReader::Characters && !xml.isWhitespace())
                    translated = true;
                else if (xml.isEndElement())
                    translated = false;
            } else if (xml.name() == u"numerusform") {
                // A single empty plural form makes the whole message untranslated, and once false
                // it stays false.
                translated = translated && !xml.readElementText().isEmpty();
            }
        } else if (xml.isEndElement() && xml.name() == u"message") {
            // A flagged type wins, so an unfinished entry is reported once as unfinished, never
            // also as empty.
            if (!type.isEmpty())
                problems << u"%1: %2 (%3)"_s.arg(context, source, type);
            else if (!translated)
                problems << u"%1: %2 (empty)"_s.arg(context, source);
        }
    }
    // A parse error adds a line, so the test fails even if the entries read so far matched.
    if (xml.hasError())
        problems << u"unreadable result: "_s + xml.errorString();
    return problems;
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void upToDate_data()
    {
        QTest::addColumn<QString>("sourceDir");
        QTest::addColumn<QString>("tsFile");
        QTest::addColumn<bool>("pluralOnly");
        QTest::addColumn<QStringList>("expected");
        const QString root = QStringLiteral(TAVREL_SOURCE_DIR);
        const QString fixtures = QStringLiteral(TAVREL_FIXTURE_DIR);
        // The real files must come back with no problems at all.
        QTest::newRow("every German text")
            << root + u"/src"_s << root + u"/src/l10n/tavrel_de.ts"_s << false << QStringList();
        QTest::newRow("every English plural")
            << root + u"/src"_s << root + u"/src/l10n/tavrel_en.ts"_s << true << QStringList();
        // The check itself must notice both faults it exists for.
        QTest::newRow("fixture: text added without German")
            << fixtures + u"/new_text"_s << fixtures + u"/new_text/fixture_de.ts"_s << false
            << QStringList { u"Fixture: Hello (unfinished)"_s };
        QTest::newRow("fixture: text behind a wrapper lupdate cannot see")
            << fixtures + u"/hidden_wrapper"_s << fixtures + u"/hidden_wrapper/fixture_de.ts"_s << false
            << QStringList { u"Fixture: Hello (vanished)"_s };
    }

    void upToDate()
    {
        QFETCH(QString, sourceDir);
        QFETCH(QString, tsFile);
        QFETCH(bool, pluralOnly);
        QFETCH(QStringList, expected);
        const QStringList problems = problemsAfterUpdate(sourceDir, tsFile, pluralOnly);
        // QStringList equality also compares order, so an extra, missing or reordered problem
        // fails.
        QVERIFY2(problems == expected,
            qPrintable(
                u"Run lupdate (see src/l10n/README.md) and translate:\n  "_s + problems.join(u"\n  "_s)));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
