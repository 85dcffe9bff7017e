#pragma once

#include "screen_controller.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class UndoHistory;

// The session's undo and redo as the shell offers them: its keys and the snack bar's button. Says
// what each recorded, undone and redone step did, for the snack bar to tell.
class UndoController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool canUndo READ canUndo NOTIFY changed)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY changed)

public:
    explicit UndoController(QObject *parent = nullptr);

    bool canUndo() const;
    bool canRedo() const;

    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();

Q_SIGNALS:
    void changed();
    void recorded(const QString &label);
    void undone(const QString &label);
    void redone(const QString &label);

protected:
    void followProviders() override;

private:
    enum class Direction
    {
        Back,
        Again,
    };
    QCoro::Task<void> step(Direction direction);

    QPointer<UndoHistory> m_history;
    ConnectionGroup m_historyConnections;
};
