/*
 * Runs one crash round. It starts the writer, reads its output until enough done lines have
 * arrived, waits the given delay, kills it, and feeds the complete lines to CrashCheck. It then
 * reopens the store, runs SQLite's integrity check and compares the state read back. Any failure
 * ends the round early and is returned in CrashRound::failure.
 */
#include "crash_round.h"

#include "wait_for.h"

#include <QDir>
#include <QProcess>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// How long the writer may print nothing before reading stops and the kill goes ahead.
constexpr int writerSilenceLimitMs = 60'000;

QString integrityOf(AppDatabase &database)
{
    return waitForTask(database.read([](SqlConnection &c) {
        QStringList lines;
        for (const SqlRow &row : c.select(u"PRAGMA integrity_check"_s))
            lines.append(row.at(0).toString());
        return lines.join(u"; "_s);
    }));
}

} // namespace

CrashRound runCrashRound(const QString &writer, const QString &folder, quint32 seed, int commitsBeforeKill,
    int delayUs, CrashCheck &check)
{
    CrashRound round;
    QProcess process;
    process.start(writer, { folder, QString::number(seed) });
    if (!process.waitForStarted()) {
        round.failure = u"the writer did not start: "_s + process.errorString();
        return round;
    }
    QByteArray output;
    // The writer prints compact JSON whose done lines start with this text; reading also stops if
    // the writer exits or falls silent.
    while (output.count("{\"done\"") < commitsBeforeKill && process.state() == QProcess::Running) {
        if (process.waitForReadyRead(writerSilenceLimitMs))
            output += process.readAllStandardOutput();
        else
            break;
    }
    // The extra delay moves the kill to varying points in the writes that follow.
    QThread::usleep(ulong(delayUs));
    process.kill();
    process.waitForFinished();
    output += process.readAllStandardOutput();
    // Only a kill counts. The writer also exits normally, with its message on stderr, when an
    // operation fails.
    if (process.exitStatus() != QProcess::CrashExit) {
        round.failure
            = u"the writer ended on its own: "_s + QString::fromUtf8(process.readAllStandardError());
        return round;
    }

    // A line cut off by the kill was never said.
    const qsizetype lastNewline = output.lastIndexOf('\n');
    // left(lastNewline + 1) drops a cut-off last line; with no newline at all lastIndexOf gives -1
    // and nothing is taken. split leaves an empty last piece, which is skipped.
    for (const QByteArray &line : output.left(lastNewline + 1).split('\n')) {
        QString problem;
        if (!line.isEmpty() && !check.take(line, &problem)) {
            round.failure = problem;
            return round;
        }
    }
    round.committed = check.committedThisRound();
    round.commitMicros = check.commitMicros();

    AppDatabase database(QDir(folder).filePath(u"tavrel.sqlite"_s));
    try {
        const QString integrity = integrityOf(database);
        if (integrity != u"ok"_s) {
            round.failure = u"integrity check: "_s + integrity;
            return round;
        }
        // verify also resets the check's round state for the next round.
        round.failure = check.verify(waitForTask(readStoreState(database)));
    } catch (const std::exception &error) {
        round.failure = u"the store did not open again: "_s + QString::fromUtf8(error.what());
    }
    return round;
}
