/*
 * Runs the onboarding choice of a daily task limit: choose writes the answer through the settings
 * repository, and any failure reported through the inherited failed signal becomes the shown error
 * text, which is cleared again at the next attempt.
 */
#include "onboarding_controller.h"

#include "data/providers.h"

OnboardingController::OnboardingController(QObject *parent)
    : ScreenController(parent)
{
    // Failures from run arrive through failed; prefixing them gives the user a readable sentence.
    connect(this, &ScreenController::failed, this,
        [this](const QString &error) { setErrorText(tr("That did not work: ") + error); });
}

void OnboardingController::choose(int dailyLimit)
{
    // Clears the previous failure before a retry, so an old message does not stay over a new
    // attempt.
    setErrorText({});
    if (providers())
        run(providers()->settingsRepository()->setDailyLimit(dailyLimit));
}

void OnboardingController::setErrorText(const QString &text)
{
    // Emits only on a real change, so clearing an empty text notifies nothing.
    if (text == m_errorText)
        return;
    m_errorText = text;
    Q_EMIT errorTextChanged();
}
