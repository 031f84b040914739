#include "benchmarks/BenchRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace BenchRun {

QList<int> Sizes(int argc, char** argv, int first) {
    QList<int> sizes;
    for (int i = first; i < argc; ++i)
        sizes.append(std::max(1, atoi(argv[i])));
    if (sizes.isEmpty())
        sizes = {1000, 10000, 100000};
    return sizes;
}

QByteArray SizeName(int size) {
    return size % 1000 == 0 ? QByteArray::number(size / 1000) + 'k' : QByteArray::number(size);
}

Run Measure(const QString& program, const QStringList& arguments, const Options& options) {
    // Started through bench_peak, which reports the program's own peak (see there).
    const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_peak");
    const QString resultFile = QDir::tempPath() + QStringLiteral("/bench_peak-%1").arg(::getpid());
    const QString outputFile = resultFile + QStringLiteral(".out");
    const QByteArray programName = QFileInfo(program).fileName().toUtf8();
    QList<QByteArray> bytes{QFile::encodeName(helper)};
    if (options.countThreads)
        bytes.append("--threads");
    bytes.append({QFile::encodeName(resultFile), QFile::encodeName(program)});
    for (const QString& argument : arguments)
        bytes.append(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    QList<QByteArray> extra = options.extraEnvironment;
    std::vector<char*> envp;
    for (QByteArray& setting : extra)
        envp.push_back(setting.data());
    for (char** e = environ; *e; ++e)
        envp.push_back(*e);
    envp.push_back(nullptr);
    const QByteArray stdoutPath = options.output ? QFile::encodeName(outputFile) : QByteArray("/dev/null");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    QFile::remove(resultFile);
    pid_t pid = 0;
    Run run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.failure = "cannot start " + QFile::encodeName(helper);
        return run;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    QFile result(resultFile);
    int ended = -1;
    if (result.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> figures = result.readAll().simplified().split(' ');
        if (figures.size() == 5) {
            run.ms = figures[0].toDouble();
            run.peakKb = figures[1].toDouble();
            run.cpuMs = figures[2].toDouble();
            ended = figures[3].toInt();
            run.threads = figures[4].toInt();
        }
    }
    result.close();
    result.remove();
    if (options.output) {
        QFile out(outputFile);
        *options.output = out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
        out.close();
        out.remove();
    }
    if (ended < 0)
        run.failure = "cannot start " + programName;
    else if (ended >= 128)
        run.failure = programName + " was killed by signal " + QByteArray::number(ended - 128);
    else if (ended != options.exitCode)
        run.failure = programName + " exited " + QByteArray::number(ended);
    else if (run.ms <= 0)
        run.failure = "no time from " + programName;
    return run;
}

}  // namespace BenchRun
