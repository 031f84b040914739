#include "tools/dvtool/DvCommand.h"

#include "common/SimpleMapi.h"
#include "main/mainwindow/mdlSendMail.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace DvD20;

// mail DIR NODE [DOC ...]: the mail built with NODE selected and the DOC rows selected, printed as the
// mail program's arguments (one a line) instead of starting it.
static DvCommandRegistrar mailCommand(
    "mail", "DIR NODE [DOC ...]   (the mail of the selected items, as xdg-email arguments)",
    [](const QStringList& args) {
        if (args.size() < 2) {
            DvTool::Err(QStringLiteral("usage: dvtool mail DIR NODE [DOC ...]"));
            return 2;
        }
        mdlDBAccess::InitDatabaseEngine(false);
        if (!mdlDBAccess::OpenTask(QFileInfo(args[0]).absoluteFilePath())) {
            DvTool::Err(QStringLiteral("cannot open the task: ") + args[0]);
            mdlDBAccess::ReleaseDatabases();
            return 1;
        }
        // Nothing is started: the arguments are printed, so no mail program has to be installed.
        mapSession::SetMailProgramOverride(QCoreApplication::applicationFilePath());
        mapMessages::SetLauncher([](const QString&, const QStringList& arguments) {
            for (const QString& argument : arguments)
                DvTool::Out(DvTool::Escape(argument));
            return true;
        });
        mdlSendMail::SetSizeQuestion([](qint32 limit, QWidget*) {
            DvTool::Err(QStringLiteral("添付するファイルの合計が ' %1 KB ' 以上になっています。").arg(limit));
            return true;  // the question's default button
        });
        mapSession session;
        mapMessages messages;
        const bool built = mdlSendMail::BuildMailMessage(args[1], args.mid(2), &session, &messages);
        if (!built && Err::Number() != 0)
            DvTool::Err(Err::Take().Description);
        mapMessages::SetLauncher({});
        mapSession::SetMailProgramOverride(QString());
        mdlDBAccess::CloseTask();
        mdlDBAccess::ReleaseDatabases();
        return built ? 0 : 1;
    });
