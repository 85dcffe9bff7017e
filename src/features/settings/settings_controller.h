#pragma once

#include "data/providers.h"
#include "features/shared/screen_controller.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The settings screen: every value as the providers report it (the defaults while there is no
// settings row), and one action per control that writes at once through the settings repository.
// The screen holds no value of its own; a failed save leaves the shown value as it was (and is logged).
class SettingsController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString planningMode READ planningMode NOTIFY settingsChanged)
    Q_PROPERTY(int dailyLimit READ dailyLimit NOTIFY settingsChanged)
    Q_PROPERTY(bool canDecreaseDailyLimit READ canDecreaseDailyLimit NOTIFY settingsChanged)
    Q_PROPERTY(int dailyBudget READ dailyBudget NOTIFY settingsChanged)
    // Each {value, label}: the minutes and their duration text.
    Q_PROPERTY(QVariantList budgetChoices READ budgetChoices NOTIFY settingsChanged)
    Q_PROPERTY(int budgetIndex READ budgetIndex NOTIFY settingsChanged)
    // Seven minute values, Monday first; 0 means not set.
    Q_PROPERTY(QList<int> weeklyMinutes READ weeklyMinutes NOTIFY settingsChanged)
    Q_PROPERTY(QStringList weekdayNames READ weekdayNames NOTIFY settingsChanged)
    Q_PROPERTY(int bufferMinutes READ bufferMinutes NOTIFY settingsChanged)
    Q_PROPERTY(QString carryOverMode READ carryOverMode NOTIFY settingsChanged)
    Q_PROPERTY(bool gamificationEnabled READ gamificationEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool holidayModeActive READ holidayModeActive NOTIFY settingsChanged)
    Q_PROPERTY(QString pauseEndText READ pauseEndText NOTIFY settingsChanged)
    // The holiday date picker's range and first shown day (local noon of each day).
    Q_PROPERTY(QDateTime holidayFirstDate READ holidayFirstDate NOTIFY settingsChanged)
    Q_PROPERTY(QDateTime holidayInitialDate READ holidayInitialDate NOTIFY settingsChanged)
    Q_PROPERTY(QDateTime holidayLastDate READ holidayLastDate NOTIFY settingsChanged)
    // "" while the system language applies, else "de" or "en".
    Q_PROPERTY(QString locale READ locale NOTIFY settingsChanged)
    Q_PROPERTY(QString appearance READ appearance NOTIFY settingsChanged)

    Q_PROPERTY(QUrl privacyUrl READ privacyUrl CONSTANT)
    Q_PROPERTY(QUrl legalNoticeUrl READ legalNoticeUrl CONSTANT)
    Q_PROPERTY(QString buildLine READ buildLine CONSTANT)

public:
    static constexpr int maxDayMinutes = 960;
    static constexpr int maxBufferMinutes = 480;

    explicit SettingsController(QObject *parent = nullptr);
    ~SettingsController() override;

    QString planningMode() const;
    int dailyLimit() const;
    bool canDecreaseDailyLimit() const { return dailyLimit() >= 2; }
    int dailyBudget() const;
    QVariantList budgetChoices() const;
    int budgetIndex() const;
    QList<int> weeklyMinutes() const;
    QStringList weekdayNames() const;
    int bufferMinutes() const;
    QString carryOverMode() const;
    bool gamificationEnabled() const;
    bool holidayModeActive() const;
    QString pauseEndText() const;
    QDateTime holidayFirstDate() const;
    QDateTime holidayInitialDate() const;
    QDateTime holidayLastDate() const;
    QString locale() const;
    QString appearance() const;
    QUrl privacyUrl() const;
    QUrl legalNoticeUrl() const;
    QString buildLine() const;

    // Each writes one setting through the repository; names not known are ignored.
    Q_INVOKABLE void choosePlanningMode(const QString &mode);
    // The limit never goes below 1 and has no upper bound.
    Q_INVOKABLE void decreaseDailyLimit();
    Q_INVOKABLE void increaseDailyLimit();
    Q_INVOKABLE void chooseDailyBudget(int minutes);
    // `day`: 0 = Monday; the minutes are kept between 0 and 960.
    Q_INVOKABLE void setWeekdayMinutes(int day, int minutes);
    Q_INVOKABLE void setBufferMinutes(int minutes);
    Q_INVOKABLE void chooseCarryOverMode(const QString &mode);
    Q_INVOKABLE void setGamificationEnabled(bool enabled);
    // The streak is protected until that day.
    Q_INVOKABLE void startHolidayMode(const QDateTime &until);
    Q_INVOKABLE void endHolidayMode();
    // "" returns to the system language.
    Q_INVOKABLE void chooseLocale(const QString &locale);
    Q_INVOKABLE void chooseAppearance(const QString &appearance);

Q_SIGNALS:
    void settingsChanged();

private:
    void followProviders() override;
    std::optional<Setting> setting() const;
    SettingsRepository *repository() const;

    QMetaObject::Connection m_settingsConnection;
};
