#include "platform/supabase/json_array_parts.h"

#include <cstring>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the string whose text begins at `from` ends: the index of its closing quote, or `size`
// when it is not closed. Most of an answer is string text, so quotes are searched for in bulk; a
// quote is escaped exactly when an odd number of backslashes comes right before it.
qsizetype stringEnd(const char *data, qsizetype from, qsizetype size)
{
    for (qsizetype at = from; at < size;) {
        const auto *quote = static_cast<const char *>(std::memchr(data + at, '"', size_t(size - at)));
        if (!quote)
            break;
        const qsizetype end = quote - data;
        qsizetype backslashes = 0;
        while (end - backslashes > from && data[end - backslashes - 1] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return end;
        at = end + 1;
    }
    return size;
}

} // namespace

std::optional<JsonArrayParts> JsonArrayParts::cut(QByteArray json, qsizetype perPart)
{
    JsonArrayParts result;
    // Cuts are written into the text: it must be this object's own.
    char *data = json.data();
    const qsizetype size = json.size();
    qsizetype at = 0;
    while (at < size && isSpace(data[at]))
        ++at;
    if (at == size || data[at] != '[')
        return std::nullopt;
    // Where the current part's text starts: at its '[' when it is a view of the text, else at its
    // first element.
    qsizetype partStart = at++;
    bool partInPlace = true;
    const auto endPart = [&](qsizetype end) {
        if (partInPlace) {
            data[end] = ']';
            result.m_parts.append(QByteArrayView(data + partStart, end - partStart + 1));
        } else {
            QByteArray copy;
            copy.reserve(end - partStart + 2);
            copy.append('[').append(data + partStart, end - partStart).append(']');
            result.m_copies.append(copy);
            result.m_parts.append(QByteArrayView(result.m_copies.constLast()));
        }
    };
    qsizetype elements = 0;
    bool inElement = false;
    int depth = 0;
    for (; at < size; ++at) {
        const char c = data[at];
        if (c == '"') {
            at = stringEnd(data, at + 1, size);
            if (at == size)
                return std::nullopt;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        } else if (c == ']') {
            break;
        } else if (c == ',' && depth == 0) {
            if (!inElement)
                return std::nullopt;
            inElement = false;
            if (++elements % perPart == 0) {
                endPart(at);
                partInPlace = at + 1 < size && isSpace(data[at + 1]);
                if (partInPlace)
                    data[++at] = '[';
                partStart = partInPlace ? at : at + 1;
            }
            continue;
        }
        if (!isSpace(c))
            inElement = true;
    }
    if (at >= size)
        return std::nullopt;
    // A comma must be followed by an element, and only white space may follow the array.
    if (!inElement && elements > 0)
        return std::nullopt;
    for (qsizetype rest = at + 1; rest < size; ++rest) {
        if (!isSpace(data[rest]))
            return std::nullopt;
    }
    if (inElement)
        endPart(at);
    result.m_text = std::move(json);
    return result;
}
