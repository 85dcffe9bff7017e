/*
 * Tests UpdateStore, which keeps the update state (last check time, snoozed version and snooze
 * time) in a Preferences file. Each test gets an empty temporary directory. OpenedStore pairs a
 * fresh Preferences view of the file with a store over it, so creating a second one reads what the
 * first wrote, as a later run would. Other tests read or write the same file directly with
 * QSettings in INI format. This pins the on-disk keys and value format and shows how values that
 * cannot be read are handled.
 */
#include "core/update/update_store.h"
#include "platform/preferences.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The store over its own view of the preferences file, as a new run of the app would open it.
struct OpenedStore
{
    explicit OpenedStore(const QString &file)
        : preferences(file)
    { }

    Preferences preferences;
    // Declared after preferences, so it is built from an already constructed Preferences and
    // destroyed before it.
    UpdateStore store { preferences };
};

} // namespace

class TestUpdateStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void emptyStoreReadsAsNothing();
    void writesSurviveANewInstance();
    void keysAndFormatInTheFile();
    void markCheckedKeepsTheSnooze();
    void unreadableValuesReadAsNone();
    void defaultFileFollowsTheDataDir();

private:
    // The prefs subdirectory does not exist in a new temporary directory, so the round-trip tests
    // pass only if writing creates it.
    QString file() const { return m_dir->filePath(u"prefs/preferences.ini"_s); }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestUpdateStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestUpdateStore::emptyStoreReadsAsNothing()
{
    const UpdateState state = OpenedStore(file()).store.read();
    QVERIFY(!state.lastCheck);
    QVERIFY(!state.snoozedVersion);
    QVERIFY(!state.snoozedOn);
}

void TestUpdateStore::writesSurviveANewInstance()
{
    // The 123 ms part checks that stored times keep millisecond precision across the round trip.
    const QDateTime checked = QDateTime::fromMSecsSinceEpoch(1'773'000'000'123);
    const QDateTime snoozed = checked.addSecs(3600);
    {
        OpenedStore opened(file());
        UpdateStore &store = opened.store;
        store.markChecked(checked);
        store.snooze(u"1.0.6"_s, snoozed);
    }
    const UpdateState state = OpenedStore(file()).store.read();
    QCOMPARE(state.lastCheck, checked);
    QCOMPARE(state.snoozedVersion, u"1.0.6"_s);
    QCOMPARE(state.snoozedOn, snoozed);
}

// Other builds of the app read the same keys: milliseconds since the epoch as integers.
void TestUpdateStore::keysAndFormatInTheFile()
{
    OpenedStore opened(file());
    UpdateStore &store = opened.store;
    store.markChecked(QDateTime::fromMSecsSinceEpoch(1'773'000'000'123));
    store.snooze(u"1.0.6"_s, QDateTime::fromMSecsSinceEpoch(1'773'000'360'000));

    // A separate QSettings shows the raw values. Times stored as integer milliseconds read back as
    // plain digit strings.
    const QSettings raw(file(), QSettings::IniFormat);
    QCOMPARE(raw.value(u"update.lastCheck"_s).toString(), u"1773000000123"_s);
    QCOMPARE(raw.value(u"update.snoozedVersion"_s).toString(), u"1.0.6"_s);
    QCOMPARE(raw.value(u"update.snoozedOn"_s).toString(), u"1773000360000"_s);
}

void TestUpdateStore::markCheckedKeepsTheSnooze()
{
    OpenedStore opened(file());
    UpdateStore &store = opened.store;
    const QDateTime snoozed = QDateTime::fromMSecsSinceEpoch(1'773'000'000'000);
    store.snooze(u"1.0.6"_s, snoozed);
    // markChecked writes only lastCheck; the snooze set a day earlier must be untouched.
    store.markChecked(snoozed.addDays(1));
    const UpdateState state = store.read();
    QCOMPARE(state.snoozedVersion, u"1.0.6"_s);
    QCOMPARE(state.snoozedOn, snoozed);
    QCOMPARE(state.lastCheck, snoozed.addDays(1));
}

void TestUpdateStore::unreadableValuesReadAsNone()
{
    {
        // Written straight into the file are a non-numeric check time and an empty snooze time,
        // next to a valid version. Each unreadable field reads as none without clearing the
        // others.
        QSettings raw(file(), QSettings::IniFormat);
        raw.setValue(u"update.lastCheck"_s, u"yesterday"_s);
        raw.setValue(u"update.snoozedOn"_s, QString());
        raw.setValue(u"update.snoozedVersion"_s, u"1.0.6"_s);
    }
    const UpdateState state = OpenedStore(file()).store.read();
    QVERIFY(!state.lastCheck);
    QVERIFY(!state.snoozedOn);
    QCOMPARE(state.snoozedVersion, u"1.0.6"_s);
}

void TestUpdateStore::defaultFileFollowsTheDataDir()
{
    // The environment variable puts preferences.ini directly in the given directory. It is unset
    // afterwards so that later code uses the normal location.
    qputenv("TAVREL_DATA_DIR", m_dir->path().toUtf8());
    QCOMPARE(Preferences::defaultFilePath(), m_dir->filePath(u"preferences.ini"_s));
    qunsetenv("TAVREL_DATA_DIR");
}

QTEST_GUILESS_MAIN(TestUpdateStore)
#include "tst_update_store.moc"
