#pragma once

#include <QString>

// A task's or step's title is one line: every line break in it (CR LF, LF, CR, and Unicode's next
// line, line and paragraph separators) becomes one space, so a pasted paragraph reads as it was
// written. Nothing else changes; trimming is the caller's.
QString oneLineTitle(const QString &text);
