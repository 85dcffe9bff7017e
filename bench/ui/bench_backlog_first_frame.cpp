// Creating the backlog screen over 10,000 loaded backlog tasks until the first frame that shows its
// rows. The provider graph has read the lists already, as in the running app, so this is the
// screen's own work: the controller's rows, the list's delegates, layout and render.
#include "features/backlog/backlog_controller.h"
#include "platform/local_time_zone.h"
#include "ui_bench.h"

using namespace uibench;

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QGuiApplication app(argc, argv);
    Harness harness;
    harness.printPlatform();
    FrameProbe probe(harness.window.get());

    QList<double> toFrame;
    QList<double> cpu;
    constexpr int runs = 7;
    for (int run = 0; run < runs; ++run) {
        QQmlComponent component(&harness.engine);
        harness.prepare(component, "Tavrel.Backlog", "BacklogScreen");
        probe.reset();
        const double cpuStart = processCpuMs();
        const qint64 startNs = probe.nsecs();
        auto screen = harness.create(component);
        const qint64 createdNs = probe.nsecs();
        auto *controller = screen->property("controller").value<BacklogController *>();
        // Armed the moment the rows are there, so that the next sync is the one that takes them.
        auto armWhenReady = [&] {
            if (!controller->loading() && controller->tasks()->rowCount() > 0)
                probe.arm();
        };
        QObject::connect(controller, &BacklogController::loadStateChanged, armWhenReady);
        QObject::connect(controller->tasks(), &BacklogTaskModel::countChanged, armWhenReady);
        armWhenReady();
        spinUntil([&] { return probe.shown(); });
        toFrame.append(double(probe.shownNs() - startNs) / 1e6);
        cpu.append(processCpuMs() - cpuStart);
        std::printf("run %d: %.1f ms wall (create() %.1f ms), %.1f ms CPU\n", run + 1, toFrame.last(),
            double(createdNs - startNs) / 1e6, cpu.last());
        screen.reset();
        QTest::qWait(200);
    }
    std::printf("BacklogScreen created -> first frame with %d rows (%d runs): median %.1f ms wall, "
                "%.1f ms CPU\n",
        backlogCount, runs, median(toFrame), median(cpu));
    return 0;
}
