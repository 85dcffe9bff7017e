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

// What every Quick Test suite needs: the Material style, the app's fonts, the injected theme
// (frisch, no animation), English (plural forms included) in every test file's engine, TestLanguage
// (module Tavrel.Testing) and the import path of the static QML modules. A suite adds its own
// objects in setUpSuite() and drops them in tearDownSuite(), after the last engine is gone.
class QuickTestSetup : public QObject
{
    Q_OBJECT

public:
    ~QuickTestSetup() override;

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);
    void cleanupTestCase();

protected:
    virtual void setUpSuite() { }
    virtual void tearDownSuite() { }

private:
    std::unique_ptr<QmlTheme> m_theme;
    LanguageSwitcher m_language;
    std::unique_ptr<TestLanguage> m_testLanguage;
};
