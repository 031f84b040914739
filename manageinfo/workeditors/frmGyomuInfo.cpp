#include "manageinfo/workeditors/frmGyomuInfo.h"

#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/pickers/CodeListPickers.h"
#include "manageinfo/records/WorkImport.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EntryFilter.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/InputMethod.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvMNINF2 {

namespace {

const WorkEditorWindow::Items kOlderItemIds{14, 15, 16, 17, 18, 21, 22, {31, 35, 39, 43}, 47, 48, 49, 50, 51,
                                            52, 53, 54, 55, 56, 57, 58};
const WorkEditorWindow::Items kOlderHelpIds{1,  2,  3,  4,  4,  6,  7, {16, 19, 22, 25}, 28, 29, 30, 33, 34,
                                            31, 32, 35, 36, 37, 38, 39};
const char* const kPlaceBoxNames[8] = {"txtPlacePSn", "txtPlacePSm", "txtPlacePEn", "txtPlacePEm",
                                       "txtPlaceMSn", "txtPlaceMSm", "txtPlaceMEn", "txtPlaceMEm"};
const int kPlaceLengths[8] = {4, 3, 4, 3, 3, 3, 3, 3};

}  // namespace

frmGyomuInfo::frmGyomuInfo(QWidget* owner)
    : WorkEditorWindow(owner, QStringLiteral("frmGyomuInfo"), 30000, WorkRecord::Edition::Older, kOlderItemIds,
                       kOlderHelpIds) {
    BuildFrame(QStringLiteral("業務情報"),
               {QStringLiteral("業務件名等１"), QStringLiteral("業務件名等２"), QStringLiteral("場所情報/施設情報"),
                QStringLiteral("発注者/受注者"), QStringLiteral("業務情報"), QStringLiteral("その他")},
               QStringLiteral("TEC&RIS..."));
    MakeSharedControls(QStringLiteral("選択(&T)..."));
    BuildPages();
    AddSharedFocusItems(1, 2, 3);
    AddFocusItem({19, 20}, 2, vfaGyomuRosen);
    for (int i = 0; i < 8; ++i)
        AddFocusItem({23 + i}, 3, txtPlace[i]);
    for (int side = 0; side < 4; ++side)
        AddFocusItem({kOlderItemIds.degrees[side] + 3}, 3, txtPlaceD[side][0]);
}

void frmGyomuInfo::BuildPages() {
    // Page 1.
    {
        auto* grid = new QGridLayout(PageWidget(1));
        grid->addWidget(RequiredLabel(QStringLiteral("&TECRIS登録番号:"), txtGyomuNo), 0, 0);
        grid->addWidget(txtGyomuNo, 0, 1);
        grid->addWidget(RequiredLabel(QStringLiteral("設計書コード(&N):"), txtGyomuCode), 1, 0);
        grid->addWidget(txtGyomuCode, 1, 1, 1, 2);
        grid->addWidget(RequiredLabel(QStringLiteral("業務名称(&K):"), txtGyomuName), 2, 0);
        grid->addWidget(txtGyomuName, 2, 1, 1, 2);
        auto* addresses = new QLabel(QStringLiteral("住所コード/住所(&J):"));
        addresses->setBuddy(vfaGyomuAddress);
        grid->addWidget(addresses, 3, 0, Qt::AlignTop);
        grid->addWidget(vfaGyomuAddress, 3, 1, 1, 2);
        auto* buttons = new QVBoxLayout;
        for (QPushButton* b : {cmdAddAddress, cmdEditAddress, cmdDelAddress})
            buttons->addWidget(b);
        buttons->addStretch(1);
        grid->addLayout(buttons, 3, 3);
        grid->setColumnStretch(2, 1);
    }
    // Page 2.
    vfaGyomuRosen = new FlexGrid(this);
    vfaGyomuRosen->setObjectName(QStringLiteral("vfaGyomuRosen"));
    WatchTextGrid(vfaGyomuRosen, 5, false, [this] { OnDelRosen(); });
    connect(vfaGyomuRosen, &FlexGrid::AfterEdit, this,
            [this](int row, int col) { ConvertCell(vfaGyomuRosen, row, col, col == 0 ? 19 : 20); });
    connect(vfaGyomuRosen, &FlexGrid::AfterRowColChange, this, [this](int, int, int, int newCol) {
        InputMethod::SetMode(vfaGyomuRosen, newCol == 0 ? InputMethod::imeClose : InputMethod::imeHiragana);
    });
    cmdAddRosen = NamedButton(this, QStringLiteral("cmdAddRosen"), QStringLiteral("追加(&A)..."));
    cmdEditRosen = NamedButton(this, QStringLiteral("cmdEditRosen"), QStringLiteral("編集(&S)..."));
    cmdDelRosen = NamedButton(this, QStringLiteral("cmdDelRosen"), QStringLiteral("削除(&L)..."));
    for (QPushButton* b : {cmdAddRosen, cmdEditRosen, cmdDelRosen})
        WatchButton(b, true);
    connect(cmdAddRosen, &QPushButton::clicked, this, &frmGyomuInfo::OnAddRosen);
    connect(cmdEditRosen, &QPushButton::clicked, this, &frmGyomuInfo::OnEditRosen);
    connect(cmdDelRosen, &QPushButton::clicked, this, &frmGyomuInfo::OnDelRosen);
    {
        auto* grid = new QGridLayout(PageWidget(2));
        auto* caption = new QLabel(QStringLiteral("業務対象水系路線等コード/水系路線名(&I):"));
        caption->setBuddy(vfaGyomuRosen);
        grid->addWidget(caption, 0, 0, 1, 3);
        grid->addWidget(vfaGyomuRosen, 1, 0, 1, 2);
        auto* buttons = new QVBoxLayout;
        for (QPushButton* b : {cmdAddRosen, cmdEditRosen, cmdDelRosen})
            buttons->addWidget(b);
        buttons->addStretch(1);
        grid->addLayout(buttons, 1, 2);
        grid->addWidget(RequiredLabel(QStringLiteral("履行期間-着手(&B):"), dtpGyomuBegin), 2, 0);
        grid->addWidget(dtpGyomuBegin, 2, 1);
        grid->addWidget(RequiredLabel(QStringLiteral("履行期間-完了(&E):"), dtpGyomuEnd), 3, 0);
        grid->addWidget(dtpGyomuEnd, 3, 1);
        grid->setColumnStretch(1, 1);
    }
    // Page 3: the place boxes run into the boundary boxes.
    for (int i = 0; i < 8; ++i) {
        txtPlace[i] = new QLineEdit(this);
        txtPlace[i]->setObjectName(QLatin1String(kPlaceBoxNames[i]));
        txtPlace[i]->setMaxLength(kPlaceLengths[i]);
        txtPlace[i]->setFixedWidth(52);
        EntryFilter::Attach(txtPlace[i], EntryFilter::Digits);
    }
    // A station's number and its plus are written "0012 + 345": the "+" moves on to the plus.
    for (int i = 0; i < 8; ++i)
        WatchChainBox(txtPlace[i], i == 0 ? nullptr : txtPlace[i - 1], i < 7 ? txtPlace[i + 1] : txtPlaceD[0][0], 0,
                      23 + i, 8 + i, i % 2 == 0 ? QStringLiteral("+") : QString());
    ChainCoordinateBoxes(txtPlace[7], 3);
    {
        auto* grid = new QGridLayout(PageWidget(3));
        grid->addWidget(new QLabel(QStringLiteral("場所情報 ")), 0, 0);
        const char* const rows[4][2] = {
            {"測点", "起点(&T):"}, {"", "終点(&D):"}, {"距離標", "起点(&A):"}, {"", "終点(&M):"}};
        for (int r = 0; r < 4; ++r) {
            grid->addWidget(new QLabel(QString::fromUtf8(rows[r][0])), 1 + r, 0);
            auto* caption = new QLabel(QString::fromUtf8(rows[r][1]));
            caption->setBuddy(txtPlace[r * 2]);
            grid->addWidget(caption, 1 + r, 1);
            grid->addWidget(txtPlace[r * 2], 1 + r, 2);
            grid->addWidget(new QLabel(QStringLiteral("＋")), 1 + r, 3);
            grid->addWidget(txtPlace[r * 2 + 1], 1 + r, 4);
        }
        grid->addWidget(new QLabel(QStringLiteral("境界座標")), 5, 0);
        const char* const captions[4] = {"西側経度(&W):", "東側経度(&E):", "北側緯度(&N):", "南側緯度(&S):"};
        const char* const units[3] = {"度", "分", "秒"};
        for (int side = 0; side < 4; ++side) {
            auto* caption = new QLabel(QString::fromUtf8(captions[side]));
            caption->setBuddy(txtPlaceD[side][0]);
            grid->addWidget(caption, 6 + side, 1);
            for (int part = 0; part < 3; ++part) {
                grid->addWidget(txtPlaceD[side][part], 6 + side, 2 + part * 2);
                grid->addWidget(new QLabel(QString::fromUtf8(units[part])), 6 + side, 3 + part * 2);
            }
        }
        grid->addWidget(lblCaution, 10, 0, 1, 8);
        grid->addWidget(new QLabel(QStringLiteral("施設情報 ")), 11, 0);
        auto* facility = new QLabel(QStringLiteral("施設名称(&I):"));
        facility->setBuddy(cboShisetsuName);
        grid->addWidget(facility, 11, 1);
        grid->addWidget(cboShisetsuName, 11, 2, 1, 6);
        grid->setColumnStretch(7, 1);
        grid->setRowStretch(12, 1);
    }
    // Page 4.
    LayOutOrderPage(4, QStringLiteral("機関事務所名(&S):"), QStringLiteral("コード(&C):"));
    // Page 5.
    cmdBunyaCode = NamedButton(this, QStringLiteral("cmdBunyaCode"), QStringLiteral("選択(&S)..."));
    cmdKeyword = NamedButton(this, QStringLiteral("cmdKeyword"), QStringLiteral("選択(&E)..."));
    WatchButton(cmdBunyaCode, true);
    WatchButton(cmdKeyword, true);
    connect(cmdBunyaCode, &QPushButton::clicked, this, &frmGyomuInfo::OnBunyaCode);
    connect(cmdKeyword, &QPushButton::clicked, this, &frmGyomuInfo::OnKeyword);
    {
        auto* grid = new QGridLayout(PageWidget(5));
        grid->addWidget(RequiredLabel(QStringLiteral("主な業務の内容(&Y):"), cboGyomuNaiyo), 0, 0);
        grid->addWidget(cboGyomuNaiyo, 0, 1, 1, 2);
        grid->addWidget(RequiredLabel(QStringLiteral("業務分野コード(&N):"), vfaBunyaCode), 1, 0, Qt::AlignTop);
        grid->addWidget(vfaBunyaCode, 1, 1);
        grid->addWidget(cmdBunyaCode, 1, 2, Qt::AlignTop);
        grid->addWidget(RequiredLabel(QStringLiteral("業務キーワード(&L):"), vfaKeyword), 2, 0, Qt::AlignTop);
        grid->addWidget(vfaKeyword, 2, 1);
        grid->addWidget(cmdKeyword, 2, 2, Qt::AlignTop);
        grid->addWidget(RequiredLabel(QStringLiteral("業務概要(&G):"), txtGyomuGaiyo), 3, 0, Qt::AlignTop);
        grid->addWidget(txtGyomuGaiyo, 3, 1, 1, 2);
        grid->setColumnStretch(1, 1);
    }
    // Page 6.
    LayOutReservePage(6);
}

void frmGyomuInfo::InitEditionControls() {
    EditorWidgets::SetupTextGrid(vfaGyomuRosen, 2, kOlderRouteRows);
    vfaGyomuRosen->SetColWidth(0, 700);
}

void frmGyomuInfo::OnAddRosen() {
    ShowPendingNotice();
    frmSelectRosen* picker = Pick<frmSelectRosen>(m_rosenPicker, mdlDv1DB::GetTecrisPath(), [](frmSelectRosen& p) {
        p.SetSelectRosenCode(QString());
        p.SetSelectRosen(QString());
    });
    if (!picker)
        return;
    AddListRow(vfaGyomuRosen, m_record.routes, [&] {
        return AddRosenRow(m_record, ConvertInput(picker->SelectRosenCode(), 19),
                           ConvertInput(picker->SelectRosen(), 20));
    });
}

void frmGyomuInfo::OnEditRosen() {
    EditListRow<frmSelectRosen>(vfaGyomuRosen, QStringLiteral("編集したい行を選択してください。"), m_rosenPicker,
                                mdlDv1DB::GetTecrisPath(),
                                {{&frmSelectRosen::SetSelectRosenCode, &frmSelectRosen::SelectRosenCode, 19},
                                 {&frmSelectRosen::SetSelectRosen, &frmSelectRosen::SelectRosen, 20}});
}

void frmGyomuInfo::OnDelRosen() { DeleteListRow(vfaGyomuRosen, 4, kOlderRouteRows); }

void frmGyomuInfo::OnBunyaCode() {
    EditListRow<frmSelectBunya>(vfaBunyaCode, QStringLiteral("行を選択してください。"), m_bunyaPicker,
                                mdlDv1DB::GetTecrisPath(),
                                {{&frmSelectBunya::SetSelectCode, &frmSelectBunya::SelectCode, 55}});
}

void frmGyomuInfo::OnKeyword() {
    EditListRow<frmSelectKeyword>(vfaKeyword, QStringLiteral("行を選択してください。"), m_keywordPicker,
                                  mdlDv1DB::GetTecrisPath(),
                                  {{&frmSelectKeyword::SetSelectKeyword, &frmSelectKeyword::SelectKeyword, 56}});
}

void frmGyomuInfo::ShowEditionRecord() {
    ShowCodeRows(vfaGyomuRosen, m_record.routes);
    for (int i = 0; i < 8; ++i)
        txtPlace[i]->setText(m_record.places[i]);
}

void frmGyomuInfo::ReadEditionRecord() {
    m_record.routes = ReadCodeRows(vfaGyomuRosen);
    for (int i = 0; i < 8; ++i)
        m_record.places[i] = txtPlace[i]->text();
}

QList<QWidget*> frmGyomuInfo::EditionInputs() const {
    QList<QWidget*> inputs{vfaGyomuRosen};
    for (QLineEdit* box : txtPlace)
        inputs << box;
    return inputs;
}

QList<QWidget*> frmGyomuInfo::EditionButtons() const {
    return {cmdAddRosen, cmdEditRosen, cmdDelRosen, cmdBunyaCode, cmdKeyword};
}

QList<QWidget*> frmGyomuInfo::InputOrder() const {
    QList<QWidget*> order = {txtGyomuNo, txtGyomuCode, txtGyomuName, dtpGyomuBegin, dtpGyomuEnd};
    for (QLineEdit* box : txtPlace)
        order << box;
    for (const auto& side : txtPlaceD)
        for (QLineEdit* box : side)
            order << box;
    order << cboShisetsuName << txtOrderCode << txtOrderName << txtOrderChargeName << txtOrderChargeEmail << cboCompCode
          << cboCompName << cboGyomuNaiyo << txtGyomuGaiyo << txtGyomuReserve;
    return order;
}

QList<FlexGrid*> frmGyomuInfo::GridOrder() const { return {vfaGyomuAddress, vfaGyomuRosen, vfaBunyaCode, vfaKeyword}; }

}  // namespace DvMNINF2
