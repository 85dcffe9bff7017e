/*
 * Picks which of the two interface languages to show and switches the running application to it.
 * resolve passes codes through canonicalCode: first the stored setting, then each platform
 * preference cut down to its language part. LanguageSwitcher::apply sets the default locale, swaps
 * the translators it owns under one LanguageChangeBatch, and retranslates the QML engine when one
 * is set. setEngine brings an engine set after a switch up to date, and the destructor removes the
 * translators.
 */
#include "language.h"

#include "language_notifier.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QQmlEngine>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace Language {

QString canonicalCode(const QString &code)
{
    static const QHash<QString, QString> replaced {
        { u"in"_s, u"id"_s },
        { u"iw"_s, u"he"_s },
        { u"ji"_s, u"yi"_s },
        { u"jw"_s, u"jv"_s },
        { u"mo"_s, u"ro"_s },
        { u"aam"_s, u"aas"_s },
        { u"adp"_s, u"dz"_s },
        { u"aue"_s, u"ktz"_s },
        { u"ayx"_s, u"nun"_s },
        { u"bjd"_s, u"drl"_s },
        { u"ccq"_s, u"rki"_s },
        { u"cjr"_s, u"mom"_s },
        { u"cka"_s, u"cmr"_s },
        { u"cmk"_s, u"xch"_s },
        { u"drh"_s, u"khk"_s },
        { u"drw"_s, u"prs"_s },
        { u"gav"_s, u"dev"_s },
        { u"tl"_s, u"fil"_s },
    };
    // Lowercased first, so "IW" and "iw" map alike; codes not in the table come back lowercased.
    const QString lower = code.toLower();
    return replaced.value(lower, lower);
}

QString resolve(const std::optional<QString> &setting, const QStringList &preferredLanguages)
{
    if (setting) {
        const QString code = canonicalCode(*setting);
        if (code == german || code == english)
            return code;
    }
    for (const QString &preferred : preferredLanguages) {
        // Example: "en_GB" has no '-', then is cut at '_' to "en" and matches; "fr-CA" becomes
        // "fr", matches neither, and the next preference is tried.
        const QString code = canonicalCode(preferred.section(u'-', 0, 0).section(u'_', 0, 0));
        if (code == german || code == english)
            return code;
    }
    // Also reached with an empty preference list.
    return german;
}

} // namespace Language

LanguageSwitcher::~LanguageSwitcher()
{
    removeInstalled();
}

void LanguageSwitcher::setEngine(QQmlEngine *engine)
{
    m_engine = engine;
    // An empty m_current means no switch has happened yet, so there is nothing to tell the engine.
    if (m_engine && !m_current.isEmpty()) {
        m_engine->setUiLanguage(QLocale().name());
        m_engine->retranslate();
    }
}

QLocale LanguageSwitcher::localeFor(const QString &language, const QLocale &system)
{
    static const QHash<QString, QLocale> mainLocales {
        { Language::german, QLocale(QLocale::German, QLocale::Germany) },
        { Language::english, QLocale(QLocale::English, QLocale::UnitedStates) },
    };
    // An unknown language gets German's main locale.
    const QLocale main = mainLocales.value(language, mainLocales.value(Language::german));
    // Example: English with a system locale of en_GB keeps en_GB; with fr_FR it gives en_US.
    return system.language() == main.language() ? system : main;
}

void LanguageSwitcher::removeInstalled()
{
    // Each translator is removed from the application before its unique_ptr is destroyed by
    // clear().
    for (const auto &translator : m_installed)
        QCoreApplication::removeTranslator(translator.get());
    m_installed.clear();
}

void LanguageSwitcher::apply(const QString &language)
{
    // Thrown before any state changes.
    if (language != Language::german && language != Language::english)
        throw std::invalid_argument("Only German and English texts exist: " + language.toStdString());
    // Repeating the current language changes nothing and notifies no one.
    if (language == m_current)
        return;
    // Followers hear of the switch once, when the locale and all translators are in place.
    const LanguageChangeBatch batch;
    QLocale::setDefault(localeFor(language, QLocale::system()));
    removeInstalled();
    auto own = std::make_unique<QTranslator>();
    // When the file does not load, no translator is kept and the switch still completes with the
    // source texts.
    if (own->load(u":/i18n/tavrel_"_s + language + u".qm"_s)) {
        QCoreApplication::installTranslator(own.get());
        m_installed.push_back(std::move(own));
    }
    // Qt's own texts (standard dialog buttons) in the same language.
    auto qt = std::make_unique<QTranslator>();
    // Loaded from Qt's installed translations directory, not from the app's resources.
    if (qt->load(u"qtbase_"_s + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        m_installed.push_back(std::move(qt));
    }
    // Set even when a translation failed to load, so a repeat call does not retry.
    m_current = language;
    if (m_engine) {
        // QML reads the locale's name as Qt.uiLanguage; the date pickers take Qt.locale(Qt.uiLanguage).
        m_engine->setUiLanguage(QLocale().name());
        m_engine->retranslate();
    }
}
