#include "tools/dvtool/DvCommand.h"

#include "main/items/BoringDataSheet.h"

#include <QFileInfo>

using namespace DvD20;

// The files a data-sheet exchange file refers to, one full path a line, in the reader's order.
static DvCommandRegistrar
    datasheetCommand("datasheet",
                     "FILE   (the files the data sheet refers to, one a line; exit 1 when FILE is no file)",
                     [](const QStringList& args) {
                         if (args.size() != 1) {
                             DvTool::Err(QStringLiteral("usage: dvtool datasheet FILE"));
                             return 2;
                         }
                         BoringDataSheet sheet;
                         if (!sheet.Parse(QFileInfo(args[0]).absoluteFilePath())) {
                             DvTool::Err(QStringLiteral("ファイル '%1' が見つかりません。").arg(args[0]));
                             return 1;
                         }
                         for (int i = 1; i <= sheet.RefFilesCount(); ++i)
                             DvTool::Out(sheet.RefFiles(i));
                         return 0;
                     });
