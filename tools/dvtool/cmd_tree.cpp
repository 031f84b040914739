// The main window's tree, lists and hints as text:
//   tree DIR                     every node in display order: depth, key, caption, count suffix
//   list DIR KEY [--files [ITEM]] the document list (or file list) after clicking node KEY (and row ITEM)
//   hint [--list] KEY            the hint shown for a selected node KEY: entry, title, detail
#include "tools/dvtool/DvCommand.h"

#include "common/StringTable.h"
#include "main/mainwindow/frmMain.h"
#include "main/mainwindow/NodeKeys.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <memory>

using namespace DvD20;

namespace {
// Escapes each field before joining, so the tabs in the output line are the separators put in
// here.
QString Row(const QStringList& fields) {
    QStringList escaped;
    for (const QString& f : fields)
        escaped << DvTool::Escape(f);
    return escaped.join(QLatin1Char('\t'));
}

// Opens the task in an offscreen main window as the program does and runs the deferred ticks; null
// (the message the window showed on standard error) when the task cannot be opened.
std::unique_ptr<frmMain> OpenWindow(const QString& dir) {
    QString shown;
    // Keeps only the first message, so a follow-up message cannot hide the cause. The lambda
    // refers to the local variable shown, so the answerer must be cleared before this function
    // returns.
    MsgBox::SetAnswerer([&shown](const MsgBox::Request& request) {
        if (shown.isEmpty())
            shown = request.Prompt;
        return MsgBox::DefaultAnswer(request.Buttons);
    });
    mdlDBAccess::InitDatabaseEngine(false);
    auto form = std::make_unique<frmMain>();
    form->OpenTaskFolder(QFileInfo(dir).absoluteFilePath());
    MsgBox::ClearAnswerer();
    // OpenTaskFolder's outcome is read from the window's state. On null the window is already
    // gone, but the databases set up above are still held, and the caller has to release them.
    if (!form->TaskShown()) {
        DvTool::Err(DvTool::Escape(shown.isEmpty() ? QStringLiteral("cannot open the task: ") + dir : shown));
        return nullptr;
    }
    // No event loop runs here to fire the timer, so a pending tick is carried out by a direct
    // call.
    if (form->tmrTreeClick->isActive())
        form->tmrTreeClick_Timer();
    return form;
}

// The window is destroyed before the task it shows is closed, and the databases are released last.
// Takes the pointer by reference, so the caller's form is null afterwards.
void Finish(std::unique_ptr<frmMain>& form) {
    form.reset();
    mdlDBAccess::CloseTask();
    mdlDBAccess::ReleaseDatabases();
}

// The key, tag and column texts of a list in display order.
void PrintList(ListView* list, const QString& dir) {
    QList<ColumnHeader*> columns;
    // Columns count from 1. They are sorted by their position on screen, which can differ from
    // their index; equal positions keep index order.
    for (int i = 1; i <= list->ColumnCount(); ++i)
        columns << list->Column(i);
    std::stable_sort(columns.begin(), columns.end(),
                     [](ColumnHeader* a, ColumnHeader* b) { return a->Position() < b->Position(); });
    QStringList head = {QStringLiteral("key"), QStringLiteral("tag")};
    for (ColumnHeader* c : columns)
        head << c->Text();
    DvTool::Out(Row(head));
    const QDir base(dir);
    for (ListItem* item : list->Items()) {
        // Tags that hold a path are printed relative to the task folder: with /t/a as the folder,
        // /t/a/x/f.txt becomes x/f.txt. An empty tag stays empty.
        QStringList fields = {item->Key(), item->Tag().isEmpty() ? QString() : base.relativeFilePath(item->Tag())};
        // The index, not the place after sorting, selects the text: column 1 is the item's own
        // text and column 3 is sub-item 2.
        for (ColumnHeader* c : columns)
            fields << (c->Index() == 1 ? item->Text() : item->SubItem(c->Index() - 1));
        DvTool::Out(Row(fields));
    }
}
}  // namespace

static DvCommandRegistrar treeCommand("tree", "DIR   (the main window's tree of a task)", [](const QStringList& args) {
    if (args.size() != 1) {
        DvTool::Err(QStringLiteral("usage: dvtool tree DIR"));
        return 2;
    }
    std::unique_ptr<frmMain> form = OpenWindow(args[0]);
    if (!form) {
        // Finish is not used on this path because no task was opened; only the databases need
        // releasing.
        mdlDBAccess::ReleaseDatabases();
        return 1;
    }
    for (TreeNode* node : form->tvwFolderView->Nodes())
        DvTool::Out(Row({QString::number(frmMain::GetNodeDepth(node)), node->Key(), node->Text(), node->Tag()}));
    Finish(form);
    return 0;
});

static DvCommandRegistrar listCommand(
    "list", "DIR KEY [--files [ITEM]]   (the document or file list after a node click)", [](const QStringList& args) {
        // ITEM is accepted only after --files, so a third argument must be that switch.
        if (args.size() < 2 || args.size() > 4 || (args.size() >= 3 && args[2] != QLatin1String("--files"))) {
            DvTool::Err(QStringLiteral("usage: dvtool list DIR KEY [--files [ITEM]]"));
            return 2;
        }
        const bool files = args.size() >= 3;
        const QString item = args.size() == 4 ? args[3] : QString();
        std::unique_ptr<frmMain> form = OpenWindow(args[0]);
        if (!form) {
            mdlDBAccess::ReleaseDatabases();
            return 1;
        }
        TreeNode* node = form->tvwFolderView->Node(args[1]);
        if (!node) {
            DvTool::Err(QStringLiteral("no such node: ") + args[1]);
            Finish(form);
            return 1;
        }
        form->tvwFolderView->setFocus();
        // The selection is put in place before the click handler is called, as it would be after a
        // real click.
        form->tvwFolderView->SetSelectedItem(node);
        node->SetSelected(true);
        form->tvwFolderView_NodeClick(node);
        // The click's deferred part is run at once, because the lists are read right afterwards.
        form->tmrTreeClick_Timer();
        if (!item.isEmpty()) {
            // Rows are looked up in the document list, which the node click has to fill first.
            // Clicking the row then leads to its files.
            ListItem* row = form->lvwDocView->Item(item);
            if (!row) {
                DvTool::Err(QStringLiteral("no such row: ") + item);
                Finish(form);
                return 1;
            }
            form->lvwDocView->SetSelectedItem(row);
            row->SetSelected(true);
            form->lvwDocView_ItemClick();
        }
        // A bit set of the visible panes: 4 is tested for the file list, 1 for the document list.
        // If the wanted pane is not shown, nothing is printed and the exit code is still 0.
        const int panes = form->PaneSet();
        if (files ? (panes & 4) : (panes & 1))
            PrintList(files ? form->lvwFileView : form->lvwDocView, QFileInfo(args[0]).absoluteFilePath());
        Finish(form);
        return 0;
    });

static DvCommandRegistrar hintCommand("hint", "[--list] KEY   (the hint of a selected node)",
                                      [](const QStringList& args) {
                                          const bool list = !args.isEmpty() && args[0] == QLatin1String("--list");
                                          // "--list" alone is refused, since the switch then needs
                                          // a key after it.
                                          if (args.size() != (list ? 2 : 1)) {
                                              DvTool::Err(QStringLiteral("usage: dvtool hint [--list] KEY"));
                                              return 2;
                                          }
                                          const long entry = NodeKeys::HintEntry(args.last(), list);
                                          const QString text = StringTable::Text(QStringLiteral("DvD20"), entry);
                                          // The string holds title and detail separated by a NUL
                                          // character. Without one, the whole text is the title
                                          // and the detail field stays empty.
                                          const int nul = text.indexOf(QChar(0));
                                          DvTool::Out(Row({QString::number(entry), nul < 0 ? text : text.left(nul),
                                                           nul < 0 ? QString() : text.mid(nul + 1)}));
                                          return 0;
                                      });
