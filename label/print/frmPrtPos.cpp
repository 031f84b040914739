#include "label/print/frmPrtPos.h"

#include "common/basIMEMode.h"
#include "common/basMoveForm.h"
#include "label/state/LibraryState.h"
#include "label/state/CPrintPositions.h"
#include "label/print/basPrintPosition.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace DvLBL2 {

namespace {

constexpr int kRowHeight = 300;
constexpr int kMaxRows = 32767;
const QString kBaseName = QStringLiteral("印刷位置");

QString StandardNameWarning() { return basPrintPosition::kStandardName + QStringLiteral("の登録名は編集できません。"); }

}  // namespace

frmPrtPos::frmPrtPos(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("印刷位置の設定"));
    lblCaption = new QLabel(QStringLiteral("印刷位置の設定を登録します。"), this);
    vfaPos = new FlexGrid(this);
    vfaPos->setObjectName(QStringLiteral("vfaPos"));
    auto button = [this](const QString& name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
        return b;
    };
    cmdOK = button(QStringLiteral("cmdOK"), QStringLiteral("OK"), QStringLiteral("設定を登録します"));
    cmdCancel = button(QStringLiteral("cmdCancel"), QStringLiteral("キャンセル"),
                       QStringLiteral("登録をキャンセルして閉じます"));
    cmdAdd = button(QStringLiteral("cmdAdd"), QStringLiteral("追加(&A)"), QStringLiteral("新しい行を追加します"));
    cmdInsert = button(QStringLiteral("cmdInsert"), QStringLiteral("挿入(&I)"), QStringLiteral("新しい行を挿入します"));
    cmdDel =
        button(QStringLiteral("cmdDel"), QStringLiteral("削除(&D)..."), QStringLiteral("選択している行を削除します"));
    cmdUP =
        button(QStringLiteral("cmdUP"), QStringLiteral("上へ(&U)"), QStringLiteral("選択している行を上に移動します"));
    cmdDown =
        button(QStringLiteral("cmdDown"), QStringLiteral("下へ(&B)"), QStringLiteral("選択している行を下に移動します"));
    cmdOK->setDefault(true);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdOK, cmdCancel, cmdAdd, cmdInsert, cmdDel, cmdUP, cmdDown})
        buttons->addWidget(b);
    buttons->addSpacing(8);
    for (const char* hint : {"位置の設定", "単位：ｃｍ", "上：－　下：＋", "左：－　右：＋"})
        buttons->addWidget(new QLabel(QString::fromUtf8(hint), this));
    buttons->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblCaption, 0, 0, 1, 2);
    layout->addWidget(vfaPos, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(0, 1);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    DialogHelpers::SetInnerSizeTwips(this, 7980, 5100);

    vfaPos->SetCols(3);
    vfaPos->SetRows(20);
    vfaPos->SetFixedRows(1);
    vfaPos->SetFixedCols(0);
    vfaPos->SetColWidth(kColName, 4000);
    vfaPos->SetColWidth(kColTop, 1000);
    vfaPos->SetColWidth(kColLeft, 1000);
    vfaPos->SetColAlignment(kColName, FlexGrid::flexAlignLeftCenter);
    vfaPos->SetColAlignment(kColTop, FlexGrid::flexAlignRightCenter);
    vfaPos->SetColAlignment(kColLeft, FlexGrid::flexAlignRightCenter);
    vfaPos->SetCellAlignment(0, 0, 0, 2, FlexGrid::flexAlignCenterCenter);
    vfaPos->SetColFormat(kColTop, QStringLiteral("0.000"));
    vfaPos->SetColFormat(kColLeft, QStringLiteral("0.000"));
    vfaPos->SetTextMatrix(0, kColName, QStringLiteral("登録名"));
    vfaPos->SetTextMatrix(0, kColTop, QStringLiteral("上位置"));
    vfaPos->SetTextMatrix(0, kColLeft, QStringLiteral("右位置"));
    vfaPos->SetEditable(FlexGrid::flexEDNone);

    const int count = PrintPositions ? PrintPositions->Count() : 0;
    vfaPos->SetRows(count + 1);
    for (int r = 0; r <= count; ++r)
        vfaPos->SetRowHeight(r, kRowHeight);
    for (int i = 1; i <= count; ++i) {
        const auto p = PrintPositions->Item(i);
        vfaPos->SetTextMatrix(i, kColName, p->Name);
        vfaPos->SetTextMatrix(i, kColTop, basPrintPosition::CmText(p->Margin->y));
        vfaPos->SetTextMatrix(i, kColLeft, basPrintPosition::CmText(p->Margin->X));
    }
    if (count > 0)
        vfaPos->Select(1, kColName);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (SaveData())
            accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { AddRow(false); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { AddRow(true); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { DeleteRow(); });
    connect(cmdUP, &QPushButton::clicked, this, [this] { MoveRow(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { MoveRow(1); });
    connect(vfaPos, &FlexGrid::KeyDown, this, &frmPrtPos::OnKeyDown);
    connect(vfaPos, &FlexGrid::BeforeEdit, this, &frmPrtPos::OnBeforeEdit);
    connect(vfaPos, &FlexGrid::AfterEdit, this, &frmPrtPos::OnAfterEdit);
    connect(vfaPos, &FlexGrid::DblClick, this, [this] { vfaPos->EditCell(); });
    connect(vfaPos, &FlexGrid::GotFocus, this, &frmPrtPos::SetBtn);
    connect(vfaPos, &FlexGrid::AfterRowColChange, this, [this](int, int, int, int) { SetBtn(); });
    // Names are typed in hiragana; the number columns leave the input method as it is.
    connect(vfaPos, &FlexGrid::SelChange, this,
            [this] { basIMEMode::SetIMEMode(vfaPos, vfaPos->Col() == kColName ? 4 : 0); });
    connect(vfaPos, &FlexGrid::BeforeRowColChange, this,
            [this](int, int, int, int newCol, bool&) { basIMEMode::SetIMEMode(vfaPos, newCol == kColName ? 4 : 0); });
    SetBtn();
    basMoveForm::MoveForm(this, 2, 3);
}

int frmPrtPos::DataRows() const { return vfaPos->Rows() - 1; }

void frmPrtPos::SetBtn() {
    const int r = vfaPos->Row();
    const int n = DataRows();
    cmdDel->setEnabled(r != 1 && n > 1);
    cmdAdd->setEnabled(n <= kMaxRows - 1);
    cmdInsert->setEnabled(n <= kMaxRows - 1 && r != 1);
    cmdUP->setEnabled(r >= 3);
    cmdDown->setEnabled(r >= 2 && r < n);
}

QString frmPrtPos::CreateNewName() const {
    if (DataRows() >= 100)
        return kBaseName;
    auto used = [this](const QString& name) {
        for (int r = 1; r < vfaPos->Rows(); ++r)
            if (vfaPos->TextMatrix(r, kColName) == name)
                return true;
        return false;
    };
    if (!used(kBaseName))
        return kBaseName;
    for (int i = 1; i <= 101; ++i)
        if (!used(kBaseName + QString::number(i)))
            return kBaseName + QString::number(i);
    return kBaseName;
}

void frmPrtPos::AddRow(bool insert) {
    if (DataRows() >= kMaxRows) {
        MsgBox::Show(QStringLiteral("これ以上追加できません。"), MsgBox::vbExclamation, windowTitle(), this);
        return;
    }
    const QString text = CreateNewName() + QStringLiteral("\t0.000\t0.000");
    vfaPos->SetRedraw(false);
    int row = vfaPos->Rows();
    if (insert && vfaPos->Row() >= 1) {
        row = vfaPos->Row();
        vfaPos->AddItem(text, row);
    } else {
        vfaPos->AddItem(text);
    }
    vfaPos->SetRowHeight(row, kRowHeight);
    vfaPos->Select(row, vfaPos->Col());
    vfaPos->SetRedraw(true);
    SetBtn();
}

void frmPrtPos::DeleteRow() {
    if (DataRows() <= 1) {
        MsgBox::Show(QStringLiteral("これ以上削除できません。"), MsgBox::vbExclamation, windowTitle(), this);
        return;
    }
    const int r = vfaPos->Row();
    if (r < 1)
        return;
    vfaPos->RemoveItem(r);
    vfaPos->Select(std::min(r, DataRows()), vfaPos->Col());
    SetBtn();
}

void frmPrtPos::MoveRow(int by) {
    const int r = vfaPos->Row();
    const int to = r + by;
    if (r < 1 || to < 1 || to > DataRows())
        return;
    for (int c = 0; c < vfaPos->Cols(); ++c) {
        const QString text = vfaPos->TextMatrix(r, c);
        vfaPos->SetTextMatrix(r, c, vfaPos->TextMatrix(to, c));
        vfaPos->SetTextMatrix(to, c, text);
    }
    vfaPos->Select(to, vfaPos->Col());
    SetBtn();
}

bool frmPrtPos::RefuseStandardName(int row, int col) {
    if (row != 1 || col != kColName)
        return false;
    MsgBox::Show(StandardNameWarning(), MsgBox::vbExclamation, windowTitle(), this);
    return true;
}

void frmPrtPos::OnBeforeEdit(int row, int col, bool& cancel) {
    if (RefuseStandardName(row, col)) {
        cancel = true;
        return;
    }
    basIMEMode::SetIMEMode(vfaPos, col == kColName ? 4 : 0);
}

void frmPrtPos::OnAfterEdit(int row, int col) {
    if (col == kColName || row < 1)
        return;
    const double value =
        std::clamp(VbVal::Val(vfaPos->TextMatrix(row, col)), -basPrintPosition::kLimitCm, basPrintPosition::kLimitCm);
    vfaPos->SetTextMatrix(row, col, basPrintPosition::CmFormat(value));
}

void frmPrtPos::OnKeyDown(int& keyCode, int shift) {
    using namespace VbKeys;
    const int row = vfaPos->Row();
    const int col = vfaPos->Col();
    const bool ctrl = shift == vbCtrlMask;
    if ((ctrl && keyCode == vbKeyC) || (ctrl && keyCode == vbKeyInsert)) {
        const QString text = vfaPos->TextMatrix(row, col);
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
        keyCode = 0;
        return;
    }
    if ((ctrl && keyCode == vbKeyV) || (shift == vbShiftMask && keyCode == vbKeyInsert)) {
        if (!RefuseStandardName(row, col)) {
            vfaPos->SetTextMatrix(row, col, QApplication::clipboard()->text());
            OnAfterEdit(row, col);
        }
        keyCode = 0;
        return;
    }
    if (shift == 0 && (keyCode == vbKeyDelete || keyCode == vbKeyBack)) {
        if (!RefuseStandardName(row, col)) {
            vfaPos->SetTextMatrix(row, col, QString());
            OnAfterEdit(row, col);
        }
        keyCode = 0;
        return;
    }
    if (ctrl && keyCode == vbKeyX) {
        RefuseStandardName(row, col);
        keyCode = 0;
        return;
    }
    if (keyCode == vbKeyLeft || keyCode == vbKeyRight || keyCode == vbKeyUp || keyCode == vbKeyDown)
        return;
    bool starts = false;
    if (shift == 0)
        starts = keyCode >= vbKey0 && keyCode != vbKeyNumlock && !(keyCode >= vbKeyF1 && keyCode <= vbKeyF16);
    else
        starts = keyCode != vbKeyShift && keyCode != vbKeyControl && keyCode != vbKeyMenu;
    if (starts && !vfaPos->IsEditing())
        vfaPos->EditCell();
}

bool frmPrtPos::SaveData() {
    const int n = DataRows();
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const QString name = vfaPos->TextMatrix(i, kColName);
            if (name != vfaPos->TextMatrix(j, kColName))
                continue;
            MsgBox::Show(QStringLiteral("登録名が重複しています。違う登録名に変更してください。"),
                         MsgBox::vbExclamation, windowTitle(), this);
            vfaPos->Select(name == basPrintPosition::kStandardName ? j : i, kColName);
            return false;
        }
    }
    auto positions = std::make_shared<CPrintPositions>();
    for (int i = 1; i <= n; ++i) {
        auto p = positions->Add(0, QString(), vfaPos->TextMatrix(i, kColName));
        p->Name = vfaPos->TextMatrix(i, kColName);
        p->Margin->y = basPrintPosition::TwipsOfCm(vfaPos->TextMatrix(i, kColTop));
        p->Margin->X = basPrintPosition::TwipsOfCm(vfaPos->TextMatrix(i, kColLeft));
    }
    PrintPositions = positions;
    basPrintPosition::SavePrtPosFile();
    return true;
}

}  // namespace DvLBL2
