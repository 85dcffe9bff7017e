#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Key chords as the platform writes them, for tooltips, menus and the shortcut sheet. Chords are
// given in Qt's portable form ("Ctrl+,", "Ctrl+Shift+Up"); the native text spells the modifiers
// the platform's way and in the interface language ("Strg+," in German).
class KeyChords : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString nativeText(const QString &portable);
    // "Settings (Ctrl+,)"; the label alone when there is no chord.
    Q_INVOKABLE static QString withChord(const QString &label, const QString &portable);
    // The one chord that moves a list's current task a place (Ctrl+Shift+Up/Down, as the drag does):
    // -1 up, 1 down, 0 for any other key.
    Q_INVOKABLE static int reorderStep(int key, int modifiers);
    // Whether a key press that reached the window unhandled starts a new task with its text: a
    // printable character that does not begin with a space, without Ctrl, Alt or Meta.
    Q_INVOKABLE static bool startsCapture(const QString &text, int modifiers);
};
