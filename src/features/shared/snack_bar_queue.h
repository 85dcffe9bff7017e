#pragma once

#include <QJSValue>
#include <QObject>
#include <QQueue>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Messages waiting for the one snack bar, shown one at a time in the order they came. A message may
// carry one action: a button label and the function its button runs.
class SnackBarQueue : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString current READ current NOTIFY currentChanged)
    Q_PROPERTY(int currentDuration READ currentDuration NOTIFY currentChanged)
    // The label of the current message's action button; empty when it has none.
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY currentChanged)
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(int waiting READ waiting NOTIFY waitingChanged)

public:
    static constexpr int s_defaultDuration = 4000;

    using QObject::QObject;

    QString current() const { return m_current.text; }
    int currentDuration() const { return m_current.durationMs; }
    QString actionLabel() const { return m_current.actionLabel; }
    bool showing() const { return !m_current.text.isEmpty(); }
    int waiting() const { return int(m_waiting.size()); }

    // Shows `text` for `durationMs` milliseconds once the messages before it are gone. Blank
    // texts are dropped.
    Q_INVOKABLE void show(const QString &text, int durationMs = s_defaultDuration);
    // The same with an action button that runs `action`. A message with the `tag` of the one showing
    // takes its place at once, and one waiting with it is dropped: a run of alike messages (one per
    // captured task) shows only the newest instead of queueing stale ones.
    Q_INVOKABLE void showWithAction(const QString &text, const QString &actionLabel, const QJSValue &action,
        int durationMs = s_defaultDuration, const QString &tag = {});
    // Runs the current message's action, then ends the message.
    Q_INVOKABLE void triggerAction();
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
        QString actionLabel;
        QJSValue action;
        QString tag;
    };

    void enqueue(Message message);

    Message m_current;
    QQueue<Message> m_waiting;
};
