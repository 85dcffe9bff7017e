#include "quick_test_setup.h"

#include "core/theme/theme_fonts.h"

#include <QDebug>
#include <QQmlEngine>
#include <QQuickStyle>

using namespace Qt::StringLiterals;

void QuickTestSetup::applicationAvailable()
{
    QQuickStyle::setStyle(u"Material"_s);
    for (const QString &problem : loadFonts(appFontFiles()))
        qWarning().noquote() << problem;
    m_theme = std::make_unique<QmlTheme>(Appearance::Frisch);
    m_theme->setAnimationDuration(0);
    QmlTheme::inject(m_theme.get());
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    engine->addImportPath(u"qrc:/qt/qml"_s);
    m_language.setEngine(engine);
    m_language.apply(Language::english);
    // Registered once for the process; every test file's engine sees the same instance.
    if (!m_testLanguage) {
        m_testLanguage = std::make_unique<TestLanguage>(&m_language);
        qmlRegisterSingletonInstance("Tavrel.Testing", 1, 0, "TestLanguage", m_testLanguage.get());
    }
}
