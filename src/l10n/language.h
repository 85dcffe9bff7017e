#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>
#include <optional>

class QQmlEngine;

// The two interface languages. German is the first supported language and the fallback.
namespace Language {

inline const QString german = QStringLiteral("de");
inline const QString english = QStringLiteral("en");

// The current code for a deprecated language code ("iw" → "he"); other codes unchanged.
QString canonicalCode(const QString &code);

// The language to show: the stored setting when it is "de" or "en"; otherwise the first of the
// platform's preferred languages (e.g. "fr-CA", "en_GB") that is German or English; otherwise German.
QString resolve(const std::optional<QString> &setting, const QStringList &preferredLanguages);

} // namespace Language

// Switches the interface language: the default QLocale (dates, weekday names), the app's and Qt's
// translations, and the engine's qsTr bindings. C++-made texts follow through followLanguage().
class LanguageSwitcher
{
public:
    LanguageSwitcher() = default;
    ~LanguageSwitcher();
    LanguageSwitcher(const LanguageSwitcher &) = delete;
    LanguageSwitcher &operator=(const LanguageSwitcher &) = delete;

    // The engine whose bindings re-read their texts after a switch; it takes the current language.
    void setEngine(QQmlEngine *engine);

    // Throws std::invalid_argument for anything but "de" and "en": only those two exist.
    void apply(const QString &language);
    QString current() const { return m_current; }

    // The locale shown for a language: the system's own variant when it speaks that language
    // (en_GB stays British), otherwise the language's main country.
    static QLocale localeFor(const QString &language, const QLocale &system);

private:
    void removeInstalled();

    QQmlEngine *m_engine = nullptr;
    QString m_current;
    std::vector<std::unique_ptr<QTranslator>> m_installed;
};
