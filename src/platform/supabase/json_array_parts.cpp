#include "platform/supabase/json_array_parts.h"

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

QByteArray arrayOf(const QByteArray &json, qsizetype from, qsizetype to)
{
    QByteArray part;
    part.reserve(to - from + 2);
    part.append('[').append(json.constData() + from, to - from).append(']');
    return part;
}

} // namespace

std::optional<QList<QByteArray>> jsonArrayParts(const QByteArray &json, qsizetype perPart)
{
    const qsizetype size = json.size();
    qsizetype at = 0;
    while (at < size && isSpace(json.at(at)))
        ++at;
    if (at == size || json.at(at) != '[')
        return std::nullopt;
    QList<QByteArray> parts;
    qsizetype partStart = ++at;
    qsizetype elements = 0;
    bool inElement = false;
    int depth = 0;
    bool inString = false;
    for (; at < size; ++at) {
        const char c = json.at(at);
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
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
                parts.append(arrayOf(json, partStart, at));
                partStart = at + 1;
            }
            continue;
        }
        if (!isSpace(c))
            inElement = true;
    }
    if (at >= size || inString)
        return std::nullopt;
    // A comma must be followed by an element, and only white space may follow the array.
    if (!inElement && elements > 0)
        return std::nullopt;
    for (qsizetype rest = at + 1; rest < size; ++rest) {
        if (!isSpace(json.at(rest)))
            return std::nullopt;
    }
    if (inElement)
        parts.append(arrayOf(json, partStart, at));
    return parts;
}
