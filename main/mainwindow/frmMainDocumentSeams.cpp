// The core's counts, clipboard states and file-adding rule as the document commands call them.
#include "main/mainwindow/frmMain.h"

#include "main/mainwindow/DocumentRoutes.h"

namespace DvD20 {

// Gives the document commands entry points to the main window's tree counts, clipboard states and
// file-adding rule, and turns a node key into the count refresh that belongs to it. The first
// three methods hand on to other frmMain methods. RefreshNodeCount tests the key against exact
// names, key predicates and prefixes and returns at the first match. A key that matches nothing is
// passed over, so a caller may give the key of a node without a count.
void frmMain::RefreshAllTreeCounts() { RefreshTreeCounts(); }

void frmMain::RefreshClipboardStates() { UpdateClipboardStates(); }

int frmMain::FileAddModeFor(int gridRow, int* filterKind) {
    // GetFileAddMode is given a local variable, so a caller that needs only the mode may pass null
    // for filterKind.
    int filter = 0;
    const int mode = GetFileAddMode(&filter, gridRow);
    if (filterKind)
        *filterKind = filter;
    return mode;
}

void frmMain::RefreshNodeCount(const QString& nodeKey) {
    using namespace DocumentRoutes;
    if (nodeKey == QLatin1String("report"))
        return RefreshReportCount();
    if (nodeKey == QLatin1String("drawing"))
        return RefreshDrawingCount();
    if (nodeKey == QLatin1String("survey_place"))
        return RefreshSurveyPlaceCount();
    if (nodeKey == QLatin1String("survey_doc"))
        return RefreshSurveyDocCount();
    if (IsSurveyResultNode(nodeKey))
        return RefreshSurveyResultCount(SurveyClassOf(nodeKey), SurveyResultKindOf(nodeKey));
    if (IsSurveyInfoNode(nodeKey))
        return RefreshSurveyInfoCount(SurveyClassOf(nodeKey));
    if (nodeKey == QLatin1String("boring_data"))
        return RefreshBoringCount();
    if (nodeKey.startsWith(QLatin1String("corepic")))
        return RefreshCorePicCount(KeyNumber(nodeKey, QStringLiteral("corepic")));
    if (nodeKey == QLatin1String("boring_gtst_brg"))
        return RefreshGtstBrgCount();
    if (nodeKey == QLatin1String("boring_gtst_bra"))
        return RefreshGtstBraCount();
    if (nodeKey == QLatin1String("boring_gtst_sit"))
        return RefreshGtstSitCount();
    if (nodeKey.startsWith(QLatin1String("dirbrgtstany")))
        return RefreshTestAnyCount(KeyNumber(nodeKey, QStringLiteral("dirbrgtstany")));
    if (nodeKey == QLatin1String("boring_list_result"))
        return RefreshListResultCount();
    if (nodeKey == QLatin1String("boring_othrs"))
        return RefreshBoringOthrsCount();
}

}  // namespace DvD20
