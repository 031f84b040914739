#include "tools/dvtool/DvCommand.h"

#include "taskdb/ImportJournal.h"
#include "taskdb/TaskFiles.h"
#include "taskdb/mdlDBAccess.h"

#include <QFileInfo>

using namespace DvD20;

// task standards: in cmd_item.cpp.
int TaskStandardsCommand(const QStringList& args);

// task create DIR: the task folder with its sub-folders and both databases from the templates.
// task open DIR: opens the task as the main program does (schema upgrade included), prints the eight
// applied-standards codes in record order, then a line "repaired<TAB>text" for each thing the open
// repaired (an import that died, finished or rolled back), and closes it again. A task an import
// into a new task left unfinished is refused (exit 1); so is a task a live import holds, with the
// line "refused<TAB>text" naming it (nothing of the task touched). Windows and other opens of the
// task are no refusal: the open goes on beside them.
static DvCommandRegistrar taskCommand(
    "task", "create DIR | open DIR | standards DIR [INDEXD DRAWING PHOTO SURVEY BORING]   (task folders)",
    [](const QStringList& args) {
        if (!args.isEmpty() && args[0] == QLatin1String("standards"))
            return TaskStandardsCommand(args);
        if (args.size() != 2 || (args[0] != QLatin1String("create") && args[0] != QLatin1String("open"))) {
            DvTool::Err(QStringLiteral("usage: dvtool task create DIR | dvtool task open DIR"));
            return 2;
        }
        // The task routines take full paths, as the programs hand them over.
        const QString folder = QFileInfo(args[1]).absoluteFilePath();
        if (args[0] == QLatin1String("create"))
            return mdlDBAccess::CreateTaskFolder(folder) ? 0 : 1;

        mdlDBAccess::InitDatabaseEngine(false);
        const auto refuse = [](const QString& live) {
            DvTool::Out(QStringLiteral("refused\t") + DvTool::Escape(live));
            DvTool::Err(live);
            mdlDBAccess::ReleaseDatabases();
            return 1;
        };
        // An import into a new task still at work: the task is its, not unfinished.
        if (const QString live = ImportJournal::LiveImport(folder); !live.isEmpty())
            return refuse(live);
        if (ImportJournal::IsIncomplete(folder)) {
            DvTool::Err(ImportJournal::IncompleteTaskMessage() + QStringLiteral(": ") + folder);
            return 1;
        }
        if (!mdlDBAccess::OpenTask(folder)) {
            if (!ImportJournal::RefusedAtOpen().isEmpty())
                return refuse(ImportJournal::RefusedAtOpen());
            // A folder without the task database holds no task, whatever else (a dead run's lock) lies there.
            DvTool::Err((QFileInfo(TaskFiles::DatabaseIn(folder)).isFile()
                             ? QStringLiteral("cannot open the task: ")
                             : QStringLiteral("the folder holds no task: ")) +
                        folder);
            mdlDBAccess::ReleaseDatabases();
            return 1;
        }
        const AppliedStandards s = mdlDBAccess::GetAppliedStandards();
        QStringList codes;
        for (qint32 code : {s.IndexC, s.IndexD, s.Photo, s.Drawing, s.DrawingS, s.DrawingF, s.Survey, s.Boring})
            codes << QString::number(code);
        DvTool::Out(codes.join(QLatin1Char(' ')));
        for (const QString& line : ImportJournal::RepairsAtOpen())
            DvTool::Out(QStringLiteral("repaired\t") + line);
        mdlDBAccess::CloseTask();
        mdlDBAccess::ReleaseDatabases();
        return 0;
    });
