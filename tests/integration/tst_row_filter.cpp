/*
 * Tests RowFilter and FilterTree in their two roles. parseSubscription reads a realtime filter of
 * the form column=operator.value and matches it against a changed row held as JSON; a malformed
 * filter or one with an operator it does not offer gives no value. RowFilter::parse and
 * FilterTree::parse turn REST filters and or/and trees into SQL text and append each value to a
 * caller-owned parameter list, so the statement holds only $n placeholders numbered after any
 * values already in the list. When a tree is refused, ParseError::position gives the character
 * index where parsing stopped.
 */
#include "rest/row_filter.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Realtime subscription filters ("col=op.value") as evaluated on a changed row, and the SQL form
// the REST filters and their or/and trees take (values always as parameters).
class TestRowFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void subscriptionFilterOnARow_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("matches");
        QTest::newRow("eq text") << u"user_id=eq.u1"_s << true;
        QTest::newRow("eq other") << u"user_id=eq.u2"_s << false;
        QTest::newRow("neq") << u"user_id=neq.u2"_s << true;
        QTest::newRow("eq number") << u"estimated_minutes=eq.30"_s << true;
        // 30 is compared as a number. As text, "30" sorts below "4" and the row would fail.
        QTest::newRow("gt number, not text order") << u"estimated_minutes=gt.4"_s << true;
        QTest::newRow("lt number") << u"estimated_minutes=lt.100"_s << true;
        QTest::newRow("lte equal") << u"estimated_minutes=lte.30"_s << true;
        QTest::newRow("gte above") << u"estimated_minutes=gte.31"_s << false;
        QTest::newRow("eq bool") << u"important=eq.true"_s << true;
        QTest::newRow("in list") << u"status=in.(today,done)"_s << true;
        // The quoted item "a,b" stays one value, so the list holds "a,b" and backlog, and today is
        // in neither.
        QTest::newRow("in quoted list") << u"status=in.(\"a,b\",backlog)"_s << false;
        // note is JSON null, and eq.null still fails: a null column equals nothing.
        QTest::newRow("null never equals") << u"note=eq.null"_s << false;
        // A column absent from the row never matches.
        QTest::newRow("missing column") << u"colour=eq.red"_s << false;
    }
    void subscriptionFilterOnARow()
    {
        QFETCH(QString, filter);
        QFETCH(bool, matches);
        const QJsonObject row { { u"user_id"_s, u"u1"_s }, { u"estimated_minutes"_s, 30 },
            { u"important"_s, true }, { u"status"_s, u"today"_s }, { u"note"_s, QJsonValue::Null } };
        const auto parsed = RowFilter::parseSubscription(filter);
        QVERIFY(parsed.has_value());
        QCOMPARE(parsed->matches(row), matches);
    }

    void malformedSubscriptionFilters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("no operator") << u"user_id=u1"_s;
        QTest::newRow("unknown operator") << u"user_id=near.u1"_s;
        QTest::newRow("no column") << u"=eq.1"_s;
        QTest::newRow("no equals sign") << u"user_id"_s;
        QTest::newRow("like is not offered") << u"title=like.a*"_s;
        // Negation and like are accepted by the REST parsers below but refused in subscriptions.
        QTest::newRow("negation is not offered") << u"user_id=not.eq.1"_s;
        QTest::newRow("in without parentheses") << u"status=in.today,done"_s;
    }
    void malformedSubscriptionFilters()
    {
        QFETCH(QString, filter);
        QVERIFY(!RowFilter::parseSubscription(filter).has_value());
    }

    void sqlKeepsValuesOutOfTheStatement()
    {
        // One value is already bound, so the filter's value becomes $2 and lands at index 1.
        QList<PgValue> params { QByteArray("earlier") };
        const auto filter = RowFilter::parse(u"title"_s, u"eq.x'); drop table tasks; --"_s);
        QVERIFY(filter.has_value());
        // The "_t" argument qualifies the column with that alias.
        QCOMPARE(filter->toSql(params, "_t"), "_t.\"title\" = $2"_ba);
        QCOMPARE(params.value(1), PgValue("x'); drop table tasks; --"_ba));

        // The in-list items become elements of one array literal bound as a single parameter, $3
        // here since two values precede it. The item b"c keeps its quote, escaped with a backslash
        // inside the literal.
        const auto in = RowFilter::parse(u"id"_s, u"in.(a,\"b\\\"c\")"_s);
        QCOMPARE(in->toSql(params), "\"id\" = any($3)"_ba);
        const QByteArray expected = "{\"a\",\"b\\\"c\"}";
        QCOMPARE(params.value(2), PgValue(expected));

        // is accepts only its keywords, in any case, and binds no parameter. Any text after the
        // keyword makes the filter invalid.
        const auto isNull = RowFilter::parse(u"note"_s, u"not.is.NULL"_s);
        QCOMPARE(isNull->toSql(params), "not (\"note\" is null)"_ba);
        QVERIFY(!RowFilter::parse(u"note"_s, u"is.null; drop table tasks"_s).has_value());
    }

    void logicTreeSql_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<QByteArrayList>("params");
        QTest::newRow("or of two values")
            << u"or"_s << u"(priority_level.eq.2,priority_level.eq.5)"_s
            << "(\"priority_level\" = $2 or \"priority_level\" = $3)"_ba << QByteArrayList { "2", "5" };
        // Negation may come before the column (not.c.eq.3) or before the operator (d.not.eq.4);
        // both wrap the condition in not (...).
        QTest::newRow("and with a nested or and negations")
            << u"and"_s << u"(a.gte.1,or(b.is.null,not.c.eq.3,d.not.eq.4))"_s
            << "(\"a\" >= $2 and (\"b\" is null or not (\"c\" = $3) or not (\"d\" = $4)))"_ba
            << QByteArrayList { "1", "3", "4" };
        QTest::newRow("negated tree with a negated nested and")
            << u"not.or"_s << u"(a.eq.1,not.and(b.lt.2,c.in.(x,\"y,z\")))"_s
            << "not (\"a\" = $2 or not (\"b\" < $3 and \"c\" = any($4)))"_ba
            << QByteArrayList { "1", "2", "{\"x\",\"y,z\"}" };
        // like's "*" wildcards become "%", and the column is cast to text.
        QTest::newRow("negated and") << u"not.and"_s << u"(a.like.*x*)"_s << "not (\"a\"::text like $2)"_ba
                                     << QByteArrayList { "%x%" };
        QTest::newRow("quoted values keep commas, parentheses and quotes")
            << u"or"_s << u"(title.eq.\"a,b)\",title.eq.\"say \\\"hi\\\"\")"_s
            << "(\"title\" = $2 or \"title\" = $3)"_ba << QByteArrayList { "a,b)", "say \"hi\"" };
        QTest::newRow("statement text is only ever a value")
            << u"or"_s << u"(title.eq.x'; drop table tasks; --,id.eq.1)"_s
            << "(\"title\" = $2 or \"id\" = $3)"_ba << QByteArrayList { "x'; drop table tasks; --", "1" };
    }
    void logicTreeSql()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QByteArray, sql);
        QFETCH(QByteArrayList, params);
        FilterTree::ParseError error;
        const auto tree = FilterTree::parse(key, text, &error);
        QVERIFY2(tree.has_value(), qPrintable(u"refused at %1"_s.arg(error.position)));
        // Starts with one bound value, so the expected placeholders begin at $2.
        QList<PgValue> bound { QByteArray("earlier") };
        QCOMPARE(tree->toSql(bound, {}), sql);
        QByteArrayList values;
        for (qsizetype i = 1; i < bound.size(); ++i)
            values.append(bound[i].value_or("NULL"));
        QCOMPARE(values, params);
    }

    void treeColumnsAreAllChecked()
    {
        const auto tree = FilterTree::parse(u"or"_s, u"(a.eq.1,and(b.eq.2,not.or(c.eq.3)))"_s);
        QVERIFY(tree.has_value());
        // Columns come back in order of appearance, including those inside nested and negated
        // trees, so every one can be checked against the table.
        QCOMPARE(tree->columns(), (QStringList { u"a"_s, u"b"_s, u"c"_s }));
    }

    // The outer list opens at index 0, and each "or(" adds three characters, so the nth nested
    // tree's parenthesis sits at 3n. The deep row is therefore refused at 51, the 17th.
    void malformedLogicTrees_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        // Positions are character indexes into text. In "(a.eq.1,)" index 8 is the ")" where a
        // filter was expected, and in "(a.eq.1,b.near.2)" index 10 is the start of "near".
        QTest::newRow("not a list") << u"or"_s << u"a.eq.1"_s << 0;
        QTest::newRow("trailing comma") << u"or"_s << u"(a.eq.1,)"_s << 8;
        // When the text ends early, the position equals its length: 7 for "(a.eq.1", and 11 for
        // "(a.in.(1,2)", whose ")" closes only the in-list.
        QTest::newRow("unclosed") << u"or"_s << u"(a.eq.1"_s << 7;
        QTest::newRow("empty") << u"or"_s << u"()"_s << 1;
        QTest::newRow("text after the list") << u"and"_s << u"(a.eq.1)x"_s << 8;
        QTest::newRow("unknown operator") << u"or"_s << u"(a.eq.1,b.near.2)"_s << 10;
        QTest::newRow("no operator") << u"or"_s << u"(a)"_s << 2;
        // For is with an unknown keyword, the position points at the operator (index 3), not at
        // the value.
        QTest::newRow("is of anything but its keywords") << u"or"_s << u"(a.is.maybe)"_s << 3;
        QTest::newRow("unclosed nested tree") << u"or"_s << u"(a.eq.1,and(b.eq.2)"_s << 19;
        QTest::newRow("unclosed in list") << u"or"_s << u"(a.in.(1,2)"_s << 11;
        QTest::newRow("unclosed quote") << u"or"_s << u"(a.eq.\"x)"_s << 9;
        // Refused at the parenthesis of the 17th nested tree.
        QTest::newRow("too deep") << u"or"_s
                                  << u"("_s + u"or("_s.repeated(20) + u"a.eq.1"_s + u")"_s.repeated(21) << 51;
        // An unknown tree key is refused at position 0, before the text is read.
        QTest::newRow("not a tree key") << u"xor"_s << u"(a.eq.1)"_s << 0;
    }
    void malformedLogicTrees()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, position);
        FilterTree::ParseError error;
        QVERIFY(!FilterTree::parse(key, text, &error).has_value());
        QCOMPARE(error.position, qsizetype(position));
    }
};

QTEST_GUILESS_MAIN(TestRowFilter)
#include "tst_row_filter.moc"
