/*
 * Turns an exception from a failed action into one translated sentence for the user and writes the
 * technical text to a log category chosen by the error's type. failureText tests the concrete type
 * with dynamic_cast in a fixed order (store error, sign-in error, REST error, row format error,
 * anything else), and the first match decides both the sentence and the category. REST errors are
 * worded by backendFailureText from their kind and HTTP status. loadFailureText does the same for
 * a watched query's read error, but logs a text only when it differs from the one logged last.
 */
#include "failure_text.h"

#include "data/store_error.h"
#include "data/sync/row_formats.h"
#include "platform/logging.h"
#include "platform/supabase/auth_error.h"
#include "platform/supabase/rest_client.h"

#include <QCoreApplication>

namespace {

QString backendFailureText(const RestError &error)
{
    // Unreachable, TimedOut and Cancelled all read as "out of reach"; only Refused with 401 or 403
    // reads as a refused sign-in. Refused with any other status and BadAnswer leave the switch and
    // get the last sentence; for example Refused with status 500 reads "did not take the data".
    switch (error.kind()) {
    case RestError::Kind::Unreachable:
    case RestError::Kind::TimedOut:
    case RestError::Kind::Cancelled:
        return QCoreApplication::translate("FailureText",
            "The server could not be reached. Everything stays saved on this device and is sent "
            "when the connection is back.");
    case RestError::Kind::Refused:
        if (error.status() == 401 || error.status() == 403)
            return QCoreApplication::translate("FailureText",
                "The server did not let this device in. Sign out and in again; nothing on this "
                "device is lost.");
        break;
    case RestError::Kind::BadAnswer:
        break;
    }
    return QCoreApplication::translate("FailureText",
        "The server did not take the data. Everything stays saved on this device and is sent "
        "again with the next sync.");
}

} // namespace

QString failureText(const std::exception &error)
{
    // A store error is logged as a warning with its own message() instead of what(), and always
    // returns one of the store sentences, never a later branch's.
    if (const auto *storeError = dynamic_cast<const StoreError *>(&error)) {
        qCWarning(lcStore) << "Action failed:" << storeError->message();
        switch (storeError->kind()) {
        case StoreError::Kind::Refused:
            return QCoreApplication::translate("FailureText",
                "The entry was incomplete or invalid, so it was not saved. Your data is unchanged; "
                "check the entry and try again.");
        case StoreError::Kind::DiskFull:
            return QCoreApplication::translate("FailureText",
                "The disk is full, so your change was not saved. Free up some space and try again; "
                "everything saved before is still there.");
        case StoreError::Kind::ReadOnly:
            return QCoreApplication::translate("FailureText",
                "Tavrel cannot write to its data folder, so your change was not saved. Make sure the "
                "folder can be written to and try again; everything saved before is still there.");
        // Failed, and any kind the switch does not list, end at the generic save sentence below.
        case StoreError::Kind::Failed:
            break;
        }
        return QCoreApplication::translate("FailureText",
            "Your change could not be saved. Everything saved before is still there; try again, "
            "and restart the app if it keeps happening.");
    }
    if (const auto *authError = dynamic_cast<const AuthError *>(&error)) {
        qCInfo(lcAccount) << "Action failed:" << authError->what();
        // A sign-in error carries its own user text, so it is returned unchanged and only what()
        // goes to the log.
        return authError->text();
    }
    if (const auto *restError = dynamic_cast<const RestError *>(&error)) {
        qCInfo(lcSync) << "Action failed:" << restError->what();
        return backendFailureText(*restError);
    }
    // Only the type is tested here; the logged detail comes from what() of the base exception.
    if (dynamic_cast<const RowFormatError *>(&error)) {
        qCWarning(lcSync) << "Action failed:" << error.what();
        return QCoreApplication::translate("FailureText",
            "The server sent data this version of the app cannot read. Nothing on this device was "
            "changed; an update of the app may help.");
    }
    // Every exception not matched above lands here and is logged under the interface category.
    qCWarning(lcUi) << "Action failed:" << error.what();
    return QCoreApplication::translate(
        "FailureText", "Something went wrong. Nothing you saved is lost; please try again.");
}

QString loadFailureText(const QString &technical)
{
    // An empty text means the query has no error: nothing is shown and nothing is logged.
    if (technical.isEmpty())
        return {};
    // One slot shared by every caller of this function, not one per screen. For the texts A, A, B,
    // A, the log gets A, B and A again; only an immediate repeat is suppressed.
    static QString s_lastLogged;
    if (technical != s_lastLogged) {
        s_lastLogged = technical;
        qCWarning(lcStore) << "Reading failed:" << technical;
    }
    return QCoreApplication::translate(
        "FailureText", "Your data could not be read. Nothing is lost; restart the app to try again.");
}
