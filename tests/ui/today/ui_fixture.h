#pragma once

#include "core/theme/qml_theme.h"
#include "today_fixture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

// The provider graph over a temporary store, injected with the theme into an engine, and one of the
// screens in an app-sized window.
struct UiFixture : TodayFixture
{
    QmlTheme theme { Appearance::Frisch };
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> root;

    UiFixture()
    {
        theme.setAnimationDuration(0);
        QmlTheme::inject(&theme);
        Providers::inject(&providers);
    }

    ~UiFixture()
    {
        root.reset();
        engine.reset();
        Providers::inject(nullptr);
        QmlTheme::inject(nullptr);
    }

    // `body` goes into an ApplicationWindow whose id is "window".
    QQuickWindow *show(const QString &imports, const QString &body)
    {
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(engine.get());
        component.setData(
            (QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport Tavrel.Controls\n") + imports
                + QStringLiteral("\nApplicationWindow { id: window; width: 480; "
                                 "height: 860; visible: true\n")
                + body + QStringLiteral("\n}"))
                .toUtf8(),
            QUrl(QStringLiteral("ui_test.qml")));
        root.reset(component.create());
        if (!root)
            qWarning().noquote() << component.errorString();
        auto *shown = qobject_cast<QQuickWindow *>(root.get());
        if (shown && !QTest::qWaitForWindowExposed(shown))
            qWarning("window not exposed");
        return shown;
    }

    QQuickWindow *window() const { return qobject_cast<QQuickWindow *>(root.get()); }

    template <typename T = QQuickItem> T *find(const QString &objectName) const
    {
        if (!root)
            return nullptr;
        if (T *child = root->findChild<T *>(objectName))
            return child;
        return qobject_cast<T *>(all(objectName).value(0));
    }

    // Every item with that object name, e.g. one per list row. List delegates are found through the
    // visual tree: a view does not make them QObject children of anything the window owns.
    QList<QQuickItem *> all(const QString &objectName) const
    {
        QList<QQuickItem *> found;
        if (auto *shown = window())
            collect(shown->contentItem(), objectName, found);
        return found;
    }

    static void collect(QQuickItem *item, const QString &objectName, QList<QQuickItem *> &found)
    {
        if (item->objectName() == objectName)
            found.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child, objectName, found);
    }

    // QTest has no keyClicks for a QWindow: type the text key by key into the focused item.
    void type(const QString &text) const
    {
        for (QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }

    // Within `bounds` (a little slack for rounding) and, for a text, painted within its own width.
    static bool fitsInside(QQuickItem *item, QQuickItem *bounds)
    {
        if (!item || !bounds)
            return false;
        const QRectF area = item->mapRectToItem(bounds, QRectF(0, 0, item->width(), item->height()));
        const bool textFits
            = !item->inherits("QQuickText") || item->property("contentWidth").toReal() <= item->width() + 1;
        return textFits
            && QRectF(0, 0, bounds->width(), bounds->height()).adjusted(-1, -1, 1, 1).contains(area);
    }

    // Visible in the window: itself and every ancestor.
    static bool shown(const QQuickItem *item) { return item && item->isVisible(); }
};
