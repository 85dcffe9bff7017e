// Ticking off a task on the today screen until the frame that shows it, with 10,000 tasks in the
// backlog and 20 on today's list: the store write, every live query's re-read, the model update and
// the render. Alternates done and undone over the rows; prints the median and the worst case.
#include "features/today/today_controller.h"
#include "platform/local_time_zone.h"
#include "ui_bench.h"

using namespace uibench;

namespace {

// True once the model shows the task in that state.
bool modelShows(TodayTaskModel *model, const QString &id, bool done)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row);
        if (index.data(TodayTaskModel::IdRole).toString() == id)
            return index.data(TodayTaskModel::DoneRole).toBool() == done;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QGuiApplication app(argc, argv);
    Harness harness;
    QQmlComponent component(&harness.engine);
    harness.prepare(component, "Tavrel.Today", "TodayScreen");
    const auto screen = harness.create(component);
    auto *controller = screen->property("controller").value<TodayController *>();
    TodayTaskModel *model = controller->tasks();
    spinUntil([&] { return controller->loaded() && model->count() == todayCount; });
    QTest::qWait(500); // let the first frames and the start-up animations pass
    harness.printPlatform();

    FrameProbe probe(harness.window.get());
    QString id;
    bool done = false;
    qint64 modelNs = -1;
    auto check = [&] {
        if (modelNs < 0 && modelShows(model, id, done)) {
            modelNs = probe.nsecs();
            probe.arm();
        }
    };
    QObject::connect(model, &QAbstractItemModel::dataChanged, check);
    QObject::connect(model, &QAbstractItemModel::rowsMoved, check);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, check);
    QObject::connect(model, &QAbstractItemModel::modelReset, check);

    QList<double> toModel;
    QList<double> toFrame;
    QList<double> cpu;
    constexpr int runs = 30;
    for (int run = 0; run < runs; ++run) {
        id = todayId(run / 2 % todayCount);
        done = run % 2 == 0;
        modelNs = -1;
        probe.reset();
        const double cpuStart = processCpuMs();
        const qint64 startNs = probe.nsecs();
        controller->setDone(id, done);
        spinUntil([&] { return probe.shown(); });
        cpu.append(processCpuMs() - cpuStart);
        toModel.append(double(modelNs - startNs) / 1e6);
        toFrame.append(double(probe.shownNs() - startNs) / 1e6);
        QTest::qWait(50); // the row's own animation, as between two clicks
    }
    std::printf("setDone -> model changed: median %.2f ms, max %.2f ms\n", median(toModel), maximum(toModel));
    std::printf("setDone -> frame with the change swapped (%d runs): median %.2f ms, max %.2f ms wall; "
                "median %.2f ms CPU\n",
        runs, median(toFrame), maximum(toFrame), median(cpu));
    return 0;
}
