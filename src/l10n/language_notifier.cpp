/*
 * Turns the application's LanguageChange events into the `changed` signal of one notifier for the
 * whole process, and followLanguage connects owners to that signal. LanguageChangeBatch holds the
 * signal back while any batch lives, and the last one to end emits it once. The notifier is
 * created on first use as a child of the application object.
 */
#include "language_notifier.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

// One filter on the application object for the whole process: installing or removing a
// translator sends LanguageChange to the application object only, not to plain QObjects.
class LanguageNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    static LanguageNotifier *instance()
    {
        // The QPointer clears when the application deletes the notifier, so a later application
        // gets a new one; with no application, instance() returns null and nothing is connected.
        static QPointer<LanguageNotifier> notifier;
        QCoreApplication *app = QCoreApplication::instance();
        if (!notifier && app) {
            notifier = new LanguageNotifier(app);
            app->installEventFilter(notifier);
        }
        return notifier;
    }

    void hold() { ++m_held; }

    void release()
    {
        // Only the outermost batch emits, and it emits even when no translator changed.
        if (--m_held == 0)
            Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Events during a batch are dropped, not queued; release() makes the single call instead.
        if (event->type() == QEvent::LanguageChange && watched == QCoreApplication::instance() && m_held == 0)
            Q_EMIT changed();
        // The event is never consumed, so the application still handles it.
        return QObject::eventFilter(watched, event);
    }

private:
    int m_held = 0;
};

} // namespace

void followLanguage(QObject *owner, std::function<void()> retranslate)
{
    if (LanguageNotifier *notifier = LanguageNotifier::instance())
        QObject::connect(notifier, &LanguageNotifier::changed, owner, std::move(retranslate));
}

LanguageChangeBatch::LanguageChangeBatch()
{
    if (LanguageNotifier *notifier = LanguageNotifier::instance())
        notifier->hold();
}

LanguageChangeBatch::~LanguageChangeBatch()
{
    if (LanguageNotifier *notifier = LanguageNotifier::instance())
        notifier->release();
}

#include "language_notifier.moc"
