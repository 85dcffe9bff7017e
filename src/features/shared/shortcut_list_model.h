#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The keys that work on one screen of the planner, for the shortcut sheet: each row a chord as the
// platform writes it and what it does, in the interface language. Add a key by adding a row to the
// table in the .cpp file.
class ShortcutListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Screen screen READ screen WRITE setScreen NOTIFY screenChanged)

public:
    // Where the keyboard is: one of the two lists, or a page opened over them.
    enum Screen
    {
        Today,
        Backlog,
        Page
    };
    Q_ENUM(Screen)

    enum Roles
    {
        KeysRole = Qt::UserRole + 1, // "Ctrl+Shift+Up / Ctrl+Shift+Down"
        ActionRole, // "Move the task up or down"
        SectionRole, // "General" or "Task list"
        FirstInSectionRole, // bool: the section's heading goes above this row
    };

    // One row of the table.
    struct Entry
    {
        enum Section
        {
            General,
            TaskList
        };
        QStringList chords; // portable; shown joined by " / "
        const char *keys; // words instead of chords, for keys no chord names
        const char *action;
        unsigned where; // the screens it works on
        Section section;
    };

    explicit ShortcutListModel(QObject *parent = nullptr);

    Screen screen() const { return m_screen; }
    void setScreen(Screen screen);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void screenChanged();

private:
    void rebuild();

    Screen m_screen = Today;
    QList<const Entry *> m_rows;
};
