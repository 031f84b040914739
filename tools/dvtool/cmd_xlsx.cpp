#include "tools/dvtool/DvCommand.h"

#include "main/mainwindow/mdlExcelExport.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/TaskFiles.h"
#include "platform/base/ErrObject.h"

#include <QDir>
#include <QFileInfo>

using namespace DvD20;

// xlsx DIR OUT.xlsx: the list of delivered files; xlsx DIR --note: the delivery note (not opened).
static DvCommandRegistrar xlsxCommand(
    "xlsx", "DIR OUT.xlsx | DIR --note   (the list of delivered files, the delivery note)",
    [](const QStringList& args) {
        if (args.size() != 2) {
            DvTool::Err(QStringLiteral("usage: dvtool xlsx DIR OUT.xlsx | dvtool xlsx DIR --note"));
            return 2;
        }
        const QString folder = QFileInfo(args[0]).absoluteFilePath();
        mdlDBAccess::InitDatabaseEngine(false);
        if (!mdlDBAccess::OpenTask(folder)) {
            DvTool::Err(QStringLiteral("cannot open the task: ") + folder);
            mdlDBAccess::ReleaseDatabases();
            return 1;
        }
        int rc = 0;
        if (args[1] == QLatin1String("--note")) {
            QString path;
            const auto result = mdlExcelExport::CreateDeliveryNoteBook(nullptr, false, &path);
            if (result == mdlExcelExport::NoteFailed)
                rc = 1;
            else
                DvTool::Out((result == mdlExcelExport::NoteCreated ? QStringLiteral("created\t")
                                                                   : QStringLiteral("existing\t")) +
                            DvTool::Escape(path));
        } else if (!QFileInfo::exists(QDir(folder).filePath(DvD20::TaskFiles::FileListLogName()))) {
            DvTool::Err(QStringLiteral("提出データが作成されていないため、提出ファイル一覧を出力できません。"));
            rc = 1;
        } else {
            QList<mdlExcelExport::SheetSummary> summary;
            if (!mdlExcelExport::CreateFileListBook(QFileInfo(args[1]).absoluteFilePath(),
                                                    mdlDBAccess::GetAppliedStandards(), false, &summary))
                rc = 1;
            for (const auto& sheet : summary)
                DvTool::Out(QStringLiteral("%1\t%2\t%3").arg(sheet.Number).arg(sheet.Name).arg(sheet.Entries));
        }
        Err::Clear();
        mdlDBAccess::CloseTask();
        mdlDBAccess::ReleaseDatabases();
        return rc;
    });
