#pragma once

#include "core/theme/qml_theme.h"

#include <QObject>
#include <memory>

class QQmlEngine;

// What every QML test of the controls needs: the Material style, the app's fonts, the injected
// theme (frisch, no animation) and the import path of the static QML modules.
class QuickTestSetup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    std::unique_ptr<QmlTheme> m_theme;
};
