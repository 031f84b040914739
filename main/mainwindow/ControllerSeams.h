#pragma once
// Members of the survey, geology and soil-test item controllers and of their code pickers that the
// main window calls; those controllers come with later work. Until then each gives the result its
// member gives when it has nothing to show: counts 0, a list fill empties the list, a grid fill leaves
// the empty standard grid, a save stores nothing and reports no failure, refreshes and orders do
// nothing, code-kind and row tests answer no, a cell check accepts the text and a picker chooses
// nothing.
#include "main/items/mdlRuleBoring.h"
#include "main/items/mdlRuleBoringDATA_A.h"
#include "main/items/mdlRuleBoringDATA_Other.h"
#include "main/items/mdlRuleBoringTest.h"
#include "main/items/mdlRuleBoringTestAny.h"
#include "main/items/mdlRuleBoringTestAnyPic.h"
#include "main/items/mdlRuleBoringTestList.h"
#include "main/items/mdlRuleBoringTestListAny.h"
#include "main/items/mdlRuleSurveyInfo.h"
#include "main/items/mdlRuleSurveyOthrs.h"
#include "main/items/mdlRuleSurveyResult.h"
#include "main/items/mdlRuleSurveyResultFiles.h"
#include <QString>
#include <QVector>

class FlexGrid;
class ListView;
class TreeView;
class QWidget;

namespace DvD20 {

namespace mdlRuleSurveyBase {
void FillDetailGrid(FlexGrid* grid);
void PrepareCellEdit(FlexGrid* grid);
void SaveDetailCell(FlexGrid* grid, int row, QString& value, bool& failed);
}  // namespace mdlRuleSurveyBase

// The item controllers with a document list: places, survey informations (by class), survey results
// (by class and kind), survey documents, borings, core photographs (by boring), soil-test positions (by
// kind), tests with data sheets (by position), the soil-test result list and other geology files.
namespace mdlRuleSurveyPlace {
qint32 GetItemCount();
void FillDocumentList(ListView* list);
void FillDetailGrid(FlexGrid* grid, qint32 id);
void PrepareCellEdit(FlexGrid* grid);
void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& failed);
void RefreshListRow(qint32 id, ListView* list);
void ApplyItemOrder(QVector<qint32>& order, ListView* list);
}  // namespace mdlRuleSurveyPlace

namespace mdlRuleSurveyDoc {
qint32 GetItemCount();
void FillDocumentList(ListView* list);
void ApplyItemOrder(QVector<qint32>& order, ListView* list);
}  // namespace mdlRuleSurveyDoc

namespace mdlRuleBoringComment {
void FillDetailGrid(int commentKind, FlexGrid* grid);
void SaveDetailCell(int commentKind, FlexGrid* grid, int row, QString& value, bool& failed);
}  // namespace mdlRuleBoringComment


namespace mdlRuleBoringPic {
qint32 GetItemCount(qint32 boringId);
void FillDocumentList(qint32 boringId, ListView* list);
void FillDetailGrid(FlexGrid* grid, qint32 id);
void PrepareCellEdit(FlexGrid* grid);
void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& failed);
void RefreshListRow(qint32 id, ListView* list);
void ApplyItemOrder(QVector<qint32>& order, ListView* list);
}  // namespace mdlRuleBoringPic


namespace mdlRuleBoringOthrs {
qint32 GetItemCount();
void FillDocumentList(ListView* list);
void FillDetailGrid(FlexGrid* grid, qint32 id);
void PrepareCellEdit(FlexGrid* grid);
void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& failed);
void RefreshListRow(qint32 id, ListView* list);
void ApplyItemOrder(QVector<qint32>& order, ListView* list);
}  // namespace mdlRuleBoringOthrs

namespace mdlCodePickers {
// Opens the named code picker (frmSelectBrgData, frmSelectGKindCode, frmSelectAgeCode,
// frmSelectBrgGCode, frmSelectBrgT1Code, frmSelectHarbor, frmSelectTestCode, frmSelectBrgListCode)
// over owner with its list argument and preset. opened is false when its list could not be read;
// the result is true when a code was chosen (code, name and the picker's further values in extra).
bool Pick(const QString& picker, QWidget* owner, const QString& listArgument, qint32 listKind,
          const QString& preset, bool* opened, QString* code, QString* name, QStringList* extra);
}  // namespace mdlCodePickers

}  // namespace DvD20
