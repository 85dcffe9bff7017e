/*
 * Defines the subsystem categories declared in the header, each starting at QtWarningMsg, so debug
 * and info messages stay off unless logging rules enable them.
 */
#include "platform/logging.h"

Q_LOGGING_CATEGORY(lcApp, "tavrel.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStore, "tavrel.store", QtWarningMsg)
Q_LOGGING_CATEGORY(lcData, "tavrel.data", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUi, "tavrel.ui", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdate, "tavrel.update", QtWarningMsg)
Q_LOGGING_CATEGORY(lcNet, "tavrel.net", QtWarningMsg)
Q_LOGGING_CATEGORY(lcAccount, "tavrel.account", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRealtime, "tavrel.realtime", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSync, "tavrel.sync", QtWarningMsg)
