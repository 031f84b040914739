#include "main/services/mdlOpenFile.h"

#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basShell.h"
#include "taskdb/mdlDBAccess.h"

#include <QFileInfo>
#include <QProcess>

namespace DvD20::mdlOpenFile {

namespace {
Starter gStarter;
}

void SetStarter(Starter starter) { gStarter = std::move(starter); }

int OpenWithLinkedApp(const QString& file, QWidget* owner, const QString& parameters, const QString& folder,
                      bool showErrors) {
    if (!basFileExist::FileExists(file))
        return 0;
    const QString name = QFileInfo(file).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString program = mdlDBAccess::GetLinkedApplication(dot >= 0 ? name.mid(dot + 1) : QString());
    if (!program.isEmpty()) {
        // The file is one argument of its own, never part of a command line.
        const QString path = QFileInfo(file).absoluteFilePath();
        const QString workingFolder = QFileInfo(file).absolutePath();
        const bool started = gStarter ? gStarter(program, {path}, workingFolder)
                                      : QProcess::startDetached(program, {path}, workingFolder);
        if (started)
            return basShell::kExecuteSuccess;
    }
    return basShell::OpenFile(file, owner, parameters, folder, showErrors);
}

}  // namespace DvD20::mdlOpenFile
