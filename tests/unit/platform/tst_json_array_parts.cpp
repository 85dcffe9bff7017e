#include "platform/supabase/json_array_parts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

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

    QTest::newRow("empty") << "[]"_ba << 2 << QList<QByteArray> {};
    QTest::newRow("empty, spaced") << " \n[ \t]\r\n"_ba << 2 << QList<QByteArray> {};
    QTest::newRow("one part") << "[1,2]"_ba << 2 << QList<QByteArray> { "[1,2]"_ba };
    QTest::newRow("a short last part") << "[1,2,3]"_ba << 2 << QList<QByteArray> { "[1,2]"_ba, "[3]"_ba };
    QTest::newRow("one by one") << "[1, 2]"_ba << 1 << QList<QByteArray> { "[1]"_ba, "[ 2]"_ba };
    QTest::newRow("commas and brackets in strings")
        << R"([{"a":"x,]}"},{"b":"\",["}])"_ba << 1
        << QList<QByteArray> { R"([{"a":"x,]}"}])"_ba, R"([{"b":"\",["}])"_ba };
    QTest::newRow("an escaped backslash ends no string early")
        << R"(["a\\",{"b":","}])"_ba << 1 << QList<QByteArray> { R"(["a\\"])"_ba, R"([{"b":","}])"_ba };
    QTest::newRow("an escaped backslash before an escaped quote")
        << R"(["a\\\",]",2])"_ba << 1 << QList<QByteArray> { R"(["a\\\",]"])"_ba, "[2]"_ba };
    QTest::newRow("empty strings and a string of one escaped quote")
        << R"(["",{"e":""},"\"",3])"_ba << 2 << QList<QByteArray> { R"(["",{"e":""}])"_ba, R"(["\"",3])"_ba };
    QTest::newRow("nested arrays and objects")
        << R"([[1,2],{"c":[3,{"d":4}]},[]])"_ba << 2
        << QList<QByteArray> { R"([[1,2],{"c":[3,{"d":4}]}])"_ba, "[[]]"_ba };
}

void TstJsonArrayParts::cutsBetweenElements()
{
    QFETCH(QByteArray, json);
    QFETCH(int, perPart);
    QFETCH(QList<QByteArray>, parts);
    const std::optional<QList<QByteArray>> cut = jsonArrayParts(json, perPart);
    QVERIFY(cut);
    QCOMPARE(*cut, parts);
}

void TstJsonArrayParts::refusesWhatIsNotOneArray_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("nothing") << ""_ba;
    QTest::newRow("an object") << R"({"a":1})"_ba;
    QTest::newRow("a string") << R"("[1]")"_ba;
    QTest::newRow("unclosed") << "[1,2"_ba;
    QTest::newRow("ends in a string") << R"([1,"ab)"_ba;
    QTest::newRow("ends in an escape") << R"(["ab\)"_ba;
    QTest::newRow("trailing comma") << "[1,]"_ba;
    QTest::newRow("leading comma") << "[,1]"_ba;
    QTest::newRow("two commas") << "[1,,2]"_ba;
    QTest::newRow("text after the array") << "[1] x"_ba;
    QTest::newRow("a second array") << "[1][2]"_ba;
}

void TstJsonArrayParts::refusesWhatIsNotOneArray()
{
    QFETCH(QByteArray, json);
    QVERIFY(!jsonArrayParts(json, 1));
    QVERIFY(!jsonArrayParts(json, 100));
}

// The elements of the parts, parsed one by one, are those of the whole array in its order.
void TstJsonArrayParts::partsHoldTheWholeArray()
{
    QJsonArray whole;
    for (int i = 0; i < 1000; ++i) {
        QJsonObject row;
        row.insert(u"id"_s, i);
        row.insert(u"text"_s, u"row %1, \"quoted\" [x]"_s.arg(i));
        whole.append(row);
    }
    const QByteArray json = QJsonDocument(whole).toJson(QJsonDocument::Indented);
    const std::optional<QList<QByteArray>> parts = jsonArrayParts(json, 300);
    QVERIFY(parts);
    QCOMPARE(parts->size(), 4);
    QJsonArray joined;
    for (const QByteArray &part : *parts) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(part, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        for (const QJsonValue &value : document.array())
            joined.append(value);
    }
    QCOMPARE(joined, whole);
}

QTEST_GUILESS_MAIN(TstJsonArrayParts)
#include "tst_json_array_parts.moc"
