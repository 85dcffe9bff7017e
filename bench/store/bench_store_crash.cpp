// Kills the crash writer (tests/store_crash) at random moments, many rounds over one store, and
// checks after each that the reopened store holds every operation reported as committed and the
// one in flight whole or not at all. Reports the rounds whose check failed (a loss, a half
// operation, a store that did not open again; goal: none) and the time from a write's call to the
// return of its co_await.
//
// Usage: bench_store_crash [ROUNDS (1000)] [SEED (random)]

#include "crash_round.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

double percentile(const QList<qint64> &sorted, double fraction)
{
    if (sorted.isEmpty())
        return 0;
    return double(sorted.at(qsizetype(fraction * double(sorted.size() - 1)))) / 1000.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int rounds = arguments.size() > 1 ? arguments.at(1).toInt() : 1000;
    const quint32 seed
        = arguments.size() > 2 ? arguments.at(2).toUInt() : QRandomGenerator::global()->generate();
    std::printf("%d rounds, seed %u\n", rounds, seed);
    std::fflush(stdout);

    QRandomGenerator random(seed);
    auto folder = std::make_unique<QTemporaryDir>();
    auto check = std::make_unique<CrashCheck>();
    int failedRounds = 0;
    int committed = 0;
    QList<qint64> micros;
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < rounds; ++round) {
        const int commitsBeforeKill = random.bounded(25);
        const int delayUs = random.bounded(20'000);
        const CrashRound result = runCrashRound(QStringLiteral(STORE_CRASH_WRITER), folder->path(),
            seed + quint32(round), commitsBeforeKill, delayUs, *check);
        committed += result.committed;
        micros.append(result.commitMicros);
        if (!result.failure.isEmpty()) {
            ++failedRounds;
            std::printf("round %d (killed after %d commits + %d µs): %s\n", round, commitsBeforeKill, delayUs,
                qPrintable(result.failure));
            // What the check expects is unknown now: go on with a new store.
            folder = std::make_unique<QTemporaryDir>();
            check = std::make_unique<CrashCheck>();
        }
        if ((round + 1) % 100 == 0) {
            std::printf("%d rounds, %d failed\n", round + 1, failedRounds);
            std::fflush(stdout);
        }
    }
    std::sort(micros.begin(), micros.end());
    double sum = 0;
    for (const qint64 value : std::as_const(micros))
        sum += double(value);
    std::printf("rounds whose check failed: %d of %d (seed %u)\n", failedRounds, rounds, seed);
    std::printf(
        "operations committed and found: %d, in %.1f s\n", committed, double(timer.elapsed()) / 1000.0);
    std::printf("time per commit: median %.2f ms, 90th percentile %.2f ms, mean %.2f ms\n",
        percentile(micros, 0.5), percentile(micros, 0.9),
        micros.isEmpty() ? 0.0 : sum / double(micros.size()) / 1000.0);
    return failedRounds == 0 ? 0 : 1;
}
