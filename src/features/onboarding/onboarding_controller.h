#pragma once

#include "data/providers.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The one onboarding question: how many tasks a day. Saving the answer creates the settings row,
// and the start-up gate moves on by itself as soon as the row exists.
class OnboardingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Providers *providers READ providers WRITE setProviders NOTIFY providersChanged)
    Q_PROPERTY(QList<int> answers READ answers CONSTANT)
    Q_PROPERTY(int suggestedAnswer READ suggestedAnswer CONSTANT)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    using QObject::QObject;

    Providers *providers() const { return m_providers; }
    void setProviders(Providers *providers);

    QList<int> answers() const { return { 3, 5, 10 }; }
    int suggestedAnswer() const { return 5; }
    QString errorText() const { return m_errorText; }

    Q_INVOKABLE void choose(int dailyLimit);

Q_SIGNALS:
    void errorTextChanged();
    void providersChanged();

private:
    void setErrorText(const QString &text);

    Providers *m_providers = nullptr;
    QString m_errorText;
};
