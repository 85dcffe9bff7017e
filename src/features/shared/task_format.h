#pragma once

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The planning rules' words, colours and numbers as the shared controls show them. The rules live
// in the domain layer; this only passes QML values in and out. The words follow the interface
// language: textsChanged fires after a switch.
class TaskFormat : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QVariantList durationPresets READ durationPresets CONSTANT)
    // The four quadrants in ranking order, each {important, urgent, color, label}.
    Q_PROPERTY(QVariantList quadrants READ quadrants NOTIFY textsChanged)
    // The repeat rules in order, each {rule, label}; rule is the stored name ("daily" … "custom").
    Q_PROPERTY(QVariantList recurrenceChoices READ recurrenceChoices NOTIFY textsChanged)
    Q_PROPERTY(QString oneOffLabel READ oneOffLabel NOTIFY textsChanged)

public:
    explicit TaskFormat(QObject *parent = nullptr);

    QVariantList durationPresets() const;
    QVariantList quadrants() const;
    QVariantList recurrenceChoices() const;
    QString oneOffLabel() const;

    Q_INVOKABLE QString duration(int minutes) const;
    Q_INVOKABLE QColor quadrantColor(bool important, bool urgent) const;
    // "A" to "D" for 1 to 4; empty for none or anything else.
    Q_INVOKABLE QString levelLabel(const QVariant &level) const;
    // {state, days}: state is "overdue", "today", "tomorrow", "soon" or "quiet"; an absent or
    // invalid due date is quiet.
    Q_INVOKABLE QVariantMap dueInfo(const QVariant &dueDate, const QDateTime &now) const;
    Q_INVOKABLE int levelForPoints(int points) const;

Q_SIGNALS:
    void textsChanged();
};
