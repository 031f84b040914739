// The hint area under the tree: a title and a detail text from the main program's string table for
// the selected node, the document list and the file list, and the help text of a grid cell.
#include "main/mainwindow/frmMain.h"

#include "common/StringTable.h"
#include "main/mainwindow/NodeKeys.h"

#include <QLabel>

namespace DvD20 {

void frmMain::ShowHint(const QString& text) {
    if (text.isEmpty()) {
        imgInfo->hide();
        lblInfoTitle->clear();
        lblInfoDetail->clear();
        return;
    }
    imgInfo->show();
    const int nul = text.indexOf(QChar(0));
    lblInfoTitle->setText(nul < 0 ? text : text.left(nul));
    lblInfoDetail->setText(nul < 0 ? QString() : text.mid(nul + 1));
}

void frmMain::ShowTreeNodeHint() {
    ShowHint(StringTable::Text(QStringLiteral("DvD20"), NodeKeys::HintEntry(SelectedNodeKey(), false)));
}

void frmMain::ShowDocumentListHint() {
    ShowHint(StringTable::Text(QStringLiteral("DvD20"), NodeKeys::HintEntry(SelectedNodeKey(), true)));
}

void frmMain::ShowFileListHint() { ShowHint(StringTable::Text(QStringLiteral("DvD20"), 40001)); }

}  // namespace DvD20
