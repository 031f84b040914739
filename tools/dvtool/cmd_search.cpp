/*
 * Provides two read-out commands over a task: a text search that prints its hits and a scan for
 * registered files missing on disk. Both open the task with OpenTaskAt and end with
 * CloseTaskAgain, and both return 2 for bad usage and 1 for a failed open or query. The search
 * plays the part of the main window for SearchDriver: hooks supply the request and the selected
 * node, print each hit and note when the pass is over.
 */
#include "tools/dvtool/DvCommand.h"

#include "main/search/SearchDriver.h"
#include "main/search/mdlSearchD.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"

#include <QFileInfo>

using namespace DvD20;

namespace {

// On failure it has already printed the message and released the databases, so the caller just
// returns. After true the caller owes a CloseTaskAgain.
bool OpenTaskAt(const QString& dir) {
    mdlDBAccess::InitDatabaseEngine(false);
    if (mdlDBAccess::OpenTask(QFileInfo(dir).absoluteFilePath()))
        return true;
    DvTool::Err(QStringLiteral("cannot open the task: ") + dir);
    mdlDBAccess::ReleaseDatabases();
    return false;
}

// Undoes a successful OpenTaskAt: the task is closed before the databases are released.
void CloseTaskAgain() {
    mdlDBAccess::CloseTask();
    mdlDBAccess::ReleaseDatabases();
}

// The number of borings, one per row of the boring table.
int BoringRows() {
    return mdlDBAccess::CountRecords(mdlDBAccess::GetTaskDatabase(), QStringLiteral("tBORING"), {}, {});
}

}  // namespace

// search DIR TEXT [--folder KEY [--parent KEY]]: the dialog's request, then DATA_SEARCHNEXT until the
// pass ends; one line per hit shown: step, node key, number text.
static DvCommandRegistrar
    searchCommand("search", "DIR TEXT [--folder KEY [--parent KEY]]   (text search over a task, hits in tree order)",
                  [](const QStringList& args) {
                      QString folderKey, parentKey;
                      QStringList plain;
                      for (int i = 0; i < args.size(); ++i) {
                          if (args[i] == QLatin1String("--folder") && i + 1 < args.size())
                              folderKey = args[++i];
                          else if (args[i] == QLatin1String("--parent") && i + 1 < args.size())
                              parentKey = args[++i];
                          else
                              plain << args[i];
                      }
                      // An empty search text is refused, and so is a parent key without the folder
                      // key it belongs to.
                      if (plain.size() != 2 || plain[1].isEmpty() || (!parentKey.isEmpty() && folderKey.isEmpty())) {
                          DvTool::Err(QStringLiteral("usage: dvtool search DIR TEXT [--folder KEY [--parent KEY]]"));
                          return 2;
                      }
                      if (!OpenTaskAt(plain[0]))
                          return 1;
                      const QString text = plain[1];
                      // 1 when a folder was named, 0 otherwise. DialogState hands it to the driver
                      // together with the text, in place of the search dialog.
                      const int target = folderKey.isEmpty() ? 0 : 1;
                      bool queryFailed = false;
                      bool passEnded = false;
                      // The hooks must exist before the driver is constructed, yet Jump needs the
                      // driver's mHitStep. Jump captures this pointer by reference, so it sees the
                      // address set after construction, which must happen before SearchNext.
                      SearchDriver* driverPtr = nullptr;
                      SearchDriver::Hooks hooks;
                      hooks.DialogState = [&](QString& t, int& g) {
                          t = text;
                          g = target;
                          return true;
                      };
                      // False tells the driver that no node is selected, which is the case when no
                      // --folder was given.
                      hooks.SelectedNode = [&](QString& key, QString& parent) {
                          if (folderKey.isEmpty())
                              return false;
                          key = folderKey;
                          parent = parentKey;
                          return true;
                      };
                      hooks.BoringCount = [] { return BoringRows(); };
                      hooks.Jump = [&](const QString& key, const QString& number) {
                          DvTool::Out(QString::number(driverPtr->mHitStep) + QLatin1Char('\t') + DvTool::Escape(key) +
                                      QLatin1Char('\t') + number);
                      };
                      // The driver's closing message is what ends the loop below, so this hook is
                      // the only place that sets passEnded.
                      hooks.Inform = [&](const QString& message) {
                          DvTool::Err(message);
                          passEnded = true;
                      };
                      // A query error is printed and remembered for the exit code only. It does
                      // not stop the pass, and hits already printed stand.
                      hooks.ShowPendingError = [&] {
                          DvTool::Err(Err::Take().Description);
                          queryFailed = true;
                      };
                      SearchDriver driver(hooks);
                      driverPtr = &driver;
                      // Starts the pass. It may already reach the end, which is why the loop tests
                      // passEnded before its first FindNextHit.
                      driver.SearchNext(1);
                      // A pass has at most one stop per hit; the bound only guards against a loop.
                      for (int guard = 0; !passEnded && guard < 1000000; ++guard)
                          driver.FindNextHit();
                      // The driver lets go of what it holds while the task is still open.
                      driver.ReleaseAll();
                      CloseTaskAgain();
                      return queryFailed ? 1 : 0;
                  });

// missing DIR: the entries of the missing-file scan: RuleType, kind text, ID, Text, FileName, jump key.
static DvCommandRegistrar
    missingCommand("missing", "DIR   (registered files missing on disk)", [](const QStringList& args) {
        if (args.size() != 1) {
            DvTool::Err(QStringLiteral("usage: dvtool missing DIR"));
            return 2;
        }
        if (!OpenTaskAt(args[0]))
            return 1;
        // Clears errors left from earlier queries, so that the check after the scan speaks for
        // this scan alone.
        mdlSearchD::ResetQueryErrors();
        SearchResultsRef list = mdlSearchD::ScanMissingFiles();
        // Kept in a variable because the error is taken out next, while the exit code is needed at
        // the end. The entries found are printed even when a query failed.
        const bool failed = mdlSearchD::HasQueryError();
        if (failed)
            DvTool::Err(mdlSearchD::TakeFirstQueryError().Description);
        for (const auto& entry : *list)
            DvTool::Out(QStringList{QString::number(entry->RuleType()),
                                    DvTool::Escape(mdlSearchD::MissingKindText(*entry)), QString::number(entry->ID()),
                                    DvTool::Escape(entry->Text()), DvTool::Escape(entry->FileName()),
                                    DvTool::Escape(mdlSearchD::MissingJumpKey(*entry))}
                            .join(QLatin1Char('\t')));
        CloseTaskAgain();
        return failed ? 1 : 0;
    });
