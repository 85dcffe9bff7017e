/*
 * Calls the backend's delete-account function and turns each failure into a
 * DeleteAccountException. fromFunctionError sorts the client's errors, and an answer without a
 * true "deleted" counts as Unknown. kindName gives the exception's message the enum's name.
 */
#include "data/auth/account_deletion_service.h"

#include "platform/supabase/functions_client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>

using namespace Qt::Literals::StringLiterals;

namespace {

QString kindName(DeleteAccountFailure kind)
{
    // The Q_ENUM_NS registration lets QMetaEnum name the value, and the first letter is then
    // lowered, e.g. NotConfigured becomes "notConfigured".
    const char *key = QMetaEnum::fromType<DeleteAccountFailure>().valueToKey(int(kind));
    QString name = QString::fromLatin1(key);
    name[0] = name[0].toLower();
    return name;
}

DeleteAccountException fromFunctionError(const FunctionError &error)
{
    // Any error that carries no HTTP status counts as Offline.
    if (error.kind() != FunctionError::Kind::Status)
        return { DeleteAccountFailure::Offline, QString::fromLatin1(error.what()) };
    if (error.status() == 401 || error.status() == 403)
        return { DeleteAccountFailure::Unauthorized, QString::fromUtf8(error.body()) };
    if (error.status() == 404)
        return { DeleteAccountFailure::NotConfigured, QString::fromUtf8(error.body()) };
    // Other statuses keep the code in the detail, e.g. status 500 with body "x" gives "HTTP 500:
    // x".
    return { DeleteAccountFailure::Unknown,
        u"HTTP %1: %2"_s.arg(error.status()).arg(QString::fromUtf8(error.body())) };
}

} // namespace

DeleteAccountException::DeleteAccountException(DeleteAccountFailure kind, const QString &detail)
    : std::runtime_error(u"DeleteAccountException(%1, %2)"_s.arg(kindName(kind), detail).toStdString())
    , m_kind(kind)
    , m_detail(detail)
{ }

AccountDeletionService::AccountDeletionService(FunctionsClient &functions, QString supportAddress)
    : m_functions(functions)
    , m_supportAddress(std::move(supportAddress))
{ }

QCoro::Task<void> AccountDeletionService::deleteServerSide()
{
    QByteArray answer;
    try {
        answer = co_await m_functions.invoke(u"delete-account"_s);
    } catch (const FunctionError &error) {
        throw fromFunctionError(error);
    }
    const QJsonDocument document = QJsonDocument::fromJson(answer);
    // Only a JSON object whose "deleted" is the boolean true confirms the deletion; the text
    // "true" or the number 1 does not.
    if (!document.isObject() || document.object().value("deleted"_L1) != QJsonValue(true))
        throw DeleteAccountException(DeleteAccountFailure::Unknown, QString::fromUtf8(answer));
}
