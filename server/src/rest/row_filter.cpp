/*
 * Parses PostgREST-style filters such as "gte.5" or "not.in.(a,b)" into RowFilter values. It turns
 * them into SQL conditions with numbered parameters and also tests them directly against JSON
 * records. TreeParser reads "or=(...)"/"and=(...)" logic trees recursively and builds each leaf
 * through RowFilter::parse, so both paths accept the same operators and values. toSql appends
 * values to a shared parameter list and takes each placeholder number from the list's size, so
 * callers must pass the list already holding every earlier parameter. parseSubscription admits
 * only the operators that matches evaluates.
 */
#include "rest/row_filter.h"

#include "rest/table_catalog.h"

using namespace Qt::StringLiterals;

namespace {

// Any operator outside this list makes parse fail.
const QStringList kOps { u"eq"_s, u"neq"_s, u"gt"_s, u"gte"_s, u"lt"_s, u"lte"_s, u"like"_s, u"ilike"_s,
    u"is"_s, u"in"_s };

// Anything not matched earlier maps to "ilike"; toSql calls this only for the comparison
// operators, like and ilike, never for is or in.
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

// Every element is double-quoted, with backslashes and quotes escaped. For example, a and b"c give
// {"a","b\"c"}. The whole list is bound as one parameter for "= any".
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

// Splits on commas outside double quotes, dropping the quotes; a backslash inside quotes keeps the
// next character. For example, 1,"x,y",2 gives 1, x,y and 2, and empty input gives one empty item.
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

// Numbers compare numerically when the text parses, so 10 is above "9"; otherwise the texts
// compare as strings, where "10" sorts below "9".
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

// The value keeps any later dots. For example, "not.eq.1.5" gives negated, eq and "1.5", and input
// with no dot or an empty operator fails.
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
    // Restricting is to four keywords is what lets toSql write the value into SQL text directly.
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

// The column is split from the expression at the first '='. For example, "id=in.(1,2)" is
// accepted, while negation, like, ilike and is are refused because matches does not evaluate them.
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

// Each value is appended before its placeholder is written, so $n equals params.size(). The
// qualifier, when given, prefixes the quoted column, as in _t."id".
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
        // '*' becomes '%', and the column is cast to text. For example, like.*ann* binds "%ann%".
        params.append(QString(value).replace(u'*', u'%').toUtf8());
        condition = target + "::text " + sqlOperator(op) + " $" + QByteArray::number(params.size());
    } else {
        params.append(value.toUtf8());
        condition = target + ' ' + sqlOperator(op) + " $" + QByteArray::number(params.size());
    }
    return negated ? "not (" + condition + ")" : condition;
}

// Missing and null fields fail every operator, and in also rejects null. Negation flips the result
// afterwards, so not.eq matches a missing field. Operators not handled here leave the result
// false.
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
        // Equal either as text or, for a number, numerically, so 2.50 equals "2.5".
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

namespace {

// Deeper trees are refused rather than followed: the parser recurses once per level.
constexpr int kMaxTreeDepth = 16;

// A cursor over the tree text, held by reference, so the text must outlive the parser. It records
// the position and character of the first failure.
class TreeParser
{
public:
    explicit TreeParser(const QString &text)
        : m_text(text)
    { }

    bool atEnd() const { return m_pos >= m_text.size(); }
    FilterTree::ParseError error() const { return m_error; }

    std::optional<FilterTree> fail() { return failAt(m_pos); }
    std::optional<FilterTree> failAt(qsizetype position)
    {
        m_error.position = position;
        m_error.unexpected = position < m_text.size() ? QString(m_text[position]) : QString();
        return std::nullopt;
    }

    // "(item,item,…)" with the cursor on the opening parenthesis.
    std::optional<FilterTree> group(bool isAnd, bool negated, int depth)
    {
        // The depth limit is checked before the parenthesis is taken. An empty group "()" fails
        // because item needs a column.
        if (depth > kMaxTreeDepth || !take(u'('))
            return fail();
        FilterTree tree;
        tree.isAnd = isAnd;
        tree.negated = negated;
        do {
            auto child = item(depth);
            if (!child)
                return std::nullopt;
            tree.children.push_back(std::move(*child));
        } while (take(u','));
        if (!take(u')'))
            return fail();
        return tree;
    }

private:
    bool take(QChar c)
    {
        if (atEnd() || m_text[m_pos] != c)
            return false;
        ++m_pos;
        return true;
    }

    bool startsHere(QLatin1StringView prefix) const
    {
        return QStringView(m_text).mid(m_pos).startsWith(prefix);
    }

    QString readUntil(QStringView stops)
    {
        const qsizetype start = m_pos;
        while (!atEnd() && !stops.contains(m_text[m_pos]))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    // Nested groups are recognised by prefix; anything else is a leaf, read as column, optional
    // "not.", operator and value.
    std::optional<FilterTree> item(int depth)
    {
        static const QLatin1StringView nested[] { "not.or("_L1, "not.and("_L1, "or("_L1, "and("_L1 };
        for (QLatin1StringView prefix : nested) {
            if (startsHere(prefix)) {
                // The cursor is left on the parenthesis so group's take succeeds.
                m_pos += prefix.size() - 1; // onto the parenthesis
                return group(prefix.contains("and"_L1), prefix.startsWith("not."_L1), depth + 1);
            }
        }
        // "not.column.op.value" is read as "column.not.op.value".
        bool negated = false;
        if (startsHere("not."_L1)) {
            negated = true;
            m_pos += 4;
        }
        const QString column = readUntil(u".,()");
        if (column.isEmpty() || !take(u'.'))
            return fail();
        // An operator or value that RowFilter refuses is reported at the operator, not at the end
        // of the leaf.
        const qsizetype operatorAt = m_pos;
        QString expression;
        if (startsHere("not."_L1)) {
            expression = u"not."_s;
            m_pos += 4;
        }
        const QString op = readUntil(u".,()");
        if (op.isEmpty() || !take(u'.'))
            return fail();
        expression += op + u'.';
        // An in list is kept with its parentheses, which RowFilter::parse requires. A quoted value
        // may hold commas and parentheses. An unquoted value ends at the next ',' or ')'.
        if (op == "in"_L1) {
            const auto list = parenthesised();
            if (!list)
                return fail();
            expression += *list;
        } else if (!atEnd() && m_text[m_pos] == u'"') {
            const auto value = quoted();
            if (!value)
                return fail();
            expression += *value;
        } else {
            expression += readUntil(u",)");
        }
        auto filter = RowFilter::parse(column, expression);
        if (!filter)
            return failAt(operatorAt);
        // The two negations cancel. "not.age.not.gt.5" gives plain age > $n, while "not.age.gt.5"
        // gives not (age > $n).
        filter->negated = filter->negated != negated;
        FilterTree leaf;
        leaf.filter = std::move(filter);
        return leaf;
    }

    // A "(…)" list as written, quotes and all; RowFilter splits it.
    std::optional<QString> parenthesised()
    {
        const qsizetype start = m_pos;
        if (!take(u'('))
            return std::nullopt;
        bool inQuotes = false;
        while (!atEnd()) {
            const QChar c = m_text[m_pos++];
            // A backslash inside quotes skips the next character, so an escaped quote does not end
            // the quoted part.
            if (inQuotes && c == u'\\')
                ++m_pos;
            else if (c == u'"')
                inQuotes = !inQuotes;
            else if (c == u')' && !inQuotes)
                return m_text.mid(start, m_pos - start);
        }
        return std::nullopt;
    }

    // A "…" value with backslash escapes, returned without them.
    std::optional<QString> quoted()
    {
        take(u'"');
        QString value;
        while (!atEnd()) {
            const QChar c = m_text[m_pos++];
            if (c == u'"')
                return value;
            if (c == u'\\' && !atEnd())
                value += m_text[m_pos++];
            else
                value += c;
        }
        return std::nullopt;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    FilterTree::ParseError m_error;
};

} // namespace

bool FilterTree::isTreeKey(const QString &key)
{
    return key == "or"_L1 || key == "and"_L1 || key == "not.or"_L1 || key == "not.and"_L1;
}

// The key sets the root's and/or and negation. For example, "not.and" with "(a.eq.1,b.eq.2)" gives
// not (a = $1 and b = $2). Text after the closing parenthesis fails, and error is written only on
// failure.
std::optional<FilterTree> FilterTree::parse(const QString &key, const QString &text, ParseError *error)
{
    if (!isTreeKey(key))
        return std::nullopt;
    TreeParser parser(text);
    auto tree = parser.group(key.endsWith("and"_L1), key.startsWith("not."_L1), 0);
    if (tree && !parser.atEnd())
        tree = parser.fail();
    if (!tree && error)
        *error = parser.error();
    return tree;
}

// Leaf columns in tree order, with repeats kept, so buildWhere checks every one.
QStringList FilterTree::columns() const
{
    if (filter)
        return { filter->column };
    QStringList out;
    for (const FilterTree &child : children)
        out += child.columns();
    return out;
}

// Children are emitted in order, so placeholders are numbered left to right. Every group is
// parenthesised, and negation puts "not " before it.
QByteArray FilterTree::toSql(QList<PgValue> &params, const QByteArray &qualifier) const
{
    if (filter)
        return filter->toSql(params, qualifier);
    QByteArrayList parts;
    for (const FilterTree &child : children)
        parts.append(child.toSql(params, qualifier));
    const QByteArray sql = '(' + parts.join(isAnd ? " and " : " or ") + ')';
    return negated ? "not " + sql : sql;
}
