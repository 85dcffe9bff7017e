#include "onboarding_controller.h"

#include "data/providers.h"
#include "data/settings_repository.h"
#include "features/shared/failure_text.h"

#include <QCoroTask>
#include <QPointer>

namespace {

QCoro::Task<void> saveDailyLimit(QPointer<OnboardingController> controller, SettingsRepository *settings,
    int dailyLimit, std::function<void(QString)> onFailure)
{
    try {
        auto saving = settings->setDailyLimit(dailyLimit);
        co_await std::move(saving);
    } catch (const std::exception &error) {
        if (controller)
            onFailure(failureText(error));
    }
}

} // namespace

void OnboardingController::setProviders(Providers *providers)
{
    if (providers == m_providers)
        return;
    m_providers = providers;
    Q_EMIT providersChanged();
}

void OnboardingController::choose(int dailyLimit)
{
    setErrorText({});
    if (!m_providers)
        return;
    saveDailyLimit(this, m_providers->settingsRepository(), dailyLimit,
        [this](const QString &error) { setErrorText(tr("That did not work: ") + error); });
}

void OnboardingController::setErrorText(const QString &text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}
