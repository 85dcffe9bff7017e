/*
 * Fills AppConfig from compile-time macros. Only the backend URL and key can be replaced through
 * environment variables.
 */
#include "app_config.h"

#include <QtGlobal>

using namespace Qt::Literals::StringLiterals;

namespace {

QString overridden(const char *variable, const QString &builtIn)
{
    // A variable that is set but empty still overrides the built-in value, which leaves the field
    // empty and switches the app to local mode.
    return qEnvironmentVariableIsSet(variable) ? qEnvironmentVariable(variable) : builtIn;
}

} // namespace

AppConfig AppConfig::fromBuildAndEnvironment()
{
    AppConfig config;
    config.backendUrl = overridden("TAVREL_BACKEND_URL", QStringLiteral(TAVREL_BACKEND_URL));
    config.backendKey = overridden("TAVREL_BACKEND_KEY", QStringLiteral(TAVREL_BACKEND_KEY));
    config.webHost = QStringLiteral(TAVREL_WEB_HOST);
    config.supportAddress = QStringLiteral(TAVREL_SUPPORT_ADDRESS);
    return config;
}
