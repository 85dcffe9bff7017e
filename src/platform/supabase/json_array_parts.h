#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

// The text of a JSON array cut into the texts of arrays of at most `perPart` elements each, in
// order, cutting only between two elements of the outer array; no parts for an empty array. So a
// large answer can be parsed part by part, on several threads. Strings and nesting are followed
// to find the cuts; each element is checked only when its part is parsed.
//
// Where white space follows the comma of a cut (as between the rows of an aggregate), the cut is
// written into the text itself and the parts are views of it: a large answer is not copied.
// Copies share the text; the views stay valid while any copy lives.
class JsonArrayParts
{
public:
    // None when the text is not one array (with nothing but white space around it) or ends inside it.
    static std::optional<JsonArrayParts> cut(QByteArray json, qsizetype perPart);

    qsizetype size() const { return m_parts.size(); }
    bool isEmpty() const { return m_parts.isEmpty(); }
    QByteArrayView at(qsizetype index) const { return m_parts.at(index); }

private:
    QByteArray m_text;
    // Parts that could not be cut in place (no white space after their comma).
    QList<QByteArray> m_copies;
    QList<QByteArrayView> m_parts;
};
