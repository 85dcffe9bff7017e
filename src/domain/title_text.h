#pragma once

#include <QString>

// The longest title a task or step may have, in UTF-16 code units (what a text field counts). A few
// long sentences fit, which is more than a title needs; a pasted page does not, so it stays out of
// the lists and the synced rows. The screens elide what does not fit their rows.
inline constexpr int maxTitleLength = 500;

// A task's or step's title is one line: every line break in it (CR LF, LF, CR, and Unicode's next
// line, line and paragraph separators) becomes one space, so a pasted paragraph reads as it was
// written. Nothing else changes; trimming is the caller's.
QString oneLineTitle(const QString &text);

// `text` cut to maxTitleLength. A character that does not fit goes whole: a surrogate pair split at
// the limit, by this cut or by a text field's own, loses its first half too.
QString cappedTitle(const QString &text);

// `text` to quote inside a sentence: whole when it has at most `length` characters, else cut to fit
// with "…" at the end. A surrogate pair at the cut goes whole, as above.
QString quotableTitle(const QString &text, qsizetype length);
