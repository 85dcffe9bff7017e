/*
 * Declares SettingValues, a QObject that exposes the user's settings to QML as bindable
 * properties. Two watched queries, the settings row and the daily limit, feed QProperty bindings
 * that the constructor installs. Each property emits its own change signal when its bound value
 * changes. Enum settings appear as names for QML, with …Value getters that turn them back into
 * enums for C++. A user switch goes through follow and then announceQueries.
 */
#pragma once

#include "data/live_provider.h"
#include "data/repository_set.h"
#include "domain/enums.h"

#include <QObject>
#include <QProperty>
#include <QtQml/qqmlregistration.h>

// The settings area of the provider graph: the user's settings row and the values read from it,
// with the defaults that hold while there is none.
class SettingValues : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(QString locale READ locale NOTIFY localeChanged BINDABLE bindableLocale)
    Q_PROPERTY(QString appearance READ appearance NOTIFY appearanceChanged BINDABLE bindableAppearance)
    Q_PROPERTY(QString backlogSort READ backlogSort NOTIFY backlogSortChanged BINDABLE bindableBacklogSort)
    Q_PROPERTY(
        QString planningMode READ planningMode NOTIFY planningModeChanged BINDABLE bindablePlanningMode)
    Q_PROPERTY(int dailyBudget READ dailyBudget NOTIFY dailyBudgetChanged BINDABLE bindableDailyBudget)
    Q_PROPERTY(int dailyLimit READ dailyLimit NOTIFY dailyLimitChanged BINDABLE bindableDailyLimit)
    Q_PROPERTY(bool gamificationEnabled READ gamificationEnabled NOTIFY gamificationEnabledChanged BINDABLE
            bindableGamificationEnabled)
    Q_PROPERTY(QDateTime pausedUntil READ pausedUntil NOTIFY pausedUntilChanged BINDABLE bindablePausedUntil)
    Q_PROPERTY(QList<int> availableWeekly READ availableWeekly NOTIFY availableWeeklyChanged BINDABLE
            bindableAvailableWeekly)

public:
    // Installs every binding; the values then follow whatever queries follow later supplies.
    explicit SettingValues(QObject *parent = nullptr);

    // Watches the rows of `repositories`; the caller announces the new queries once every area of
    // the graph has followed (see announceQueries).
    void follow(RepositorySet &repositories);
    // Emits settingsProviderChanged and dailyLimitProviderChanged; it re-reads no value itself.
    void announceQueries();

    // The watched queries (replaced with their …ProviderChanged signal).
    LiveValue<std::optional<Setting>> *settingsProvider() const { return m_settings.query(); }
    // These pointers change when follow replaces the queries, so holders should fetch them again
    // on the matching signal.
    LiveValue<int> *dailyLimitProvider() const { return m_dailyLimitQuery.query(); }

    // The current user's settings row; none while loading, failed or absent.
    std::optional<Setting> setting() const;

    // Empty when the row has no locale or is absent.
    QString locale() const { return m_locale; }
    QBindable<QString> bindableLocale() { return &m_locale; }
    // appearance, backlogSort and planningMode hold enum names for QML, and the …Value getters
    // parse them back, falling back to a default.
    QString appearance() const { return m_appearance; }
    QBindable<QString> bindableAppearance() { return &m_appearance; }
    Appearance appearanceValue() const;
    QString backlogSort() const { return m_backlogSort; }
    QBindable<QString> bindableBacklogSort() { return &m_backlogSort; }
    BacklogSort backlogSortValue() const;
    QString planningMode() const { return m_planningMode; }
    QBindable<QString> bindablePlanningMode() { return &m_planningMode; }
    PlanningMode planningModeValue() const;
    // 120 minutes without a settings row.
    int dailyBudget() const { return m_dailyBudget; }
    QBindable<int> bindableDailyBudget() { return &m_dailyBudget; }
    // Read from its own query, not from the settings row; 5 while that query has no value.
    int dailyLimit() const { return m_dailyLimit; }
    QBindable<int> bindableDailyLimit() { return &m_dailyLimit; }
    // True without a settings row.
    bool gamificationEnabled() const { return m_gamificationEnabled; }
    QBindable<bool> bindableGamificationEnabled() { return &m_gamificationEnabled; }
    // Invalid when there is no pause.
    QDateTime pausedUntil() const { return m_pausedUntil; }
    QBindable<QDateTime> bindablePausedUntil() { return &m_pausedUntil; }
    // Decoded from the stored encoding by decodeWeekly.
    QList<int> availableWeekly() const { return m_availableWeekly; }
    QBindable<QList<int>> bindableAvailableWeekly() { return &m_availableWeekly; }

Q_SIGNALS:
    // Sent by announceQueries, because follow replaces the query objects silently.
    void settingsProviderChanged();
    void dailyLimitProviderChanged();

    // Each is emitted by the matching bindable property below when its binding's result changes.
    void localeChanged();
    void appearanceChanged();
    void backlogSortChanged();
    void planningModeChanged();
    void dailyBudgetChanged();
    void dailyLimitChanged();
    void gamificationEnabledChanged();
    void pausedUntilChanged();
    void availableWeeklyChanged();

private:
    // An optional of an optional: the outer level belongs to the query and the inner one is the
    // row's own absence. setting() flattens both.
    LiveProvider<std::optional<Setting>> m_settings;
    LiveProvider<int> m_dailyLimitQuery;

    // Each macro ties a member to its change signal. The constructor's bindings drive these
    // values, and QML can only read them.
    Q_OBJECT_BINDABLE_PROPERTY(SettingValues, QString, m_locale, &SettingValues::localeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SettingValues, QString, m_appearance, &SettingValues::appearanceChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SettingValues, QString, m_backlogSort, &SettingValues::backlogSortChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SettingValues, QString, m_planningMode, &SettingValues::planningModeChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SettingValues, int, m_dailyBudget, &SettingValues::dailyBudgetChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SettingValues, int, m_dailyLimit, &SettingValues::dailyLimitChanged)
    Q_OBJECT_BINDABLE_PROPERTY(
        SettingValues, bool, m_gamificationEnabled, &SettingValues::gamificationEnabledChanged)
    Q_OBJECT_BINDABLE_PROPERTY(SettingValues, QDateTime, m_pausedUntil, &SettingValues::pausedUntilChanged)
    Q_OBJECT_BINDABLE_PROPERTY(
        SettingValues, QList<int>, m_availableWeekly, &SettingValues::availableWeeklyChanged)
};
