#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/FormRegistry.h"

#include "taskdb/mdlDBAccess.h"
#include "platform/ui/LabelMnemonics.h"
#include "common/basShell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

using namespace DvD20;

namespace {

std::map<QString, DvFormMaker>& Makers() {
    static std::map<QString, DvFormMaker> makers;
    return makers;
}

int ListForms(const QString& lead) {
    if (!lead.isEmpty())
        DvTool::Err(lead);
    for (const auto& entry : Makers())
        (lead.isEmpty() ? DvTool::Out : DvTool::Err)(entry.first);
    return 0;
}

// Lets queued work of the window (deferred layouts, one-shot timers of zero delay) run before the picture.
void LetEventsRun() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

QString DvFormContext::Option(const QString& name, const QString& defaultValue) const {
    const qsizetype at = Options.indexOf(name);
    return at >= 0 && at + 1 < Options.size() ? Options[at + 1] : defaultValue;
}

int DvWizardPage(const DvFormContext& context, int last) {
    bool number = false;
    const int page = context.Option(QStringLiteral("--page"), QStringLiteral("1")).toInt(&number);
    if (number && page >= 1 && page <= last)
        return page;
    DvTool::Err(QStringLiteral("--page takes 1 to ") + QString::number(last));
    context.BadUsage = true;
    return 0;
}

bool DvWizardReached(const QString& form, int current, int asked) {
    if (current >= asked)
        return true;
    DvTool::Err(form + QStringLiteral(" could not go on from page ") + QString::number(current) +
                QStringLiteral(" (--page ") + QString::number(asked) + QLatin1Char(')'));
    return false;
}

DvFormRegistrar::DvFormRegistrar(const char* name, DvFormMaker maker) {
    Makers()[QString::fromUtf8(name)] = std::move(maker);
}

// forms: the class names of the windows grab can build, one a line.
static DvCommandRegistrar formsCommand("forms", "   (the windows grab can build)", [](const QStringList& args) {
    if (!args.isEmpty()) {
        DvTool::Err(QStringLiteral("usage: dvtool forms"));
        return 2;
    }
    return ListForms(QString());
});

// grab FORM OUT.png [--task DIR] [--size WxH] [window options]: builds the window as the program shows
// it, with the task open when given, and renders it into a PNG. The window options are read by the
// window's own maker.
static DvCommandRegistrar grabCommand(
    "grab",
    "FORM OUT.png [--task DIR] [--size WxH] [window options]   (a window as a picture; window options, each for "
    "the windows that take it: --page N, --node KEY, --code N, --kind N, --rule 0|1, --layout NAME, --file TLD, "
    "--ivg, --index|--boring FILE, --save DIR, ANSWERS, --medium SOURCE, --wizard, --editions ...)",
    [](const QStringList& args) {
        if (args.size() < 2) {
            DvTool::Err(QStringLiteral("usage: dvtool grab FORM OUT.png [--task DIR] [--size WxH]"));
            return 2;
        }
        const auto maker = Makers().find(args[0]);
        if (maker == Makers().end()) {
            ListForms(QStringLiteral("unknown window: ") + args[0] + QStringLiteral("; known windows:"));
            return 2;
        }
        DvFormContext context;
        QSize size;
        for (qsizetype i = 2; i < args.size(); ++i) {
            const QString& arg = args[i];
            if ((arg == QLatin1String("--task") || arg == QLatin1String("--size")) && i + 1 < args.size()) {
                const QString value = args[++i];
                if (arg == QLatin1String("--task")) {
                    context.TaskFolder = QFileInfo(value).absoluteFilePath();
                } else {
                    const QStringList parts = value.split(QLatin1Char('x'));
                    bool okW = false, okH = false;
                    if (parts.size() == 2)
                        size = QSize(parts[0].toInt(&okW), parts[1].toInt(&okH));
                    if (!okW || !okH || size.width() <= 0 || size.height() <= 0) {
                        DvTool::Err(QStringLiteral("bad size: ") + value);
                        return 2;
                    }
                }
            } else {
                context.Options << arg;
            }
        }

        mdlDBAccess::InitDatabaseEngine(false);
        if (!context.TaskFolder.isEmpty() && !mdlDBAccess::OpenTask(context.TaskFolder)) {
            DvTool::Err(QStringLiteral("cannot open the task: ") + context.TaskFolder);
            mdlDBAccess::ReleaseDatabases();
            return 1;
        }
        int result = 0;
        {
            std::unique_ptr<QWidget> window(maker->second(context));
            if (!window) {
                result = context.BadUsage ? 2 : 1;
            } else {
                if (size.isValid())
                    window->resize(size);
                // Shown without activation: a picture must not run what a window does when the user
                // first brings it to the front (the main window's start dialog).
                window->setAttribute(Qt::WA_ShowWithoutActivating);
                window->show();
                LetEventsRun();
                // A window that shows itself maximised (the stored state) takes the asked size too.
                if (size.isValid() && window->size() != size) {
                    window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
                    window->resize(size);
                    LetEventsRun();
                }
                QImage picture(window->size(), QImage::Format_ARGB32);
                picture.fill(Qt::white);
                QPainter painter(&picture);
                window->render(&painter);
                painter.end();
                if (!picture.save(args[1], "PNG")) {
                    DvTool::Err(QStringLiteral("cannot write: ") + args[1]);
                    result = 1;
                }
                window->hide();
            }
        }
        if (!context.TaskFolder.isEmpty())
            mdlDBAccess::CloseTask();
        mdlDBAccess::ReleaseDatabases();
        return result;
    });

namespace {

// Several windows walked each in a process of its own, a few at a time, as grab builds one: the windows
// of one area share state that no second copy of them was made for. A window holds its task for as
// long as it is open and refuses another program's open of it, so each process slot walks a copy of
// the task of its own. Their lines in the order of the names; failed<TAB>FORM for a window whose
// process crashed, failed or ran past two minutes.
int WalkEach(const QStringList& names, const DvFormContext& context) {
    constexpr int kSlots = 4;
    QTemporaryDir copies;
    QStringList slotTasks;
    for (int slot = 0; slot < kSlots && !context.TaskFolder.isEmpty(); ++slot) {
        const QString folder = copies.filePath(QString::number(slot));
        if (!copies.isValid() || !QDir().mkpath(folder) ||
            basShell::CopyFiles(context.TaskFolder, folder, basShell::FOF_SILENT | basShell::FOF_NOCONFIRMATION,
                                nullptr, QString()) != 0) {
            DvTool::Err(QStringLiteral("cannot copy the task for the walk: ") + context.TaskFolder);
            return 1;
        }
        slotTasks << folder + QLatin1Char('/') + QFileInfo(context.TaskFolder).fileName();
    }
    bool found = false;
    struct Walker {
        std::unique_ptr<QProcess> process;
        int slot;
    };
    std::vector<Walker> running;
    const auto finish = [&found](QProcess& one) {
        const QString name = one.arguments().value(1);
        if (!one.waitForFinished(120000)) {  // a window that never settles fails
            one.kill();
            one.waitForFinished();
        }
        const QStringList lines =
            QString::fromUtf8(one.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& line : lines)
            DvTool::Out(line);
        // Exit 1 says a label was found, which names it; without a line the window's process failed
        // (its task not opened, a sanitizer's finding).
        if (one.exitStatus() != QProcess::NormalExit || one.exitCode() > 1 || (one.exitCode() == 1 && lines.isEmpty()))
            DvTool::Out(QStringLiteral("failed\t") + name);
        found = found || one.exitStatus() != QProcess::NormalExit || one.exitCode() != 0;
    };
    for (const QString& name : names) {
        int slot = static_cast<int>(running.size());
        if (slot == kSlots) {
            finish(*running.front().process);
            slot = running.front().slot;
            running.erase(running.begin());
        }
        QStringList options{QStringLiteral("mnemonics"), name};
        if (!slotTasks.isEmpty())
            options << QStringLiteral("--task") << slotTasks[slot];
        options << context.Options;
        running.push_back({std::make_unique<QProcess>(), slot});
        running.back().process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        running.back().process->start(QCoreApplication::applicationFilePath(), options);
    }
    for (auto& one : running)
        finish(*one.process);
    return found ? 1 : 0;
}

}  // namespace

// mnemonics [FORM ...] [--task DIR] [window options]: walks the windows named (every window grab can
// build when none is), each built and shown as grab shows it, and prints FORM<TAB>TEXT for each label
// of it, on any of its pages, whose text names a mnemonic while it has no buddy (the window draws the
// "&" and the key reaches nothing); unbuilt<TAB>FORM for a window that needs options to be built. Exit
// 1 when such a label was found or a window failed.
static DvCommandRegistrar mnemonicsCommand(
    "mnemonics", "[FORM ...] [--task DIR] [window options]   (labels with a mnemonic and no buddy, FORM<TAB>TEXT)",
    [](const QStringList& args) {
        QStringList names;
        DvFormContext context;
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--task") && i + 1 < args.size())
                context.TaskFolder = QFileInfo(args[++i]).absoluteFilePath();
            else if (context.Options.isEmpty() && !args[i].startsWith(QLatin1String("--")))
                names << args[i];
            else
                context.Options << args[i];
        }
        for (const QString& name : names) {
            if (Makers().find(name) == Makers().end()) {
                ListForms(QStringLiteral("unknown window: ") + name + QStringLiteral("; known windows:"));
                return 2;
            }
        }
        if (names.isEmpty())
            for (const auto& entry : Makers())
                names << entry.first;
        if (names.size() > 1)
            return WalkEach(names, context);
        mdlDBAccess::InitDatabaseEngine(false);
        if (!context.TaskFolder.isEmpty() && !mdlDBAccess::OpenTask(context.TaskFolder)) {
            DvTool::Err(QStringLiteral("cannot open the task: ") + context.TaskFolder);
            mdlDBAccess::ReleaseDatabases();
            return 1;
        }
        bool found = false;
        for (const QString& name : names) {
            std::unique_ptr<QWidget> window(Makers()[name](context));
            if (!window) {
                DvTool::Out(QStringLiteral("unbuilt\t") + name);
                continue;
            }
            window->setAttribute(Qt::WA_ShowWithoutActivating);
            window->show();
            LetEventsRun();
            for (const QString& text : LabelMnemonics::UndrawnMnemonics(window.get(), true)) {
                DvTool::Out(name + QLatin1Char('\t') + text);
                found = true;
            }
            window->hide();
        }
        if (!context.TaskFolder.isEmpty())
            mdlDBAccess::CloseTask();
        mdlDBAccess::ReleaseDatabases();
        return found ? 1 : 0;
    });
