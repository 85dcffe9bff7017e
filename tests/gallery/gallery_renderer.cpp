/*
 * Turns each gallery shot into a QML ApplicationWindow built from text and saves a screenshot of
 * it. render sets the shared theme's appearance and creates windowSource's text in a fresh engine.
 * It polls galleryReady, waits for transitions and grabs the window to PNG. When the shot has a
 * restore script, it calls galleryRestore and polls galleryRestored. Each failure is reported on
 * stderr and returns false.
 */
#include "gallery_renderer.h"

#include "core/theme/qml_theme.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Limit for each polling loop in render, for readiness and restoring alike; the messages name 15
// s, so they change with it.
constexpr int s_readyTimeoutMs = 15000;
// Enter transitions of sheets and dialogs run about 300 ms; the first frames of a popup are transparent.
constexpr int s_settleMs = 900;

// Runs a nested event loop instead of sleeping, so QML bindings, timers and queued work keep going
// while render polls.
void wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void report(const QString &message)
{
    std::fprintf(stderr, "gallery: %s\n", qPrintable(message));
}

} // namespace

GalleryRenderer::GalleryRenderer(QString outputDirectory, QmlTheme &theme)
    : m_outputDirectory(std::move(outputDirectory))
    , m_theme(theme)
{
    QDir().mkpath(m_outputDirectory);
}

// One arg call fills %1 to %9: imports, ready condition, language, body, whether the timer runs,
// its condition, prepare script, restored condition and restore script. Then %10 and %11 get the
// width and height. The timer checks every 50 ms and runs the prepare script once, when its
// condition first holds; without a prepare script it never starts.
QString GalleryRenderer::windowSource(const GalleryShot &shot, const QString &language) const
{
    return uR"(import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrel.Theme
import Tavrel.Controls
%1

ApplicationWindow {
    id: window
    property bool galleryReady: %2
    property bool galleryRestored: %8
    function pick(english, german) { return "%3" === "en" ? english : german }
    function galleryRestore() {
        %9
    }
    width: %10
    height: %11
    visible: true
    color: Theme.surface
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.onSurface
    font.family: Theme.fontFamily

    %4

    Timer {
        interval: 50
        repeat: true
        running: %5
        onTriggered: if (%6) {
            %7
            running = false
        }
    }
}
)"_s.arg(shot.imports, shot.readyWhen, language, shot.body, shot.prepare.isEmpty() ? u"false"_s : u"true"_s,
        shot.prepareWhen, shot.prepare, shot.restoredWhen, shot.restore)
        .arg(shot.size.width())
        .arg(shot.size.height());
}

bool GalleryRenderer::render(const GalleryShot &shot, const QString &appearance, const QString &language)
{
    const QString name = u"%1_%2_%3"_s.arg(shot.name, appearance, language);
    // The theme is shared by every shot, so each render sets its appearance again.
    m_theme.setAppearance(appearance);

    // A fresh engine per shot, so no QML state carries over; root, component and engine are
    // destroyed in that order when render returns.
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    // As the app's language switch does: dates in QML follow the language shown.
    engine.setUiLanguage(QLocale().name());
    QQmlComponent component(&engine);
    // A local file URL: under an unknown scheme the engine would look for the implicit directory import
    // over the network.
    component.setData(windowSource(shot, language).toUtf8(),
        QUrl::fromLocalFile(QDir(m_outputDirectory).filePath(name + u".qml"_s)));
    std::unique_ptr<QObject> root(component.create());
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    if (!window) {
        report(name + u": "_s + component.errorString());
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (!window->property("galleryReady").toBool()) {
        if (waited.elapsed() > s_readyTimeoutMs) {
            report(name + u": not ready after 15 s"_s);
            return false;
        }
        wait(50);
    }
    wait(s_settleMs);
    const QString path = QDir(m_outputDirectory).filePath(name + u".png"_s);
    if (!window->grabWindow().save(path)) {
        report(name + u": cannot write "_s + path);
        return false;
    }
    std::printf("gallery: %s\n", qPrintable(path));
    if (shot.restore.isEmpty())
        return true;
    // Runs the shot's restore script and waits for its condition as for readiness, within the same
    // limit.
    QMetaObject::invokeMethod(window, "galleryRestore");
    waited.restart();
    while (!window->property("galleryRestored").toBool()) {
        if (waited.elapsed() > s_readyTimeoutMs) {
            report(name + u": not restored after 15 s"_s);
            return false;
        }
        wait(50);
    }
    return true;
}
