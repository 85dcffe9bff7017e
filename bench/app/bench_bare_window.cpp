// The yardstick for the app's start: a bare Qt Quick window with a ListView of 10,000 rows, no
// style, no store. Prints the time from entering main() to its first frame and the resident memory
// then, once, and quits.
#include "process_figures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

namespace {

const char s_window[] = R"(
import QtQuick

Window {
    width: 480
    height: 860
    visible: true

    ListView {
        anchors.fill: parent
        model: 10000
        delegate: Text {
            required property int index
            width: ListView.view.width
            height: 48
            verticalAlignment: Text.AlignVCenter
            text: "Row " + index
        }
    }
}
)";

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(s_window);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        std::printf("bare window: first frame after %.1f ms, resident %.1f MiB\n",
            sinceMain.nsecsElapsed() / 1e6, residentMebibytes());
        std::fflush(stdout);
        std::_Exit(0);
    });
    return QGuiApplication::exec();
}
