#pragma once

#include "features/shared/screen_controller.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

// The one onboarding question: how many tasks a day. Saving the answer creates the settings row,
// and the start-up gate moves on by itself as soon as the row exists.
class OnboardingController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<int> answers READ answers CONSTANT)
    Q_PROPERTY(int suggestedAnswer READ suggestedAnswer CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    explicit OnboardingController(QObject *parent = nullptr);

    QList<int> answers() const { return { 3, 5, 10 }; }
    int suggestedAnswer() const { return 5; }
    QString errorText() const { return m_errorText; }

    Q_INVOKABLE void choose(int dailyLimit);

Q_SIGNALS:
    void errorTextChanged();

private:
    // Nothing to follow: the graph is read only when the user answers.
    void followProviders() override { }
    void setErrorText(const QString &text);

    QString m_errorText;
};
