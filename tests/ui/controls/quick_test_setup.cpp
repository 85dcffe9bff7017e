/*
 * Prepares the application for the controls' QML tests: Material style, the app's fonts with a
 * warning for each load problem, and the injected theme with animations off.
 */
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
    // The theme stays owned by this object through m_theme, so it lives as long as the setup does.
    QmlTheme::inject(m_theme.get());
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    engine->addImportPath(u"qrc:/qt/qml"_s);
}
