// The main program's start to its start dialog against a bare Qt program's start to its dialog. Each
// is its own process, started by this one, that ends the moment its first modal dialog is on
// screen: the subject is this program run as the main program (`--main`, the steps of the program's
// own entry), the anchor `bare_dialog`. Rounds interleave the two; the figure is the median of the
// rounds' ratios of wall time, and its count the starts that reached their dialog (each ends with
// exit code 0 there only): a start that ends otherwise fails the figure and the benchmark. The main
// program's start reaches its dialog only when that dialog is the start dialog and no message box was
// shown or printed before it (the masters missing, say): a start that met an error is no good start.
// Usage: startup_bench [ROUNDS]   (15 by default)
#include "main/program/mdlMain.h"
#include "main/startup/frmSelectTask.h"
#include "platform/base/MsgBox.h"
#include "benchmarks/BenchRatio.h"
#include "benchmarks/BenchSettings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

// Ends the process as soon as a modal dialog is visible: with exit code 0 when it is the start dialog
// and no message box came before it, else with 3 and what was met on standard error.
void EndAtFirstDialog() {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        if (!MsgBox::Log().isEmpty()) {
            std::fprintf(stderr, "a message before the start dialog: %s\n",
                         qUtf8Printable(MsgBox::Log().first().Prompt));
            ::_exit(3);
        }
        if (!qobject_cast<DvD20::frmSelectTask*>(dialog)) {
            std::fprintf(stderr, "a dialog other than the start dialog: %s\n", dialog->metaObject()->className());
            ::_exit(3);
        }
        ::_exit(0);
    });
    poll->start(1);
}

double Start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        std::fprintf(stderr, "%s did not reach its dialog\n", qPrintable(program));
        return -1;
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s ended before its dialog (exit code %d)\n%s", qPrintable(program), process.exitCode(),
                     process.readAllStandardError().constData());
        return -1;
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && QByteArray(argv[1]) == "--main") {
        QApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("DvD20"));
        EndAtFirstDialog();
        if (!DvD20::mdlMain::Main())
            return 1;
        return app.exec();
    }
    BenchSettings::UseOwnFolders("startup_bench");
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    const QString anchor = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_dialog");
    if (!QFileInfo::exists(anchor)) {
        BenchRatio::FailedRun("startup_bench", "needs " + QFile::encodeName(anchor));
        return BenchRatio::ExitCode();
    }
    // A first start with settings and data folders of its own (see BenchSettings), as a new user's.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    Start(self, {QStringLiteral("--main")}, environment);  // the masters' first copies stay out of the figure
    BenchRatio::Records starts{rounds}, anchorStarts{rounds};
    const auto counted = [](double ms, BenchRatio::Records& records) {
        records.handled = std::max<qint64>(records.handled, 0) + (ms > 0 ? 1 : 0);
        return ms;
    };
    BenchRatio::Figure figure = BenchRatio::Interleaved(
        rounds, [&] { return counted(Start(self, {QStringLiteral("--main")}, environment), starts); },
        [&] { return counted(Start(anchor, {}, environment), anchorStarts); });
    figure.records = starts;
    figure.anchorRecords = anchorStarts;
    BenchRatio::Print("startup_to_dialog", figure, 4);
    return BenchRatio::ExitCode();
}
