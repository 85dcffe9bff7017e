#include "rest/row_filter.h"

#include "rest/table_catalog.h"

using namespace Qt::StringLiterals;

namespace {

const QStringList kOps { u"eq"_s, u"neq"_s, u"gt"_s, u"gte"_s, u"lt"_s, u"lte"_s, u"like"_s, u"ilike"_s,
    u"is"_s, u"in"_s };

QByteArray sqlOperator(const QString &op)
{
    if (op == "eq"_L1)
        return "=";
    if (op == "neq"_L1)
        return "<>";
    if (op == "gt"_L1)
        return ">";
    if (op == "gte"_L1)
        return ">=";
    if (op == "lt"_L1)
        return "<";
    if (op == "lte"_L1)
        return "<=";
    if (op == "like"_L1)
        return "like";
    return "ilike";
}

QByteArray arrayLiteral(const QStringList &items)
{
    QByteArray out = "{";
    for (qsizetype i = 0; i < items.size(); ++i) {
        QByteArray item = items[i].toUtf8();
        item.replace('\\', "\\\\").replace('"', "\\\"");
        if (i > 0)
            out += ',';
        out += '"' + item + '"';
    }
    return out + '}';
}

QStringList splitList(const QString &inner)
{
    QStringList items;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'\\' && quoted && i + 1 < inner.size()) {
            current += inner[++i];
        } else if (c == u',' && !quoted) {
            items.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    items.append(current);
    return items;
}

int compareJson(const QJsonValue &v, const QString &text)
{
    if (v.isDouble()) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok)
            return v.toDouble() < d ? -1 : (v.toDouble() > d ? 1 : 0);
    }
    return QString::compare(v.toVariant().toString(), text);
}

QString jsonText(const QJsonValue &v)
{
    if (v.isBool())
        return v.toBool() ? u"true"_s : u"false"_s;
    return v.toVariant().toString();
}

} // namespace

std::optional<RowFilter> RowFilter::parse(const QString &column, const QString &expression)
{
    RowFilter f;
    f.column = column;
    QString rest = expression;
    if (rest.startsWith("not."_L1)) {
        f.negated = true;
        rest = rest.mid(4);
    }
    const qsizetype dot = rest.indexOf(u'.');
    if (dot <= 0)
        return std::nullopt;
    f.op = rest.left(dot);
    f.value = rest.mid(dot + 1);
    if (!kOps.contains(f.op))
        return std::nullopt;
    if (f.op == "is"_L1) {
        f.value = f.value.toLower();
        if (f.value != "null"_L1 && f.value != "true"_L1 && f.value != "false"_L1 && f.value != "unknown"_L1)
            return std::nullopt;
    }
    if (f.op == "in"_L1) {
        if (!f.value.startsWith(u'(') || !f.value.endsWith(u')'))
            return std::nullopt;
        f.list = splitList(f.value.mid(1, f.value.size() - 2));
    }
    return f;
}

std::optional<RowFilter> RowFilter::parseSubscription(const QString &filter)
{
    const qsizetype eq = filter.indexOf(u'=');
    if (eq <= 0)
        return std::nullopt;
    auto f = parse(filter.left(eq).trimmed(), filter.mid(eq + 1).trimmed());
    if (!f || f->negated || f->op == "like"_L1 || f->op == "ilike"_L1 || f->op == "is"_L1)
        return std::nullopt;
    return f;
}

QByteArray RowFilter::toSql(QList<PgValue> &params, const QByteArray &qualifier) const
{
    const QByteArray target
        = qualifier.isEmpty() ? quoteIdent(this->column) : qualifier + '.' + quoteIdent(this->column);
    QByteArray condition;
    if (op == "is"_L1) {
        condition = target + " is " + value.toUtf8(); // one of four checked keywords
    } else if (op == "in"_L1) {
        params.append(arrayLiteral(list));
        condition = target + " = any($" + QByteArray::number(params.size()) + ")";
    } else if (op == "like"_L1 || op == "ilike"_L1) {
        params.append(QString(value).replace(u'*', u'%').toUtf8());
        condition = target + "::text " + sqlOperator(op) + " $" + QByteArray::number(params.size());
    } else {
        params.append(value.toUtf8());
        condition = target + ' ' + sqlOperator(op) + " $" + QByteArray::number(params.size());
    }
    return negated ? "not (" + condition + ")" : condition;
}

bool RowFilter::matches(const QJsonObject &record) const
{
    const QJsonValue v = record.value(column);
    bool result = false;
    if (op == "in"_L1) {
        result = !v.isNull() && list.contains(jsonText(v));
    } else if (v.isNull() || v.isUndefined()) {
        result = false;
    } else {
        const int c = compareJson(v, value);
        if (op == "eq"_L1)
            result = jsonText(v) == value || (v.isDouble() && c == 0);
        else if (op == "neq"_L1)
            result = !(jsonText(v) == value || (v.isDouble() && c == 0));
        else if (op == "gt"_L1)
            result = c > 0;
        else if (op == "gte"_L1)
            result = c >= 0;
        else if (op == "lt"_L1)
            result = c < 0;
        else if (op == "lte"_L1)
            result = c <= 0;
    }
    return negated ? !result : result;
}
