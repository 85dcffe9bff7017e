#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects the warnings and errors logged while it lives (debug and info pass by), for checks that
// something loads without a single one. One at a time.
class LoggedProblems
{
public:
    LoggedProblems()
    {
        s_collecting = &m_messages;
        m_previous = qInstallMessageHandler(&LoggedProblems::collect);
    }
    ~LoggedProblems()
    {
        qInstallMessageHandler(m_previous);
        s_collecting = nullptr;
    }
    LoggedProblems(const LoggedProblems &) = delete;
    LoggedProblems &operator=(const LoggedProblems &) = delete;

    const QStringList &messages() const { return m_messages; }

private:
    static void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
    {
        if (s_collecting && type != QtDebugMsg && type != QtInfoMsg)
            s_collecting->append(message);
    }

    static inline QStringList *s_collecting = nullptr;
    QStringList m_messages;
    QtMessageHandler m_previous = nullptr;
};
