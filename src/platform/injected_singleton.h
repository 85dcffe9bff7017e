#pragma once

#include <QJSEngine>

class QQmlEngine;

// The QML singleton pattern of the app: the application makes the one instance and hands it in
// with inject() before an engine asks; tests hand in their own. Derive as
// `class Foo : public QObject, public InjectedSingleton<Foo>` next to QML_SINGLETON.
// Qt 6.4 builds a default-constructible singleton itself and never calls create(), so `T` must not
// be default-constructible. Without an injected instance, `T::createDefault()` is used where `T`
// has one; otherwise QML reports the singleton as missing.
template <typename T> class InjectedSingleton
{
public:
    // The caller keeps ownership and hands in nullptr before the instance goes away.
    static void inject(T *instance) { s_injected = instance; }
    static T *injected() { return s_injected; }

    static T *create(QQmlEngine *, QJSEngine *)
    {
        if (s_injected == nullptr) {
            if constexpr (requires { T::createDefault(); })
                return T::createDefault();
            return nullptr;
        }
        // The engine would otherwise delete an instance it does not own when it goes away.
        QJSEngine::setObjectOwnership(s_injected, QJSEngine::CppOwnership);
        return s_injected;
    }

private:
    static inline T *s_injected = nullptr;
};
