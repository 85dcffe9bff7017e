#pragma once

#include "core/theme/qml_theme.h"
#include "l10n/language.h"
#include "work_test_store.h"

#include <QObject>
#include <memory>

class QQmlEngine;

// The focus and done screens' Quick Tests: English with its plural forms, the Material style, the
// app's fonts and theme, and one store behind the injected Providers (TestStore in QML).
class WorkQuickSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

private:
    std::unique_ptr<QmlTheme> m_theme;
    LanguageSwitcher m_language;
    std::unique_ptr<WorkTestStore> m_store;
};
