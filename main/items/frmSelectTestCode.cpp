#include "main/items/frmSelectTestCode.h"

#include "common/basMSComctlLib.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/ui/ListView.h"

#include <algorithm>

namespace DvD20 {

frmSelectTestCode::frmSelectTestCode(QWidget* parent) : CodePickerDialog(parent, 9690, 5145, 9555, 4500) {
    setWindowTitle(QStringLiteral("試験コード一覧"));
    ResetResults();
    SetListColumns();
    LoadTestList();
}

void frmSelectTestCode::ResetResults() {
    CodePickerDialog::ResetResults();
    m_selectJIS.clear();
    m_selectJGS.clear();
}

void frmSelectTestCode::SetListColumns() {
    lvwList->ClearColumns();
    lvwList->SetView(ListView::lvwReport);
    const float inner = basMSComctlLib::GetListInnerWidth(lvwList);
    lvwList->AddColumn(QString(), QStringLiteral("試験コード"), 990);
    lvwList->AddColumn(QString(), QStringLiteral("種類"), 1500);
    lvwList->AddColumn(QString(), QStringLiteral("試験名称"), std::max(1500.0f, inner - 990 - 1500 - 1500 - 1500));
    lvwList->AddColumn(QString(), QStringLiteral("JIS 規格番号"), 1500);
    lvwList->AddColumn(QString(), QStringLiteral("JGS 基準番号"), 1500);
    basMSComctlLib::SetHeaderFlat(lvwList);
}

void frmSelectTestCode::LoadTestList() {
    // The geology edition of the open task; without one (or unreadable) the July 2002 edition.
    AppliedStandards standards;
    mdlDBAccess::GetAppliedStandards(standards);
    const bool unreadable = Err::Number() != 0;
    Err::Clear();
    const int enabled = (unreadable || standards.Boring == 1) ? 1 : 2;
    LoadRows(QStringLiteral("tTestList"), QStringLiteral("Enabled=%1").arg(enabled),
             {QStringLiteral("TestCode"), QStringLiteral("TestType1"), QStringLiteral("TestName"),
              QStringLiteral("JIS"), QStringLiteral("JGS")});
}

void frmSelectTestCode::TakeRow(const ListItem* item) {
    m_selectCode = item->Text();
    m_selectName = item->SubItem(2);
    m_selectJIS = item->SubItem(3);
    m_selectJGS = item->SubItem(4);
}

}  // namespace DvD20
