#include "main/items/frmSelectBrgListCode.h"

#include "common/basMSComctlLib.h"
#include "platform/ui/ListView.h"

#include <algorithm>

namespace DvD20 {

namespace {

struct CodeList {
    const char* table;
    const char* field;
    const char* columnCaption;
    const char* dialogCaption;
};

// Lists 43 to 49.
const CodeList kLists[] = {
    {"tTestConsolidation", "TestName", "圧密試験方法", "圧密試験方法コードの選択"},
    {"tTestSampleState", "name", "状態", "供試体状態コードの選択"},
    {"tTestShearTest", "TestName", "試験条件", "せん断試験の条件コードの選択"},
    {"tTestLand", "name", "測地系", "測地系コードの選択"},
    {"tTestReadCode", "name", "秒の精度", "経緯度の読み取り精度コードの選択"},
    {"tTestAcqCode", "name", "方法", "経度・緯度取得方法コードの選択"},
    {"tTestSamplingCode", "name", "試料採取情報", "試料採取情報コードの選択"},
};

}  // namespace

frmSelectBrgListCode::frmSelectBrgListCode(QWidget* parent) : CodePickerDialog(parent, 7005, 4305, 6870, 3660) {
    setWindowTitle(QStringLiteral("*"));
    ResetResults();
}

void frmSelectBrgListCode::InitList(int t) {
    if (t < 43 || t > 49)
        return;
    const CodeList& list = kLists[t - 43];
    lvwList->ClearColumns();
    lvwList->SetView(ListView::lvwReport);
    const float inner = basMSComctlLib::GetListInnerWidth(lvwList);
    lvwList->AddColumn(QString(), QStringLiteral("コード"), 690);
    lvwList->AddColumn(QString(), QString::fromUtf8(list.columnCaption), std::max(1590.0f, inner - 690));
    setWindowTitle(QString::fromUtf8(list.dialogCaption));
    basMSComctlLib::SetHeaderFlat(lvwList);
    LoadRows(QString::fromLatin1(list.table), QString(), {QStringLiteral("code"), QString::fromLatin1(list.field)});
}

void frmSelectBrgListCode::TakeRow(const ListItem* item) {
    m_selectCode = item->Text();
    m_selectName = item->SubItem(1);
}

}  // namespace DvD20
