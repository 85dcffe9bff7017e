#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// Cuts the text of a JSON array into the texts of arrays of at most `perPart` elements each, in
// order, cutting only between two elements of the outer array; no parts for an empty array. So a
// large answer can be parsed part by part, on several threads. Strings and nesting are followed
// to find the cuts; each element is checked only when its part is parsed. None when the text is
// not one array (with nothing but white space around it) or ends inside it.
std::optional<QList<QByteArray>> jsonArrayParts(const QByteArray &json, qsizetype perPart);
