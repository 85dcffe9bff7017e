#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// What the user did in this session that can be taken back, newest last, and what was taken back
// and can be done again. Each step knows its own writes; the history only keeps them in order.
// Bounded: the oldest step goes when the limit is passed. One step runs at a time; a step whose
// write fails stays where it was, so it can be tried again.
class UndoHistory : public QObject
{
    Q_OBJECT

public:
    struct Step
    {
        // What the action did, in the user's words.
        QString label;
        std::function<QCoro::Task<void>()> undo;
        std::function<QCoro::Task<void>()> redo;
    };

    static constexpr int s_limit = 100;

    using QObject::QObject;

    bool canUndo() const { return !m_busy && !m_done.isEmpty(); }
    bool canRedo() const { return !m_busy && !m_undone.isEmpty(); }

    // A new action: what was taken back can no longer be done again.
    void record(Step step);
    // Takes back the newest step; yields its label, or nothing when there is none or a step runs.
    QCoro::Task<std::optional<QString>> undo();
    // Does the step taken back last again; yields its label, or nothing as with undo.
    QCoro::Task<std::optional<QString>> redo();
    // Forgets every step (another user's history must not reach this one's data).
    void clear();

Q_SIGNALS:
    void changed();
    void recorded(const QString &label);

private:
    enum class Direction
    {
        Back,
        Again,
    };
    QCoro::Task<std::optional<QString>> runStep(Direction direction);

    QList<Step> m_done;
    QList<Step> m_undone;
    bool m_busy = false;
    // Moves on with every record and clear: a step that ends after one of them is not put back.
    quint64 m_epoch = 0;
};
