// report and report-tree: the report window of a data check seen from outside.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/ReportSource.h"

#include "datacheck/report/frmDataCheckReportTree.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/TreeView.h"

#include <QFileInfo>

using namespace DvDCD2;

namespace {

// Splits the arguments into the positional ones and the switches (with the value of --node and
// --editions); false on an unknown switch.
bool SplitArgs(const QStringList& args, QStringList& positional, QStringList& options, QString& node) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Only the switches meant for BuildReportSource go into options. --editions is followed
        // there by its value as a separate entry.
        if (a == QLatin1String("--wizard")) {
            options.append(a);
        } else if (a == QLatin1String("--editions") && i + 1 < args.size()) {
            options.append(a);
            options.append(args[++i]);
        } else if (a == QLatin1String("--node") && i + 1 < args.size()) {
            // A --node that comes last has no value, misses this branch and is refused as an
            // unknown switch by the next one.
            node = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return false;
        } else {
            positional.append(a);
        }
    }
    return true;
}

int RunReport(const QStringList& args) {
    QStringList positional, options;
    QString node;
    // Looked up separately because an empty node text alone cannot tell a missing --node from one
    // given an empty key. The second case is a usage error.
    const bool hasNode = args.contains(QStringLiteral("--node"));
    if (!SplitArgs(args, positional, options, node) || positional.size() != 2 || (hasNode && node.isEmpty())) {
        DvTool::Err(QStringLiteral(
            "usage: dvtool report SOURCE OUT [--wizard] [--node KEY] [--editions IC,ID,P,DR,DS,DF,S,B]"));
        return 2;
    }
    ReportSource source;
    QString error;
    // A nonzero result is already the exit code to hand back, with its text in error.
    if (const int refused = BuildReportSource(positional[0], options, source, error); refused != 0) {
        DvTool::Err(error);
        return refused;
    }
    frmDataCheckReportTree* window = source.Window;
    if (hasNode) {
        // The key must exist and choosing it must lead to a view other than mode 3, the one
        // treated here as having no list to save.
        if (!window->ChooseNode(node) || window->ViewMode() == 3) {
            DvTool::Err(QStringLiteral("no list for node: ") + node);
            return 2;
        }
    }
    const QString target = QFileInfo(positional[1]).absoluteFilePath();
    // The save asks for a file name through FileDialogs, so the answerer supplies OUT as a full
    // path. It is cleared right after the save so that no later dialog gets this answer.
    FileDialogs::SetAnswerer([target](const FileDialogs::Request&, bool) { return QStringList{target}; });
    // 0 saves for the node chosen above, 1 is used when no node was given.
    const auto outcome = window->SaveCheckResults(hasNode ? 0 : 1);
    FileDialogs::ClearAnswerer();
    switch (outcome) {
    // The file can be written and the exit code still be 1, when the source did not complete.
    // Nothing to save gives 3, any other outcome 4, and 2 stays for usage errors and nodes without
    // a list.
    case frmDataCheckReportTree::SaveWritten: return source.Completed ? 0 : 1;
    case frmDataCheckReportTree::SaveNothing: return 3;
    default: return 4;
    }
}

int RunReportTree(const QStringList& args) {
    QStringList positional, options;
    QString node;
    // SplitArgs is shared with the report command and accepts --node, so the switch has to be
    // refused here, even with an empty value.
    if (!SplitArgs(args, positional, options, node) || positional.size() != 1 || !node.isEmpty() ||
        args.contains(QStringLiteral("--node"))) {
        DvTool::Err(QStringLiteral("usage: dvtool report-tree SOURCE [--wizard] [--editions IC,ID,P,DR,DS,DF,S,B]"));
        return 2;
    }
    ReportSource source;
    QString error;
    if (const int refused = BuildReportSource(positional[0], options, source, error); refused != 0) {
        DvTool::Err(error);
        return refused;
    }
    for (TreeNode* n : source.Window->tvwMain->Nodes()) {
        // One line per node: depth, key, text, tag, image and 1 or 0 for expanded.
        DvTool::Out(QString::number(frmDataCheckReportTree::NodeDepth(n)) + QLatin1Char('\t') +
                    DvTool::Escape(n->Key()) + QLatin1Char('\t') + DvTool::Escape(n->Text()) + QLatin1Char('\t') +
                    DvTool::Escape(n->Tag()) + QLatin1Char('\t') + DvTool::Escape(n->Image()) + QLatin1Char('\t') +
                    (n->Expanded() ? QStringLiteral("1") : QStringLiteral("0")));
    }
    return source.Completed ? 0 : 1;
}

}  // namespace

static DvCommandRegistrar reportCommand(
    "report",
    "SOURCE OUT [--wizard] [--node KEY] [--editions IC,ID,P,DR,DS,DF,S,B]   (the report window's saved check results)",
    RunReport);
static DvCommandRegistrar
    reportTreeCommand("report-tree",
                      "SOURCE [--wizard] [--editions IC,ID,P,DR,DS,DF,S,B]   (the nodes of the report window's tree)",
                      RunReportTree);
