#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <stdexcept>

class FunctionsClient;

namespace DeleteAccountFailures {
Q_NAMESPACE
enum class DeleteAccountFailure
{
    Offline,
    Unauthorized,
    NotConfigured,
    Unknown,
};
Q_ENUM_NS(DeleteAccountFailure)
} // namespace DeleteAccountFailures
using DeleteAccountFailures::DeleteAccountFailure;

// Why the server did not delete the account. The detail is for the log, never for the screen.
class DeleteAccountException : public std::runtime_error
{
public:
    DeleteAccountException(DeleteAccountFailure kind, const QString &detail);

    DeleteAccountFailure kind() const { return m_kind; }
    QString detail() const { return m_detail; }

private:
    DeleteAccountFailure m_kind;
    QString m_detail;
};

// Deletes the signed-in user's account and everything of it on the server, through the
// backend's "delete-account" function.
class AccountDeletionService
{
public:
    AccountDeletionService(FunctionsClient &functions, QString supportAddress);

    // Where a user writes when the deletion fails.
    QString supportAddress() const { return m_supportAddress; }

    // Ends when the server confirms; fails with DeleteAccountException.
    QCoro::Task<void> deleteServerSide();

private:
    FunctionsClient &m_functions;
    QString m_supportAddress;
};
