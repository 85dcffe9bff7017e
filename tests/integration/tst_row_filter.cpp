#include "rest/row_filter.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Realtime subscription filters ("col=op.value") as evaluated on a changed row, and the SQL form
// the REST filters take (values always as parameters).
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
        QTest::newRow("gt number, not text order") << u"estimated_minutes=gt.4"_s << true;
        QTest::newRow("lt number") << u"estimated_minutes=lt.100"_s << true;
        QTest::newRow("lte equal") << u"estimated_minutes=lte.30"_s << true;
        QTest::newRow("gte above") << u"estimated_minutes=gte.31"_s << false;
        QTest::newRow("eq bool") << u"important=eq.true"_s << true;
        QTest::newRow("in list") << u"status=in.(today,done)"_s << true;
        QTest::newRow("in quoted list") << u"status=in.(\"a,b\",backlog)"_s << false;
        QTest::newRow("null never equals") << u"note=eq.null"_s << false;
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
        QList<PgValue> params { QByteArray("earlier") };
        const auto filter = RowFilter::parse(u"title"_s, u"eq.x'); drop table tasks; --"_s);
        QVERIFY(filter.has_value());
        QCOMPARE(filter->toSql(params, "_t"), "_t.\"title\" = $2"_ba);
        QCOMPARE(params.value(1), PgValue("x'); drop table tasks; --"_ba));

        const auto in = RowFilter::parse(u"id"_s, u"in.(a,\"b\\\"c\")"_s);
        QCOMPARE(in->toSql(params), "\"id\" = any($3)"_ba);
        const QByteArray expected = "{\"a\",\"b\\\"c\"}";
        QCOMPARE(params.value(2), PgValue(expected));

        const auto isNull = RowFilter::parse(u"note"_s, u"not.is.NULL"_s);
        QCOMPARE(isNull->toSql(params), "not (\"note\" is null)"_ba);
        QVERIFY(!RowFilter::parse(u"note"_s, u"is.null; drop table tasks"_s).has_value());
    }
};

QTEST_GUILESS_MAIN(TestRowFilter)
#include "tst_row_filter.moc"
