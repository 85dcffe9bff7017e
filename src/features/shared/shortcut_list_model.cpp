/*
 * Serves the shortcut sheet from one fixed table, keeping only the rows that work on the current
 * screen. Each entry's `where` is a bit set over the three screens; rebuild collects pointers to
 * the matching entries in table order. Texts are translated only when data() is asked, so a
 * language change needs just dataChanged over all rows, while a screen change resets the model
 * because the set of rows changes.
 */
#include "shortcut_list_model.h"

#include "key_chords.h"
#include "l10n/language_notifier.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace {

// One bit per screen: Today 1, Backlog 2, Page 4. OnLists is 3, and Anywhere, 7, has all three
// bits, so such entries appear on every screen.
enum Where : unsigned
{
    OnToday = 1,
    OnBacklog = 2,
    OnPage = 4,
    OnLists = OnToday | OnBacklog,
    Anywhere = 7
};

// Must be the context the table's QT_TRANSLATE_NOOP marks use, or data() finds no translation for
// the stored texts.
const char *const context = "ShortcutListModel";

} // namespace

namespace {

using Entry = ShortcutListModel::Entry;
// Short names for the table's section column.
constexpr auto General = ShortcutListModel::Entry::General;
constexpr auto TaskList = ShortcutListModel::Entry::TaskList;

// In the order the sheet lists them.
const Entry entries[] = {
    { { u"Ctrl+N"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "New task"), Anywhere, General },
    { {}, QT_TRANSLATE_NOOP("ShortcutListModel", "Any letter"),
        QT_TRANSLATE_NOOP("ShortcutListModel", "New task starting with that letter"), OnLists, General },
    { { u"Ctrl+F"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Search the backlog"), OnLists,
        General },
    { { u"Ctrl+1"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Show Today"), OnLists, General },
    { { u"Ctrl+2"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Show the backlog"), OnLists,
        General },
    { { u"Ctrl+,"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Open settings"), OnLists, General },
    { { u"Ctrl+Z"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Undo"), Anywhere, General },
    { { u"Ctrl+Shift+Z"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Redo"), Anywhere, General },
    { { u"Esc"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Go back, close or clear the search"),
        Anywhere, General },
    { { u"F1"_s, u"?"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Show keyboard shortcuts"),
        Anywhere, General },
    { { u"Ctrl+Q"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Quit"), Anywhere, General },
    { { u"Up"_s, u"Down"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Choose a task"), OnLists,
        TaskList },
    { { u"Enter"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Open the task"), OnLists, TaskList },
    { { u"Space"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Mark as done or not done"), OnToday,
        TaskList },
    { { u"Space"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Mark as done"), OnBacklog, TaskList },
    { { u"Ctrl+T"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Move to today"), OnBacklog,
        TaskList },
    { { u"Del"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Delete the task"), OnLists, TaskList },
    { { u"Ctrl+Shift+Up"_s, u"Ctrl+Shift+Down"_s }, nullptr,
        QT_TRANSLATE_NOOP("ShortcutListModel", "Move the task up or down"), OnLists, TaskList },
    { { u"Menu"_s, u"Shift+F10"_s }, nullptr, QT_TRANSLATE_NOOP("ShortcutListModel", "Open the task's menu"),
        OnLists, TaskList },
};

// Page, and any unlisted value, maps to OnPage. On Page only Anywhere entries pass, since OnLists
// lacks bit 4.
unsigned bitOf(ShortcutListModel::Screen screen)
{
    switch (screen) {
    case ShortcutListModel::Today:
        return OnToday;
    case ShortcutListModel::Backlog:
        return OnBacklog;
    case ShortcutListModel::Page:
        break;
    }
    return OnPage;
}

} // namespace

ShortcutListModel::ShortcutListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    // Filled before any view is attached, so no reset signal is needed here.
    rebuild();
    // A language change leaves the rows as they are and only their texts change; with no rows the
    // range would be invalid, so nothing is emitted.
    followLanguage(this, [this] {
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
    });
}

void ShortcutListModel::setScreen(Screen screen)
{
    if (m_screen == screen)
        return;
    m_screen = screen;
    // The sheet is rebuilt while closed; a reset is the honest change here.
    beginResetModel();
    rebuild();
    endResetModel();
    Q_EMIT screenChanged();
}

void ShortcutListModel::rebuild()
{
    m_rows.clear();
    for (const Entry &entry : entries) {
        // Example: on Backlog (2) the Space entry "Mark as done or not done" (OnToday) drops out
        // while "Mark as done" and "Move to today" stay, so one key gets a different row per
        // screen.
        if (entry.where & bitOf(m_screen))
            m_rows.append(&entry);
    }
}

int ShortcutListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ShortcutListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and indexes with a parent, so m_rows.at below only sees rows in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &entry = *m_rows.at(index.row());
    switch (role) {
    case KeysRole: {
        // Words win over chords when an entry has them, translated under the same context.
        if (entry.keys)
            return QCoreApplication::translate(context, entry.keys);
        QStringList texts;
        for (const QString &chord : entry.chords)
            texts.append(KeyChords::nativeText(chord));
        // Each chord in native spelling, e.g. {"Up", "Down"} gives "Up / Down".
        return texts.join(u" / ");
    }
    case Qt::DisplayRole:
    case ActionRole:
        // DisplayRole and ActionRole give the same translated text.
        return QCoreApplication::translate(context, entry.action);
    case SectionRole:
        return entry.section == General ? QCoreApplication::translate("ShortcutListModel", "General")
                                        : QCoreApplication::translate("ShortcutListModel", "Task list");
    case FirstInSectionRole:
        // The first row, and each row whose section differs from the row above, carries the
        // heading; the table lists all General entries before the TaskList ones, so each heading
        // appears at most once.
        return index.row() == 0 || m_rows.at(index.row() - 1)->section != entry.section;
    default:
        return {};
    }
}

QHash<int, QByteArray> ShortcutListModel::roleNames() const
{
    // Only these four names reach QML; DisplayRole has no name here and serves views that ask by
    // number.
    return { { KeysRole, "keys" }, { ActionRole, "action" }, { SectionRole, "section" },
        { FirstInSectionRole, "firstInSection" } };
}
