#include "quick_test_setup.h"

#include "core/theme/theme_fonts.h"

#include <QDebug>
#include <QQmlEngine>
#include <QQuickStyle>

using namespace Qt::StringLiterals;

QuickTestSetup::~QuickTestSetup() = default;

void QuickTestSetup::applicationAvailable()
{
    QQuickStyle::setStyle(u"Material"_s);
    for (const QString &problem : loadFonts(appFontFiles()))
        qWarning().noquote() << problem;
    m_theme = std::make_unique<QmlTheme>(Appearance::Frisch);
    m_theme->setAnimationDuration(0);
    QmlTheme::inject(m_theme.get());
    m_language.apply(Language::english);
    m_testLanguage = std::make_unique<TestLanguage>(&m_language);
    // Registered once for the process; every test file's engine sees the same instance.
    qmlRegisterSingletonInstance("Tavrel.Testing", 1, 0, "TestLanguage", m_testLanguage.get());
    setUpSuite();
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    engine->addImportPath(u"qrc:/qt/qml"_s);
    m_language.setEngine(engine);
    // A test file that switched to German leaves the next one English again.
    m_language.apply(Language::english);
}

// Runs after the last engine is gone, so what the suite made goes before process exit.
void QuickTestSetup::cleanupTestCase()
{
    tearDownSuite();
    m_language.setEngine(nullptr);
}
