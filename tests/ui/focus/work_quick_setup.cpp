#include "work_quick_setup.h"

#include "core/theme/theme_fonts.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlEngine>
#include <QQuickStyle>

using namespace Qt::StringLiterals;

void WorkQuickSetup::applicationAvailable()
{
    QQuickStyle::setStyle(u"Material"_s);
    for (const QString &problem : loadFonts(appFontFiles()))
        qWarning().noquote() << problem;
    m_theme = std::make_unique<QmlTheme>(Appearance::Frisch);
    m_theme->setAnimationDuration(0);
    QmlTheme::inject(m_theme.get());
    // English texts with their plural forms, and English dates.
    m_language.apply(Language::english);
    m_store = std::make_unique<WorkTestStore>();
    Providers::inject(m_store->providers());
    qmlRegisterSingletonInstance("Tavrel.WorkTestSupport", 1, 0, "TestStore", m_store.get());
}

void WorkQuickSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    engine->addImportPath(u"qrc:/qt/qml"_s);
}

// Runs after the last engine is gone; the store closes here, not at process exit.
void WorkQuickSetup::cleanupTestCase()
{
    Providers::inject(nullptr);
    m_store.reset();
}
