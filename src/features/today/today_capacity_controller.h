#pragma once

#include "domain/capacity.h"
#include "domain/unplanned_load.h"
#include "features/shared/screen_controller.h"

#include <QCoroTask>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class SettingsRepository;
class TaskEventRepository;

// The today capacity sheet: today's available minutes as an override of the weekly pattern, and the
// note of unplanned time. Its values start afresh at each opening (`start`); `finished` asks the sheet
// to close. A failed save is logged; the sheet shows no message of its own.
class TodayCapacityController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int minutes READ minutes WRITE setMinutes NOTIFY minutesChanged)
    Q_PROPERTY(int maximumMinutes READ maximumMinutes CONSTANT)
    // The "available − buffer = rest" line; empty while there is no buffer.
    Q_PROPERTY(QString sumLine READ sumLine NOTIFY minutesChanged)
    // "" while nothing is chosen, else "none", "some" or "much".
    Q_PROPERTY(QString load READ load NOTIFY unplannedChanged)
    // The chosen minutes of unplanned time, or null.
    Q_PROPERTY(
        QVariant unplannedMinutes READ unplannedMinutes WRITE setUnplannedMinutes NOTIFY unplannedChanged)

public:
    static constexpr int s_maximumMinutes = 960;

    explicit TodayCapacityController(QObject *parent = nullptr);
    ~TodayCapacityController() override;

    // The seams the provider graph fills; tests set them directly.
    void setCapacity(const DayCapacity &capacity);
    void setSettingsRepository(SettingsRepository *repository) { m_settings = repository; }
    void setEventRepository(TaskEventRepository *repository) { m_events = repository; }

    int minutes() const { return m_minutes; }
    void setMinutes(int minutes);
    int maximumMinutes() const { return s_maximumMinutes; }
    QString sumLine() const;
    QString load() const;
    QVariant unplannedMinutes() const;
    void setUnplannedMinutes(const QVariant &minutes);

    // The sheet opens: the stepper starts at today's available minutes, the unplanned row at today's
    // last report (read in the background).
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void useForToday();
    Q_INVOKABLE void backToWeeklyPattern();
    Q_INVOKABLE void chooseLoad(const QString &load);
    Q_INVOKABLE void noteUnplanned();

Q_SIGNALS:
    void minutesChanged();
    void unplannedChanged();
    void finished();

private:
    void followProviders() override;
    QCoro::Task<void> preselectUnplanned(QDateTime moment, int opening);
    QCoro::Task<void> saveOverride(QDateTime moment, int minutes);
    QCoro::Task<void> clearOverride();
    QCoro::Task<void> saveUnplanned(QDateTime moment, UnplannedLoad load, std::optional<int> minutes);

    QMetaObject::Connection m_settingsConnection;
    SettingsRepository *m_settings = nullptr;
    TaskEventRepository *m_events = nullptr;
    DayCapacity m_capacity;
    int m_minutes = 0;
    std::optional<UnplannedLoad> m_load;
    std::optional<int> m_unplannedMinutes;
    // Counts openings, so a report that arrives after the sheet closed or reopened is dropped.
    int m_opening = 0;
    bool m_open = false;
    bool m_unplannedTouched = false;
};
