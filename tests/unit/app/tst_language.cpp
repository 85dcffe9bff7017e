/*
 * Tests language handling: resolving the language to use from a stored setting and the system's
 * preferred languages, loading translators, the locale picked for a language, and notifying
 * followers when the language switches. `Language` supplies pure lookups that need no setup.
 * `LanguageSwitcher` changes application-wide state (installed translators and the default
 * `QLocale`). Later checks in a slot rely on the state that earlier `apply` calls in the same slot
 * left behind.
 */
#include "l10n/language.h"
#include "l10n/language_notifier.h"

#include <QTest>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

class TestLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolve_data();
    void resolve();
    void onlyGermanAndEnglishCanBeLoaded();
    void localeOfALanguage_data();
    void localeOfALanguage();
    void switchingTellsTheFollowers();
};

// The rows show the order of precedence. A supported stored setting wins, compared without regard
// to case. Otherwise the first supported system preference wins, in either dash or underscore
// form. German is the fallback when nothing matches. An unsupported stored code such as "fr" is
// ignored rather than failing.
void TestLanguage::resolve_data()
{
    QTest::addColumn<QString>("setting"); // "-" for none
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("expected");
    QTest::newRow("setting wins") << u"en"_s << QStringList { u"de-DE"_s } << u"en"_s;
    QTest::newRow("german setting") << u"de"_s << QStringList { u"en-US"_s } << u"de"_s;
    QTest::newRow("no setting, english system") << u"-"_s << QStringList { u"en-GB"_s } << u"en"_s;
    QTest::newRow("no setting, french system") << u"-"_s << QStringList { u"fr-FR"_s } << u"de"_s;
    QTest::newRow("first supported preference")
        << u"-"_s << QStringList { u"fr-FR"_s, u"en-US"_s } << u"en"_s;
    QTest::newRow("underscore form") << u"-"_s << QStringList { u"en_US"_s } << u"en"_s;
    QTest::newRow("no preferences") << u"-"_s << QStringList {} << u"de"_s;
    QTest::newRow("unknown stored code") << u"fr"_s << QStringList { u"en"_s } << u"en"_s;
    // "iw" is turned into "he" before matching, so it matches neither supported language and the
    // result falls back to German.
    QTest::newRow("deprecated code is mapped, not matched")
        << u"-"_s << QStringList { u"iw-IL"_s } << u"de"_s;
    QTest::newRow("upper case") << u"EN"_s << QStringList {} << u"en"_s;
}

void TestLanguage::resolve()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, preferred);
    QFETCH(QString, expected);
    // The string column cannot hold an absent value, so the "-" marker becomes std::nullopt,
    // meaning no stored setting.
    const auto stored = setting == u"-" ? std::nullopt : std::optional(setting);
    QCOMPARE(Language::resolve(stored, preferred), expected);
}

void TestLanguage::onlyGermanAndEnglishCanBeLoaded()
{
    // Canonicalisation is independent of what can be loaded: "iw" becomes "he" even though only
    // "de" and "en" can be applied.
    QCOMPARE(Language::canonicalCode(u"iw"_s), u"he"_s);
    QCOMPARE(Language::canonicalCode(u"de"_s), u"de"_s);
    LanguageSwitcher switcher;
    // An unsupported code throws before anything is switched.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, switcher.apply(u"fr"_s));
    switcher.apply(u"en"_s);
    QCOMPARE(switcher.current(), u"en"_s);
    switcher.apply(u"de"_s);
    QCOMPARE(switcher.current(), u"de"_s);
    // The translator installed for "de" maps the source text to its German form. The switch back
    // to "en" on the next lines must remove it again, so the source text comes back unchanged.
    QCOMPARE(QCoreApplication::translate("NavigationDestinations", "Today"), u"Heute"_s);
    switcher.apply(u"en"_s);
    QCOMPARE(QCoreApplication::translate("NavigationDestinations", "Today"), u"Today"_s);
}

void TestLanguage::localeOfALanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<QString>("expected");
    QTest::newRow("German on a C system") << u"de"_s << QLocale::c() << u"de_DE"_s;
    QTest::newRow("English on a C system") << u"en"_s << QLocale::c() << u"en_US"_s;
    QTest::newRow("English on a British system")
        << u"en"_s << QLocale(QLocale::English, QLocale::UnitedKingdom) << u"en_GB"_s;
    QTest::newRow("German on an Austrian system")
        << u"de"_s << QLocale(QLocale::German, QLocale::Austria) << u"de_AT"_s;
    QTest::newRow("German on a British system")
        << u"de"_s << QLocale(QLocale::English, QLocale::UnitedKingdom) << u"de_DE"_s;
}

void TestLanguage::localeOfALanguage()
{
    QFETCH(QString, language);
    QFETCH(QLocale, system);
    QFETCH(QString, expected);
    // The system locale's territory is kept only when its language matches, so "de" on an en_GB
    // system gives de_DE rather than de_GB.
    QCOMPARE(LanguageSwitcher::localeFor(language, system).name(), expected);
}

void TestLanguage::switchingTellsTheFollowers()
{
    LanguageSwitcher switcher;
    switcher.apply(u"en"_s);
    int calls = 0;
    QLocale::Language seen = QLocale::AnyLanguage;
    QObject owner;
    // The follower is bound to `owner` and records the default locale's language at the moment it
    // runs.
    followLanguage(&owner, [&] {
        ++calls;
        seen = QLocale().language();
    });
    {
        // A follower that is gone is not called (ASan would catch the dangling call).
        auto gone = std::make_unique<QObject>();
        // This lambda reads the object through a raw pointer and adds at least 100 to `calls`. If
        // it were still called after `gone` is freed, the count check below would fail as well.
        followLanguage(
            gone.get(), [&calls, owner = gone.get()] { calls += owner->objectName().size() + 100; });
    }
    switcher.apply(u"de"_s);
    // Once per switch, however many translators it replaced.
    QCOMPARE(calls, 1);
    // Followers already find the new locale when they are called.
    QCOMPARE(seen, QLocale::German);
    QCOMPARE(QLocale().name(), u"de_DE"_s);

    calls = 0;
    // Applying the language that is already current notifies nobody, so `calls` stays 0.
    switcher.apply(u"de"_s);
    QCOMPARE(calls, 0);
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
