#pragma once

#include "core/theme/qml_theme.h"
#include "l10n/language.h"
#include "screen_test_store.h"

#include <QObject>
#include <memory>

class QQmlEngine;

// The backlog and task page tests run in English (plural forms included) on the Material style,
// with the app's fonts and theme, and one store behind the injected Providers; each test empties it
// first (TestStore.clear()).
class BacklogQuickSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

private:
    std::unique_ptr<QmlTheme> m_theme;
    LanguageSwitcher m_language;
    std::unique_ptr<ScreenTestStore> m_store;
};
