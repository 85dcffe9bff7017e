#pragma once

#include <QObject>
#include <QQueue>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Messages waiting for the one snack bar, shown one at a time in the order they came.
class SnackBarQueue : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString current READ current NOTIFY currentChanged)
    Q_PROPERTY(int currentDuration READ currentDuration NOTIFY currentChanged)
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(int waiting READ waiting NOTIFY waitingChanged)

public:
    static constexpr int s_defaultDuration = 4000;

    using QObject::QObject;

    QString current() const { return m_current.text; }
    int currentDuration() const { return m_current.durationMs; }
    bool showing() const { return !m_current.text.isEmpty(); }
    int waiting() const { return int(m_waiting.size()); }

    // Shows `text` for `durationMs` milliseconds once the messages before it are gone. Blank
    // texts are dropped.
    Q_INVOKABLE void show(const QString &text, int durationMs = s_defaultDuration);
    // Ends the message shown now; the next one, if any, follows.
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void clear();

Q_SIGNALS:
    void currentChanged();
    void waitingChanged();

private:
    struct Message
    {
        QString text;
        int durationMs = 0;
    };

    Message m_current;
    QQueue<Message> m_waiting;
};
