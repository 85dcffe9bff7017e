/*
 * Turns Qt portable chord strings into the platform's native spelling through QKeySequence, and
 * sorts raw key presses into the list screens' reorder chord and type-to-start-a-task presses.
 */
#include "key_chords.h"

#include <QKeySequence>
#include <algorithm>

QString KeyChords::nativeText(const QString &portable)
{
    return QKeySequence(portable, QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

QString KeyChords::withChord(const QString &label, const QString &portable)
{
    if (portable.isEmpty())
        return label;
    // For "Settings" and "Ctrl+," the result is "Settings (" + the native text + ")", e.g.
    // "Settings (Ctrl+,)".
    return label + QStringLiteral(" (") + nativeText(portable) + u')';
}

int KeyChords::reorderStep(int key, int modifiers)
{
    // Arrow keys on a keypad carry the keypad flag; it does not make another chord.
    if ((modifiers & ~Qt::KeypadModifier) != (Qt::ControlModifier | Qt::ShiftModifier))
        return 0;
    // Example: Up with Ctrl, Shift and the keypad flag gives -1; Up with Ctrl alone gives 0
    // because the masked modifiers must equal Ctrl+Shift exactly.
    return key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
}

bool KeyChords::startsCapture(const QString &text, int modifiers)
{
    // Shift is not excluded, so capital letters and shifted symbols still start a task.
    if (text.isEmpty() || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    // A leading space is refused, so Space keeps the list's own meaning (marking a task done, as
    // the shortcut table lists it).
    if (text.front().isSpace())
        return false;
    // Every character must be printable; control characters, such as the text some keys like Enter
    // or Esc produce, make the press fall through.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}
