/*
 * Tests JsonArrayParts::cut, which splits the text of one JSON array into parts that are each a
 * bracketed array of at most perPart elements, or returns nothing when the text is not exactly one
 * array. The rows check that cuts fall only between top-level elements, whatever commas, brackets
 * or escaped quotes appear inside strings or nested values. They also check that the caller's
 * buffer is left untouched and that parts outlive the value they came from.
 */
#include "platform/supabase/json_array_parts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns each part into a QByteArray, so that whole lists can be compared with QCOMPARE.
QList<QByteArray> textsOf(const JsonArrayParts &parts)
{
    QList<QByteArray> texts;
    for (qsizetype i = 0; i < parts.size(); ++i)
        texts.append(parts.at(i).toByteArray());
    return texts;
}

} // namespace

class TstJsonArrayParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutsBetweenElements_data();
    void cutsBetweenElements();
    void refusesWhatIsNotOneArray_data();
    void refusesWhatIsNotOneArray();
    void partsHoldTheWholeArray();
};

void TstJsonArrayParts::cutsBetweenElements_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("perPart");
    QTest::addColumn<QList<QByteArray>>("parts");

    // An empty array gives no parts at all, not one "[]".
    QTest::newRow("empty") << "[]"_ba << 2 << QList<QByteArray> {};
    QTest::newRow("empty, spaced") << " \n[ \t]\r\n"_ba << 2 << QList<QByteArray> {};
    QTest::newRow("one part") << "[1,2]"_ba << 2 << QList<QByteArray> { "[1,2]"_ba };
    QTest::newRow("a short last part") << "[1,2,3]"_ba << 2 << QList<QByteArray> { "[1,2]"_ba, "[3]"_ba };
    QTest::newRow("one by one, cut where a space follows the comma")
        << "[1, 2]"_ba << 1 << QList<QByteArray> { "[1]"_ba, "[2]"_ba };
    // In the expected parts, the space right after each cut comma is gone while the newline stays,
    // so "[\n {" begins the last part.
    QTest::newRow("rows joined as an aggregate joins them")
        << "[{\"a\":1}, \n {\"a\":2}, \n {\"a\":3}]"_ba << 2
        << QList<QByteArray> { "[{\"a\":1}, \n {\"a\":2}]"_ba, "[\n {\"a\":3}]"_ba };
    QTest::newRow("some cuts followed by a space, some not")
        << "[1,2, 3,4]"_ba << 1 << QList<QByteArray> { "[1]"_ba, "[2]"_ba, "[3]"_ba, "[4]"_ba };
    // Commas and closing brackets inside strings do not end an element.
    QTest::newRow("commas and brackets in strings")
        << R"([{"a":"x,]}"},{"b":"\",["}])"_ba << 1
        << QList<QByteArray> { R"([{"a":"x,]}"}])"_ba, R"([{"b":"\",["}])"_ba };
    QTest::newRow("an escaped backslash ends no string early")
        << R"(["a\\",{"b":","}])"_ba << 1 << QList<QByteArray> { R"(["a\\"])"_ba, R"([{"b":","}])"_ba };
    // Here "\\\"" is an escaped backslash followed by an escaped quote, so the string runs on
    // through ",]" to the next quote.
    QTest::newRow("an escaped backslash before an escaped quote")
        << R"(["a\\\",]",2])"_ba << 1 << QList<QByteArray> { R"(["a\\\",]"])"_ba, "[2]"_ba };
    QTest::newRow("empty strings and a string of one escaped quote")
        << R"(["",{"e":""},"\"",3])"_ba << 2 << QList<QByteArray> { R"(["",{"e":""}])"_ba, R"(["\"",3])"_ba };
    // An empty nested array is an element of its own and lands alone in the second part.
    QTest::newRow("nested arrays and objects")
        << R"([[1,2],{"c":[3,{"d":4}]},[]])"_ba << 2
        << QList<QByteArray> { R"([[1,2],{"c":[3,{"d":4}]}])"_ba, "[[]]"_ba };
}

void TstJsonArrayParts::cutsBetweenElements()
{
    QFETCH(QByteArray, json);
    QFETCH(int, perPart);
    QFETCH(QList<QByteArray>, parts);
    // Builds a byte copy rather than a shared one, so the comparison at the end would catch a
    // write into the caller's buffer.
    const QByteArray original(json.constData(), json.size());
    const std::optional<JsonArrayParts> cut = JsonArrayParts::cut(json, perPart);
    QVERIFY(cut);
    QCOMPARE(textsOf(*cut), parts);
    // The cuts are written into the parts' own text, never into the caller's.
    QCOMPARE(json, original);
}

void TstJsonArrayParts::refusesWhatIsNotOneArray_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("nothing") << ""_ba;
    QTest::newRow("an object") << R"({"a":1})"_ba;
    QTest::newRow("a string") << R"("[1]")"_ba;
    // Text that stops inside the array, inside a string or after an escape is refused.
    QTest::newRow("unclosed") << "[1,2"_ba;
    QTest::newRow("ends in a string") << R"([1,"ab)"_ba;
    QTest::newRow("ends in an escape") << R"(["ab\)"_ba;
    // Missing elements are refused, whether the extra comma leads, trails or is doubled.
    QTest::newRow("trailing comma") << "[1,]"_ba;
    QTest::newRow("leading comma") << "[,1]"_ba;
    QTest::newRow("two commas") << "[1,,2]"_ba;
    // Anything after the closing bracket is refused, including a second array.
    QTest::newRow("text after the array") << "[1] x"_ba;
    QTest::newRow("a second array") << "[1][2]"_ba;
}

void TstJsonArrayParts::refusesWhatIsNotOneArray()
{
    QFETCH(QByteArray, json);
    // Each row is tried with one element per part and with a hundred, so refusal does not depend
    // on where a cut would fall.
    QVERIFY(!JsonArrayParts::cut(json, 1));
    QVERIFY(!JsonArrayParts::cut(json, 100));
}

// The elements of the parts, parsed one by one, are those of the whole array in its order.
void TstJsonArrayParts::partsHoldTheWholeArray()
{
    QJsonArray whole;
    for (int i = 0; i < 1000; ++i) {
        QJsonObject row;
        row.insert(u"id"_s, i);
        // The text of each row holds a comma, escaped quotes and brackets, so any cut that ignored
        // strings would break a row.
        row.insert(u"text"_s, u"row %1, \"quoted\" [x]"_s.arg(i));
        whole.append(row);
    }
    const QByteArray json = QJsonDocument(whole).toJson(QJsonDocument::Indented);
    // 1000 elements at 300 per part give 300, 300, 300 and 100, so four parts.
    std::optional<JsonArrayParts> parts = JsonArrayParts::cut(json, 300);
    QVERIFY(parts);
    QCOMPARE(parts->size(), 4);
    // The parts stay readable in a copy that outlives the original.
    const JsonArrayParts kept = *parts;
    parts.reset();
    QJsonArray joined;
    for (const QByteArray &part : textsOf(kept)) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(part, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        for (const QJsonValue &value : document.array())
            joined.append(value);
    }
    // Appending the elements of every part in order gives back the whole array.
    QCOMPARE(joined, whole);
}

QTEST_GUILESS_MAIN(TstJsonArrayParts)
#include "tst_json_array_parts.moc"
