#include "failure_text.h"

#include "data/store_error.h"
#include "platform/logging.h"
#include "platform/supabase/auth_error.h"

#include <QCoreApplication>

QString failureText(const std::exception &error)
{
    if (const auto *storeError = dynamic_cast<const StoreError *>(&error)) {
        qCWarning(lcStore) << "Action failed:" << storeError->message();
        if (storeError->kind() == StoreError::Kind::Refused)
            return QCoreApplication::translate("FailureText",
                "The entry was incomplete or invalid, so it was not saved. Your data is unchanged; "
                "check the entry and try again.");
        return QCoreApplication::translate("FailureText",
            "Your change could not be saved. Everything saved before is still there; try again, "
            "and restart the app if it keeps happening.");
    }
    if (const auto *authError = dynamic_cast<const AuthError *>(&error)) {
        qCInfo(lcAccount) << "Action failed:" << authError->what();
        return authError->text();
    }
    qCWarning(lcUi) << "Action failed:" << error.what();
    return QCoreApplication::translate(
        "FailureText", "Something went wrong. Nothing you saved is lost; please try again.");
}

QString loadFailureText(const QString &technical)
{
    if (technical.isEmpty())
        return {};
    static QString s_lastLogged;
    if (technical != s_lastLogged) {
        s_lastLogged = technical;
        qCWarning(lcStore) << "Reading failed:" << technical;
    }
    return QCoreApplication::translate(
        "FailureText", "Your data could not be read. Nothing is lost; restart the app to try again.");
}
