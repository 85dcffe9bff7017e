#pragma once

#include "core/theme/qml_theme.h"
#include "l10n/language.h"

#include <QObject>
#include <memory>

class QQmlEngine;

// Lets a QML test switch the interface language as the app does: TestLanguage.apply("de").
class TestLanguage : public QObject
{
    Q_OBJECT

public:
    explicit TestLanguage(LanguageSwitcher *switcher)
        : m_switcher(switcher)
    { }

    Q_INVOKABLE void apply(const QString &language) { m_switcher->apply(language); }

private:
    LanguageSwitcher *m_switcher;
};

// What every QML test of the controls needs: the Material style, the app's fonts, the injected
// theme (frisch, no animation), English as the starting language and the import path of the
// static QML modules.
class QuickTestSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    std::unique_ptr<QmlTheme> m_theme;
    LanguageSwitcher m_language;
    std::unique_ptr<TestLanguage> m_testLanguage;
};
