#pragma once

#include <QObject>
#include <QString>
#include <optional>

// A value the data layer keeps current: read at once, and again after every write that may change
// it. Screens hold these and listen to `updated`; how the value is read stays in the data layer.
class LiveSource : public QObject
{
    Q_OBJECT

public:
    bool isLoading() const { return m_loading; }
    bool hasError() const { return !m_error.isEmpty(); }
    // Technical text of the last failed read (for the log); empty after a good read.
    QString error() const { return m_error; }
    // True while a read runs or is due: the value may not yet show every write committed so far.
    virtual bool hasPendingRead() const = 0;

Q_SIGNALS:
    void updated();

protected:
    explicit LiveSource(QObject *parent)
        : QObject(parent)
    { }

    // Ends a read with its error (empty when it worked) and tells the listeners.
    void settle(const QString &error)
    {
        m_loading = false;
        m_error = error;
        Q_EMIT updated();
    }

private:
    QString m_error;
    bool m_loading = true;
};

template <typename T> class LiveValue : public LiveSource
{
public:
    // The latest result; empty while loading or after a failed read.
    const std::optional<T> &value() const { return m_value; }

protected:
    using LiveSource::LiveSource;

    void settle(std::optional<T> value, const QString &error)
    {
        m_value = std::move(value);
        LiveSource::settle(error);
    }

private:
    std::optional<T> m_value;
};
