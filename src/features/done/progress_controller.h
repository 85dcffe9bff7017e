/*
 * Exposes the fields of one cached ProgressView as QML properties that all notify through the
 * single changed signal, so each recompute refreshes every binding at once. read() replaces the
 * view as a whole, and the getters only copy out of it.
 */
#pragma once

#include "data/providers.h"
#include "features/shared/screen_controller.h"
#include "progress_texts.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The progress sheet's values: streak, level and points from the provider graph, in words.
class ProgressController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool hasProgress READ hasProgress NOTIFY changed)
    Q_PROPERTY(QString streakText READ streakText NOTIFY changed)
    Q_PROPERTY(bool todayOpen READ todayOpen NOTIFY changed)
    Q_PROPERTY(QString levelText READ levelText NOTIFY changed)
    Q_PROPERTY(QString pointsText READ pointsText NOTIFY changed)
    Q_PROPERTY(double levelProgress READ levelProgress NOTIFY changed)
    Q_PROPERTY(QString toGoText READ toGoText NOTIFY changed)
    Q_PROPERTY(QString dayGoalsText READ dayGoalsText NOTIFY changed)

public:
    explicit ProgressController(QObject *parent = nullptr);
    ~ProgressController() override;

    // The reference stays valid for the controller's lifetime, but its contents are overwritten on
    // every read().
    const ProgressView &view() const { return m_view; }
    bool hasProgress() const { return m_view.hasProgress; }
    QString streakText() const { return m_view.streakText; }
    bool todayOpen() const { return m_view.todayOpen; }
    QString levelText() const { return m_view.levelText; }
    QString pointsText() const { return m_view.pointsText; }
    double levelProgress() const { return m_view.levelProgress; }
    QString toGoText() const { return m_view.toGoText; }
    QString dayGoalsText() const { return m_view.dayGoalsText; }

Q_SIGNALS:
    void changed();

private:
    void followProviders() override;
    void read();

    // Connection to the current planned-tasks source's updated signal, replaced by each
    // followProviders() call.
    QMetaObject::Connection m_plannedConnection;
    ProgressView m_view;
};
