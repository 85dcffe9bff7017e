#pragma once

#include <QObject>

#include <functional>

// Calls `retranslate` after every change of the application's translators (a language switch),
// for as long as `owner` lives. Texts made in C++ re-read their words this way; QML's qsTr
// bindings follow the engine's retranslate() instead. The default QLocale is already switched
// when this runs, so dates come out in the new language too.
void followLanguage(QObject *owner, std::function<void()> retranslate);
