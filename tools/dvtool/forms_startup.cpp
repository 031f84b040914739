// The windows of the program's start: the main window frame and the start-up forms.
#include "tools/dvtool/FormRegistry.h"

#include "main/mainwindow/frmMain.h"
#include "main/startup/frmCreateNewD.h"
#include "main/startup/frmSelectStandardD.h"
#include "main/startup/frmSelectTask.h"
#include "main/startup/frmSplash.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/ui/TreeView.h"
#include "tools/dvtool/DvCommand.h"

#include <QEvent>
#include <QTimer>

using namespace DvD20;

namespace {
// Keeps activation from the main window: its first activation opens the start dialog, which a
// picture must not wait for.
class NoActivation : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ActivationChange; }
};
}  // namespace

static DvFormRegistrar mainForm("frmMain", [](const DvFormContext& context) -> QWidget* {
    if (context.Options.contains(QStringLiteral("--node")) && context.TaskFolder.isEmpty()) {
        context.BadUsage = true;
        DvTool::Err(QStringLiteral("usage: dvtool grab frmMain OUT.png --task DIR --node KEY"));
        return nullptr;
    }
    auto* form = new frmMain();
    form->installEventFilter(new NoActivation(form));
    if (!context.TaskFolder.isEmpty()) {
        // The main window opens the task itself, as after the start dialog.
        mdlDBAccess::CloseTask();
        form->OpenTaskFolder(context.TaskFolder);
    }
    // --node KEY (with --task): the tree gets the focus, the node is selected, marked and clicked.
    const QString node = context.Option(QStringLiteral("--node"));
    if (context.Options.contains(QStringLiteral("--node"))) {
        TreeNode* target = form->tvwFolderView->Node(node);
        if (!target) {
            DvTool::Err(QStringLiteral("no such node: ") + node);
            delete form;
            return nullptr;
        }
        form->tvwFolderView->setFocus();
        form->tvwFolderView->SetSelectedItem(target);
        target->SetSelected(true);
        form->tvwFolderView_NodeClick(target);
    }
    // The deferred ticks run before the picture.
    if (form->tmrTreeClick->isActive())
        form->tmrTreeClick_Timer();
    if (!node.isEmpty())
        form->ShowTreeNodeHint();
    return form;
});

static DvFormRegistrar splashForm("frmSplash", [](const DvFormContext&) -> QWidget* {
    auto* form = new frmSplash();
    form->SetVersionInfoMode(false);
    return form;
});

static DvFormRegistrar selectTaskForm("frmSelectTask",
                                      [](const DvFormContext&) -> QWidget* { return new frmSelectTask(); });

static DvFormRegistrar createNewForm("frmCreateNewD",
                                     [](const DvFormContext&) -> QWidget* { return new frmCreateNewD(); });

static DvFormRegistrar selectStandardForm("frmSelectStandardD",
                                          [](const DvFormContext&) -> QWidget* { return new frmSelectStandardD(); });
