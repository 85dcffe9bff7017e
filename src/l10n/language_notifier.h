#pragma once

#include <QObject>
#include <functional>

// Calls `retranslate` after every change of the application's translators (a language switch),
// for as long as `owner` lives. Texts made in C++ re-read their words this way; QML's qsTr
// bindings follow the engine's retranslate() instead. The default QLocale is already switched
// when this runs, so dates come out in the new language too.
void followLanguage(QObject *owner, std::function<void()> retranslate);

// Holds the calls back while it lives, then makes one: a switch removes and installs several
// translators, and the followers should word their texts once, with everything in place.
class LanguageChangeBatch
{
public:
    LanguageChangeBatch();
    ~LanguageChangeBatch();
    LanguageChangeBatch(const LanguageChangeBatch &) = delete;
    LanguageChangeBatch &operator=(const LanguageChangeBatch &) = delete;
};
