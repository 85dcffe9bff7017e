/*
 * Checks the keyboard rules that QML consults: KeyChords decides whether a key press is the
 * reorder chord, whether typed text opens capture, and how a shortcut is appended to a label;
 * ShortcutListModel lists the shortcut rows for a chosen screen. The test shares one
 * LanguageSwitcher, and init puts it back to English before each test, because two tests switch to
 * German. rowsOf flattens the model into "keys = action" strings so that each screen's expected
 * rows can be looked up by text.
 */
#include "features/shared/key_chords.h"
#include "features/shared/shortcut_list_model.h"
#include "l10n/language.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The model's rows as "keys = action".
QStringList rowsOf(const ShortcutListModel &model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        // A list model, so each row is reached through its single-column index.
        const QModelIndex index = model.index(row);
        rows.append(index.data(ShortcutListModel::KeysRole).toString() + u" = "_s
            + index.data(ShortcutListModel::ActionRole).toString());
    }
    return rows;
}

} // namespace

// The keyboard map's decisions: which press is the reorder chord, which starts a new task, and
// which keys the shortcut sheet lists on each screen.
class TestKeyChords : public QObject
{
    Q_OBJECT

    LanguageSwitcher m_language;

private Q_SLOTS:
    // Runs before every test function, so a German switch in one test never carries over into the
    // next.
    void init() { m_language.apply(Language::english); }

    void reorderStep_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("step");
        // The chord is exactly Ctrl and Shift together; modifiers travel as a plain int, as they
        // do from QML.
        const int chord = int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("up") << int(Qt::Key_Up) << chord << -1;
        QTest::newRow("down") << int(Qt::Key_Down) << chord << 1;
        // The keypad flag is ignored, so the arrows on the number pad move the task as well.
        QTest::newRow("down on the keypad") << int(Qt::Key_Down) << int(chord | Qt::KeypadModifier) << 1;
        // One modifier alone is not the chord, and neither is the chord with one more modifier
        // added.
        QTest::newRow("Ctrl alone") << int(Qt::Key_Down) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Alt alone") << int(Qt::Key_Up) << int(Qt::AltModifier) << 0;
        QTest::newRow("one modifier too many") << int(Qt::Key_Down) << int(chord | Qt::AltModifier) << 0;
        // Only Up and Down have a step: Up gives -1 and Down gives +1.
        QTest::newRow("another key") << int(Qt::Key_Left) << chord << 0;
    }

    void reorderStep()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, step);
        QCOMPARE(KeyChords::reorderStep(key, modifiers), step);
    }

    void startsCapture_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("starts");
        // Printable letters and digits start capture, including accented letters and capitals
        // typed with Shift.
        QTest::newRow("letter") << u"b"_s << 0 << true;
        QTest::newRow("capital") << u"B"_s << int(Qt::ShiftModifier) << true;
        QTest::newRow("umlaut") << u"ü"_s << 0 << true;
        QTest::newRow("digit") << u"7"_s << 0 << true;
        // Any Ctrl, Alt or Meta press is a command, not text, so it never starts capture.
        QTest::newRow("with Ctrl") << u"b"_s << int(Qt::ControlModifier) << false;
        QTest::newRow("with Alt") << u"b"_s << int(Qt::AltModifier) << false;
        QTest::newRow("with Meta") << u"b"_s << int(Qt::MetaModifier) << false;
        // Space, control characters and keys with no text, such as arrows, do not start capture.
        QTest::newRow("space") << u" "_s << 0 << false;
        QTest::newRow("Enter") << u"\r"_s << 0 << false;
        QTest::newRow("Tab") << u"\t"_s << 0 << false;
        QTest::newRow("Escape") << u"\x1b"_s << 0 << false;
        QTest::newRow("Delete") << u"\x7f"_s << 0 << false;
        QTest::newRow("no text (an arrow key)") << QString() << 0 << false;
    }

    void startsCapture()
    {
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(bool, starts);
        QCOMPARE(KeyChords::startsCapture(text, modifiers), starts);
    }

    void chordsReadTheInterfaceLanguage()
    {
        QCOMPARE(KeyChords::withChord(u"Settings"_s, u"Ctrl+,"_s), u"Settings (Ctrl+,)"_s);
        // Without a chord the label comes back unchanged, with no empty brackets.
        QCOMPARE(KeyChords::withChord(u"Settings"_s, QString()), u"Settings"_s);
        m_language.apply(Language::german);
        // The caller passes a label that is already translated; only the chord's modifier name
        // follows the language, so Ctrl becomes Strg in German.
        QCOMPARE(KeyChords::withChord(u"Einstellungen"_s, u"Ctrl+,"_s), u"Einstellungen (Strg+,)"_s);
    }

    void sheetListsTheKeysOfTheScreen_data()
    {
        QTest::addColumn<ShortcutListModel::Screen>("screen");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("notListed");
        // These rows must appear on every screen.
        const QStringList everywhere { u"Ctrl+Z = Undo"_s, u"Ctrl+Shift+Z = Redo"_s,
            u"F1 / ? = Show keyboard shortcuts"_s };
        QTest::newRow("today") << ShortcutListModel::Today
                               << everywhere
                + QStringList { u"Space = Mark as done or not done"_s,
                      u"Ctrl+Shift+Up / Ctrl+Shift+Down = Move the task up or down"_s }
                               << QStringList { u"Ctrl+T = Move to today"_s, u"Space = Mark as done"_s };
        QTest::newRow("backlog") << ShortcutListModel::Backlog
                                 << everywhere
                + QStringList { u"Space = Mark as done"_s, u"Ctrl+T = Move to today"_s }
                                 << QStringList { u"Space = Mark as done or not done"_s };
        // A page covers the lists: their keys and the tab keys wait.
        QTest::newRow("page") << ShortcutListModel::Page << everywhere
                              << QStringList { u"Up / Down = Choose a task"_s, u"Ctrl+1 = Show Today"_s };
    }

    void sheetListsTheKeysOfTheScreen()
    {
        QFETCH(ShortcutListModel::Screen, screen);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, notListed);
        ShortcutListModel model;
        // The tester checks the model's consistency on every change, including the reset that
        // setScreen causes.
        QAbstractItemModelTester tester(&model);
        model.setScreen(screen);
        const QStringList rows = rowsOf(model);
        for (const QString &row : listed)
            QVERIFY2(rows.contains(row), qPrintable(row + u" in "_s + rows.join(u" | "_s)));
        for (const QString &row : notListed)
            QVERIFY2(!rows.contains(row), qPrintable(row));
        // Each section's heading goes above its first row only.
        int headings = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            headings += model.index(row).data(ShortcutListModel::FirstInSectionRole).toBool() ? 1 : 0;
        // Counting the heading flags shows one section on a page and two on the list screens.
        QCOMPARE(headings, screen == ShortcutListModel::Page ? 1 : 2);
    }

    // A switch of language rewords the rows the sheet already shows.
    void rowsFollowTheLanguage()
    {
        ShortcutListModel model;
        // Each language switch must emit dataChanged exactly once, as the counts 1 and then 2
        // show.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        m_language.apply(Language::german);
        QCOMPARE(changed.count(), 1);
        // The first row's keys are reworded in place: Strg+ in German and Ctrl+N again in English.
        QVERIFY(model.index(0).data(ShortcutListModel::KeysRole).toString().startsWith(u"Strg+"_s));
        m_language.apply(Language::english);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(model.index(0).data(ShortcutListModel::KeysRole).toString(), u"Ctrl+N"_s);
    }
};

QTEST_MAIN(TestKeyChords)
#include "tst_key_chords.moc"
