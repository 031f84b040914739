#include "manageinfo/workeditors/frmGyomuInfo2.h"

#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/pickers/CodeListPickers.h"
#include "manageinfo/pickers/frmInputSokuten.h"
#include "manageinfo/records/WorkImport.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/EntryFilter.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/TabPages.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/VbKeys.h"

#include <QApplication>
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

const WorkEditorWindow::Items kNewerItemIds{11, 12, 13, 14, 15, 16, 17, {36, 40, 44, 48}, 52, 53, 54, 55, 56,
                                            57, 58, 59, 60, 61, 62, 63};
const WorkEditorWindow::Items kNewerHelpIds{2,  3,  4,  5,  5,  6,  7, {9, 12, 15, 18}, 21, 30, 31, 34, 35,
                                            32, 33, 36, 37, 38, 39, 40};

// The left/right list: code and name per entry, the code going into the cell.
QString LRComboList() {
    const char* const entries[][2] = {{"01", "左岸"},   {"02", "右岸"},       {"03", "中洲"}, {"10", "上り線"},
                                      {"20", "下り線"}, {"30", "上下線共通"}, {"00", "不明"}, {"99", "その他"}};
    QString list;
    for (const auto& e : entries)
        list += QStringLiteral("|#%1;%1\t%2").arg(QLatin1String(e[0]), QString::fromUtf8(e[1]));
    return list;
}

QLabel* Label(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

frmGyomuInfo2::frmGyomuInfo2(QWidget* owner)
    : WorkEditorWindow(owner, QStringLiteral("frmGyomuInfo2"), 31000, WorkRecord::Edition::Newer, kNewerItemIds,
                       kNewerHelpIds) {
    BuildFrame(QStringLiteral("業務情報"),
               {QStringLiteral("業務件名等"), QStringLiteral("場所情報/施設情報"), QStringLiteral("水系-路線情報"),
                QStringLiteral("発注者/受注者"), QStringLiteral("業務情報"), QStringLiteral("その他")},
               QStringLiteral("&TECRIS..."));
    MakeSharedControls(QStringLiteral("選択(&S)..."));
    BuildPages();
    AddSharedFocusItems(1, 1, 2);
    AddFocusItem({10}, 1, cboTecrisVer);
    AddFocusItem({18}, 2, cboLand);
    AddFocusItem({20}, 3, txtGyomuRosenCode);
    AddFocusItem({21}, 3, txtGyomuRosen);
    AddFocusItem({22}, 3, cboDivision);
    AddFocusItem({23}, 3, vfaKasenCode);
    AddFocusItem({24}, 3, vfaLRCode);
    AddFocusItem({26, 27, 28, 29}, 3, vfaPlaceSokuten);
    AddFocusItem({31, 32, 33, 34}, 3, vfaPlaceKyorihyo);
    for (int side = 0; side < 4; ++side) {
        AddFocusItem({kNewerItemIds.degrees[side], kNewerItemIds.degrees[side] + 3}, 2, txtPlaceD[side][0]);
        AddFocusItem({kNewerItemIds.degrees[side] + 1}, 2, txtPlaceD[side][1]);
        AddFocusItem({kNewerItemIds.degrees[side] + 2}, 2, txtPlaceD[side][2]);
    }
}

frmGyomuInfo2::~frmGyomuInfo2() {
    if (m_station)
        delete m_station.data();
}

void frmGyomuInfo2::BuildPages() {
    // Page 1.
    cboTecrisVer = new QComboBox(this);
    cboTecrisVer->setObjectName(QStringLiteral("cboTecrisVer"));
    cboTecrisVer->setEditable(true);
    cboTecrisVer->setInsertPolicy(QComboBox::NoInsert);
    EntryFilter::AttachKeyFilter(cboTecrisVer, [](QWidget* w, int& key) {
        EditorKit::AcceptDigitKey(key);
        EditorKit::LimitKeyBytes(EntryFilter::LineEditOf(w)->text(), 12, key);
    });
    WatchInput(cboTecrisVer, 1);
    {
        auto* grid = new QGridLayout(PageWidget(1));
        int row = 0;
        const auto add = [&](QWidget* label, QWidget* input, int span = 1) {
            grid->addWidget(label, row, 0);
            grid->addWidget(input, row++, 1, 1, span);
        };
        add(RequiredLabel(QStringLiteral("業務実績システムバージョン番号(&V):"), cboTecrisVer), cboTecrisVer);
        add(RequiredLabel(QStringLiteral("業務実績システム登録番号(&G):"), txtGyomuNo), txtGyomuNo);
        add(RequiredLabel(QStringLiteral("設計書コード(&N):"), txtGyomuCode), txtGyomuCode, 2);
        add(RequiredLabel(QStringLiteral("業務名称(&K):"), txtGyomuName), txtGyomuName, 2);
        grid->addWidget(RequiredLabel(QStringLiteral("住所コード/住所(&J):"), vfaGyomuAddress), row, 0, Qt::AlignTop);
        grid->addWidget(vfaGyomuAddress, row, 1, 1, 2);
        auto* buttons = new QVBoxLayout;
        for (QPushButton* b : {cmdAddAddress, cmdEditAddress, cmdDelAddress})
            buttons->addWidget(b);
        buttons->addStretch(1);
        grid->addLayout(buttons, row++, 3);
        add(RequiredLabel(QStringLiteral("履行期間-着手(&B):"), dtpGyomuBegin), dtpGyomuBegin);
        add(RequiredLabel(QStringLiteral("履行期間-完了(&E):"), dtpGyomuEnd), dtpGyomuEnd);
        grid->setColumnStretch(2, 1);
    }
    // Page 2.
    cboLand = new QComboBox(this);
    cboLand->setObjectName(QStringLiteral("cboLand"));
    cboLand->setEditable(true);
    cboLand->setInsertPolicy(QComboBox::NoInsert);
    EntryFilter::AttachKeyFilter(cboLand, [](QWidget* w, int& key) {
        EditorKit::AcceptDigitKey(key);
        EditorKit::LimitKeyBytes(EntryFilter::LineEditOf(w)->text(), 2, key);
    });
    WatchInput(cboLand, 8, [this] { cboLand->setCurrentText(ConvertInput(cboLand->currentText(), 18)); });
    ChainCoordinateBoxes(cboLand, 4);
    cmdResetKyokai = NamedButton(this, QStringLiteral("cmdResetKyokai"), QStringLiteral("対象地域なし(&O)"));
    WatchButton(cmdResetKyokai, false);
    connect(cmdResetKyokai, &QPushButton::clicked, this, [this] {
        for (auto& side : txtPlaceD) {
            side[0]->setText(EditorKit::kNoAreaDegrees);
            side[1]->setText(EditorKit::kNoAreaMinutes);
            side[2]->setText(EditorKit::kNoAreaMinutes);
        }
        CheckCoordinateOrder();
    });
    {
        auto* grid = new QGridLayout(PageWidget(2));
        grid->addWidget(RequiredLabel(QStringLiteral("測地系(&L):"), cboLand), 0, 0);
        grid->addWidget(cboLand, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("「00」 : 日本測地系 、 「01」 : 世界測地系(日本測地系2000)")), 0, 2,
                        1, 6);
        grid->addWidget(RequiredLabel(QStringLiteral("境界座標"), nullptr), 1, 0);
        const char* const captions[4] = {"西側経度(&W):", "東側経度(&E):", "北側緯度(&N):", "南側緯度(&S):"};
        for (int side = 0; side < 4; ++side) {
            grid->addWidget(RequiredLabel(QString::fromUtf8(captions[side]), txtPlaceD[side][0]), 2 + side, 0);
            const char* const units[3] = {"度", "分", "秒"};
            for (int part = 0; part < 3; ++part) {
                grid->addWidget(txtPlaceD[side][part], 2 + side, 1 + part * 2);
                grid->addWidget(new QLabel(QString::fromUtf8(units[part])), 2 + side, 2 + part * 2);
            }
        }
        grid->addWidget(cmdResetKyokai, 6, 1, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("※｢99999999｣を入力します")), 6, 4, 1, 4);
        grid->addWidget(lblCaution, 7, 0, 1, 8);
        grid->addWidget(Label(QStringLiteral("施設名称(&I):"), cboShisetsuName), 8, 0);
        grid->addWidget(cboShisetsuName, 8, 1, 1, 7);
        grid->setRowStretch(9, 1);
        grid->setColumnStretch(7, 1);
    }
    // Page 3.
    BuildRoutePage(PageWidget(3));
    // Page 4.
    LayOutOrderPage(4, QStringLiteral("機関事務所名(&N):"), QStringLiteral("コード(&D):"));
    // Page 5.
    cmdAddBunyaCode = NamedButton(this, QStringLiteral("cmdAddBunyaCode"), QStringLiteral("追加(&A)..."));
    cmdEditBunyaCode = NamedButton(this, QStringLiteral("cmdEditBunyaCode"), QStringLiteral("編集(&E)..."));
    cmdDelBunyaCode = NamedButton(this, QStringLiteral("cmdDelBunyaCode"), QStringLiteral("削除(&D)"));
    cmdAddKeyword = NamedButton(this, QStringLiteral("cmdAddKeyword"), QStringLiteral("追加(&B)..."));
    cmdEditKeyword = NamedButton(this, QStringLiteral("cmdEditKeyword"), QStringLiteral("編集(&H)..."));
    cmdDelKeyword = NamedButton(this, QStringLiteral("cmdDelKeyword"), QStringLiteral("削除(&S)"));
    for (QPushButton* b :
         {cmdAddBunyaCode, cmdEditBunyaCode, cmdDelBunyaCode, cmdAddKeyword, cmdEditKeyword, cmdDelKeyword})
        WatchButton(b, true);
    connect(cmdAddBunyaCode, &QPushButton::clicked, this, &frmGyomuInfo2::OnAddBunyaCode);
    connect(cmdEditBunyaCode, &QPushButton::clicked, this, &frmGyomuInfo2::OnEditBunyaCode);
    connect(cmdDelBunyaCode, &QPushButton::clicked, this, &frmGyomuInfo2::OnDelBunyaCode);
    connect(cmdAddKeyword, &QPushButton::clicked, this, &frmGyomuInfo2::OnAddKeyword);
    connect(cmdEditKeyword, &QPushButton::clicked, this, &frmGyomuInfo2::OnEditKeyword);
    connect(cmdDelKeyword, &QPushButton::clicked, this, &frmGyomuInfo2::OnDelKeyword);
    {
        auto* grid = new QGridLayout(PageWidget(5));
        grid->addWidget(RequiredLabel(QStringLiteral("主な業務の内容(&N):"), cboGyomuNaiyo), 0, 0);
        grid->addWidget(cboGyomuNaiyo, 0, 1, 1, 2);
        grid->addWidget(RequiredLabel(QStringLiteral("業務分野コード(&F):"), vfaBunyaCode), 1, 0, Qt::AlignTop);
        grid->addWidget(vfaBunyaCode, 1, 1);
        auto* bunya = new QVBoxLayout;
        for (QPushButton* b : {cmdAddBunyaCode, cmdEditBunyaCode, cmdDelBunyaCode})
            bunya->addWidget(b);
        grid->addLayout(bunya, 1, 2);
        grid->addWidget(RequiredLabel(QStringLiteral("業務キーワード(&W):"), vfaKeyword), 2, 0, Qt::AlignTop);
        grid->addWidget(vfaKeyword, 2, 1);
        auto* keyword = new QVBoxLayout;
        for (QPushButton* b : {cmdAddKeyword, cmdEditKeyword, cmdDelKeyword})
            keyword->addWidget(b);
        grid->addLayout(keyword, 2, 2);
        grid->addWidget(RequiredLabel(QStringLiteral("業務概要(&G):"), txtGyomuGaiyo), 3, 0, Qt::AlignTop);
        grid->addWidget(txtGyomuGaiyo, 3, 1, 1, 2);
        grid->setColumnStretch(1, 1);
    }
    // Page 6.
    LayOutReservePage(6);
    setTabOrder(cmdReadFileT, cmdReadFileC);
}

void frmGyomuInfo2::BuildRoutePage(QWidget* page) {
    cmdAddRosen = NamedButton(page, QStringLiteral("cmdAddRosen"), QStringLiteral("追加(&A)"));
    cmdDelRosen = NamedButton(page, QStringLiteral("cmdDelRosen"), QStringLiteral("削除(&D)"));
    WatchButton(cmdAddRosen, false);
    WatchButton(cmdDelRosen, false);
    connect(cmdAddRosen, &QPushButton::clicked, this, &frmGyomuInfo2::OnAddRosen);
    connect(cmdDelRosen, &QPushButton::clicked, this, &frmGyomuInfo2::OnDelRosen);
    tabRosenInfo = new TabStrip(page);
    tabRosenInfo->setObjectName(QStringLiteral("tabRosenInfo"));
    tabRosenInfo->setExpanding(false);
    connect(tabRosenInfo, &TabStrip::Click, this, &frmGyomuInfo2::OnTabClick);
    WatchInput(tabRosenInfo, 22);
    lblRosenHint = new QLabel(QStringLiteral("(追加ボタンをクリックしてください)"), page);
    lblRosenHint->setObjectName(QStringLiteral("lblRosenHint"));

    txtGyomuRosenCode = new QLineEdit(page);
    txtGyomuRosenCode->setObjectName(QStringLiteral("txtGyomuRosenCode"));
    txtGyomuRosenCode->setMaxLength(5);
    EntryFilter::LimitBytes(txtGyomuRosenCode, 5);
    txtGyomuRosen = new QLineEdit(page);
    txtGyomuRosen->setObjectName(QStringLiteral("txtGyomuRosen"));
    EntryFilter::LimitBytes(txtGyomuRosen, 254);
    WatchInput(
        txtGyomuRosenCode, 23,
        [this] {
            txtGyomuRosenCode->setText(ConvertInput(txtGyomuRosenCode->text(), 20));
            if (m_current >= 0 && m_current < m_record.roads.size())
                m_record.roads[m_current].RosenCode = txtGyomuRosenCode->text();
        },
        false);
    WatchInput(
        txtGyomuRosen, 24,
        [this] {
            txtGyomuRosen->setText(ConvertInput(txtGyomuRosen->text(), 21));
            if (m_current >= 0 && m_current < m_record.roads.size())
                m_record.roads[m_current].Rosen = txtGyomuRosen->text();
        },
        false);
    cmdEditRosen = NamedButton(page, QStringLiteral("cmdEditRosen"), QStringLiteral("選択..."));
    WatchButton(cmdEditRosen, true);
    connect(cmdEditRosen, &QPushButton::clicked, this, &frmGyomuInfo2::OnEditRosen);
    cboDivision = new QComboBox(page);
    cboDivision->setObjectName(QStringLiteral("cboDivision"));
    cboDivision->setEditable(true);
    cboDivision->setInsertPolicy(QComboBox::NoInsert);
    EntryFilter::AttachKeyFilter(cboDivision, [](QWidget* w, int& key) {
        EditorKit::AcceptDigitKey(key);
        EditorKit::LimitKeyBytes(EntryFilter::LineEditOf(w)->text(), 1, key);
    });
    WatchInput(cboDivision, 25, [this] {
        cboDivision->setCurrentText(ConvertInput(cboDivision->currentText(), 22));
        if (m_current >= 0 && m_current < m_record.roads.size())
            m_record.roads[m_current].RoadDivision = cboDivision->currentText();
    });

    const auto makeGrid = [&](const QString& name, const QString& add, const QString& del, QPushButton*& addButton,
                              QPushButton*& delButton) {
        auto* grid = new FlexGrid(page);
        grid->setObjectName(name);
        addButton = NamedButton(page, add, QStringLiteral("行追加"));
        delButton = NamedButton(page, del, QStringLiteral("行削除"));
        for (QPushButton* b : {addButton, delButton})
            b->setStyleSheet(QStringLiteral("padding: 1px 4px"));
        WatchButton(addButton, false);
        WatchButton(delButton, false);
        return grid;
    };
    vfaKasenCode = makeGrid(QStringLiteral("vfaKasenCode"), QStringLiteral("cmdAddKasenCode"),
                            QStringLiteral("cmdDelKasenCode"), cmdAddKasenCode, cmdDelKasenCode);
    vfaLRCode = makeGrid(QStringLiteral("vfaLRCode"), QStringLiteral("cmdAddLRCode"), QStringLiteral("cmdDelLRCode"),
                         cmdAddLRCode, cmdDelLRCode);
    vfaPlaceSokuten = makeGrid(QStringLiteral("vfaPlaceSokuten"), QStringLiteral("cmdAddSokuten"),
                               QStringLiteral("cmdDelSokuten"), cmdAddSokuten, cmdDelSokuten);
    vfaPlaceKyorihyo = makeGrid(QStringLiteral("vfaPlaceKyorihyo"), QStringLiteral("cmdAddKyorihyo"),
                                QStringLiteral("cmdDelKyorihyo"), cmdAddKyorihyo, cmdDelKyorihyo);

    // River and bank codes.
    for (FlexGrid* grid : {vfaKasenCode, vfaLRCode}) {
        InputMethod::SetMode(grid, InputMethod::imeClose);
        connect(grid, &FlexGrid::AfterRowColChange, grid,
                [grid] { InputMethod::SetMode(grid, InputMethod::imeClose); });
        WatchInput(grid, grid == vfaKasenCode ? 26 : 27, [this, grid] { StoreCodeGrid(grid); });
    }
    connect(vfaKasenCode, &FlexGrid::KeyDown, this, [this](int& keyCode, int shift) {
        if (keyCode == VbKeys::vbKeyDelete && !(shift & VbKeys::vbShiftMask)) {
            keyCode = 0;
            DelCodeRow(vfaKasenCode);
        } else if (keyCode >= VbKeys::vbKeyF1 && keyCode <= 127 && !(shift & VbKeys::vbShiftMask)) {
            keyCode = 0;
        }
    });
    connect(vfaKasenCode, &FlexGrid::AfterEdit, this,
            [this](int row, int col) { ConvertCell(vfaKasenCode, row, col, 23); });
    vfaLRCode->SetColComboList(1, LRComboList());
    connect(vfaLRCode, &FlexGrid::KeyDown, this, [this](int& keyCode, int shift) {
        const bool plain = !(shift & VbKeys::vbShiftMask);
        if (keyCode == VbKeys::vbKeyDelete && plain) {
            keyCode = 0;
            DelCodeRow(vfaLRCode);
            return;
        }
        const bool digit = (keyCode >= VbKeys::vbKey0 && keyCode <= VbKeys::vbKey9) ||
                           (keyCode >= VbKeys::vbKeyNumpad0 && keyCode <= VbKeys::vbKeyNumpad9);
        if (keyCode == VbKeys::vbKeyReturn || keyCode == VbKeys::vbKeySpace || keyCode == VbKeys::vbKeyF2 || digit) {
            vfaLRCode->SetCol(1);
            vfaLRCode->EditCell();
            // A digit types into the editor it opened; the other keys only open it.
            if (!digit)
                keyCode = 0;
            return;
        }
        if (keyCode >= VbKeys::vbKeyLeft && keyCode <= VbKeys::vbKeyDown)
            return;
        if (keyCode == VbKeys::vbKeyControl || keyCode == VbKeys::vbKeyShift || keyCode == VbKeys::vbKeyMenu)
            return;
        if (plain && (keyCode == VbKeys::vbKeyEscape || keyCode == VbKeys::vbKeyNumlock ||
                      (keyCode >= 1 && keyCode <= 47) || (keyCode >= VbKeys::vbKeyF1 && keyCode <= 127)))
            return;
        keyCode = 0;
    });
    connect(vfaLRCode, &FlexGrid::DblClick, this, [this] {
        vfaLRCode->SetCol(1);
        vfaLRCode->EditCell();
    });
    connect(vfaLRCode, &FlexGrid::AfterEdit, this, [this](int row, int col) {
        if (col == 1)
            ConvertCell(vfaLRCode, row, col, 24);
        ShowLRCodeName(row, col);
    });
    connect(vfaLRCode, &FlexGrid::ChangeEdit, this, [this] {
        if (vfaLRCode->EditCol() == 1)
            vfaLRCode->SetTextMatrix(vfaLRCode->EditRow(), 2, EditorKit::LRCodeName(vfaLRCode->EditText()));
    });
    connect(cmdAddKasenCode, &QPushButton::clicked, this, [this] { AddCodeRow(vfaKasenCode); });
    connect(cmdDelKasenCode, &QPushButton::clicked, this, [this] { DelCodeRow(vfaKasenCode); });
    connect(cmdAddLRCode, &QPushButton::clicked, this, [this] { AddCodeRow(vfaLRCode); });
    connect(cmdDelLRCode, &QPushButton::clicked, this, [this] { DelCodeRow(vfaLRCode); });

    // Stations and distance markers.
    for (FlexGrid* grid : {vfaPlaceSokuten, vfaPlaceKyorihyo}) {
        const int infoNo = grid == vfaPlaceSokuten ? 0 : 1;
        WatchInput(grid, grid == vfaPlaceSokuten ? 28 : 29, [this, grid] { StoreStationGrid(grid); });
        connect(grid, &FlexGrid::KeyDown, this,
                [this, grid](int& keyCode, int shift) { StationKeyDown(grid, keyCode, shift); });
        connect(grid, &FlexGrid::DblClick, this, [this, grid, infoNo] { OpenStationInput(grid, infoNo); });
    }
    connect(cmdAddSokuten, &QPushButton::clicked, this, [this] { AddStationRow(vfaPlaceSokuten); });
    connect(cmdDelSokuten, &QPushButton::clicked, this, [this] { DelStationRow(vfaPlaceSokuten); });
    connect(cmdAddKyorihyo, &QPushButton::clicked, this, [this] { AddStationRow(vfaPlaceKyorihyo); });
    connect(cmdDelKyorihyo, &QPushButton::clicked, this, [this] { DelStationRow(vfaPlaceKyorihyo); });

    auto* outer = new QVBoxLayout(page);
    outer->setSpacing(3);
    auto* top = new QHBoxLayout;
    top->addWidget(tabRosenInfo, 1);
    top->addWidget(lblRosenHint, 1);
    top->addWidget(cmdAddRosen);
    top->addWidget(cmdDelRosen);
    outer->addLayout(top);
    auto* grid = new QGridLayout;
    grid->addWidget(Label(QStringLiteral("対象水系路線コード/名称(&W):"), txtGyomuRosenCode), 0, 0, 1, 2);
    grid->addWidget(txtGyomuRosenCode, 0, 2);
    grid->addWidget(txtGyomuRosen, 0, 3, 1, 3);
    grid->addWidget(cmdEditRosen, 0, 6);
    grid->addWidget(Label(QStringLiteral("現道-旧道区分(&S):"), cboDivision), 1, 0, 1, 2);
    grid->addWidget(cboDivision, 1, 2);
    const auto place = [&](int row, int col, const QString& caption, FlexGrid* g, QPushButton* add, QPushButton* del) {
        auto* box = new QVBoxLayout;
        auto* head = new QHBoxLayout;
        head->addWidget(Label(caption, g), 1);
        head->addWidget(add);
        head->addWidget(del);
        box->addLayout(head);
        box->addWidget(g, 1);
        grid->addLayout(box, row, col, 1, 3);
    };
    place(2, 0, QStringLiteral("対象河川コード(&K):"), vfaKasenCode, cmdAddKasenCode, cmdDelKasenCode);
    place(2, 3, QStringLiteral("左右岸上下線コード(&L):"), vfaLRCode, cmdAddLRCode, cmdDelLRCode);
    place(3, 0, QStringLiteral("測点情報(&P):"), vfaPlaceSokuten, cmdAddSokuten, cmdDelSokuten);
    place(3, 3, QStringLiteral("距離標情報(&M):"), vfaPlaceKyorihyo, cmdAddKyorihyo, cmdDelKyorihyo);
    outer->addLayout(grid, 1);
}

void frmGyomuInfo2::InitEditionControls() {
    cboTecrisVer->clear();
    cboTecrisVer->addItems({QStringLiteral("4.1"), QStringLiteral("4.0")});
    cboTecrisVer->setCurrentIndex(-1);
    cboLand->clear();
    cboLand->addItems({QStringLiteral("00"), QStringLiteral("01")});
    cboLand->setCurrentIndex(-1);
    cboDivision->clear();
    cboDivision->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0")});
    cboDivision->setCurrentIndex(-1);
    for (FlexGrid* grid : {vfaKasenCode, vfaLRCode}) {
        EditorWidgets::SetupTextGrid(grid, grid == vfaKasenCode ? 2 : 3, 1);
        grid->SetFixedCols(1);
        grid->SetColWidth(0, 390);
    }
    vfaLRCode->SetColWidth(1, 540);
    vfaLRCode->SetColWidth(2, 540);
    for (FlexGrid* grid : {vfaPlaceSokuten, vfaPlaceKyorihyo}) {
        EditorWidgets::SetupTextGrid(grid, 3, 2);
        grid->SetEditable(FlexGrid::flexEDNone);
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetColWidth(0, 390);
        grid->SetColWidth(1, 1220);
        grid->SetColWidth(2, 1220);
    }
}

// ---- the route page ----

void frmGyomuInfo2::EnableRouteInput(QWidget* control, bool enabled) {
    control->setEnabled(enabled);
    if (!enabled) {
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->clear();
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setCurrentText(QString());
    }
    QPalette p = control->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(enabled ? QPalette::Base : QPalette::Button));
    control->setPalette(p);
}

QPushButton* frmGyomuInfo2::DelButtonOf(FlexGrid* grid) const {
    if (grid == vfaKasenCode)
        return cmdDelKasenCode;
    if (grid == vfaLRCode)
        return cmdDelLRCode;
    if (grid == vfaPlaceSokuten)
        return cmdDelSokuten;
    return cmdDelKyorihyo;
}

void frmGyomuInfo2::ResetCodeGrid(FlexGrid* grid, bool enabled) {
    grid->SetRows(1);
    grid->ClearRange(0, 0, 0, grid->Cols() - 1);
    grid->SetTextMatrix(0, 0, QStringLiteral("1 "));
    grid->setEnabled(enabled);
    grid->SetBackColor(QApplication::palette().color(enabled ? QPalette::Base : QPalette::Button));
    (grid == vfaKasenCode ? cmdAddKasenCode : cmdAddLRCode)->setEnabled(enabled);
    DelButtonOf(grid)->setEnabled(false);
}

void frmGyomuInfo2::ResetStationGrid(FlexGrid* grid, bool enabled) {
    grid->SetRows(2);
    grid->ClearRange(0, 0, 1, 2);
    grid->SetTextMatrix(0, 1, EditorKit::kStartSide);
    grid->SetTextMatrix(0, 2, EditorKit::kEndSide);
    grid->SetTextMatrix(1, 0, QStringLiteral("1 "));
    grid->setEnabled(enabled);
    grid->SetBackColor(QApplication::palette().color(enabled ? QPalette::Base : QPalette::Button));
    (grid == vfaPlaceSokuten ? cmdAddSokuten : cmdAddKyorihyo)->setEnabled(enabled);
    DelButtonOf(grid)->setEnabled(false);
}

void frmGyomuInfo2::EnableRosenControls(bool enabled) {
    EnableRouteInput(txtGyomuRosenCode, enabled);
    EnableRouteInput(txtGyomuRosen, enabled);
    EnableRouteInput(cboDivision, enabled);
    cmdEditRosen->setEnabled(enabled);
    ResetCodeGrid(vfaKasenCode, enabled);
    ResetCodeGrid(vfaLRCode, enabled);
    ResetStationGrid(vfaPlaceSokuten, enabled);
    ResetStationGrid(vfaPlaceKyorihyo, enabled);
}

void frmGyomuInfo2::Renumber(FlexGrid* grid) {
    for (int row = grid->FixedRows(); row < grid->Rows(); ++row)
        grid->SetTextMatrix(row, 0, QString::number(row - grid->FixedRows() + 1) + QLatin1Char(' '));
}

void frmGyomuInfo2::ShowLRCodeName(int row, int col) {
    if (col != 1 || row < 0 || row >= vfaLRCode->Rows())
        return;
    vfaLRCode->SetTextMatrix(row, 2, EditorKit::LRCodeName(vfaLRCode->TextMatrix(row, 1)));
}

void frmGyomuInfo2::ShowRosenInfo(int index) {
    if (index < 0 || index >= m_record.roads.size())
        return;
    const RoadRecord& road = m_record.roads[index];
    txtGyomuRosenCode->setText(road.RosenCode);
    txtGyomuRosen->setText(road.Rosen);
    cboDivision->setCurrentText(road.RoadDivision);
    const auto codes = [this](FlexGrid* grid, const QStringList& list) {
        grid->SetRows(0);
        for (int i = 0; i < list.size(); ++i) {
            grid->AddItem(QString::number(i + 1) + QStringLiteral(" \t") + list[i]);
            if (grid == vfaLRCode)
                ShowLRCodeName(i, 1);
        }
        if (grid->Rows() == 0) {
            grid->SetRows(1);
            grid->SetTextMatrix(0, 0, QStringLiteral("1 "));
        }
        DelButtonOf(grid)->setEnabled(list.size() > 1 || !list.value(0).isEmpty());
    };
    codes(vfaKasenCode, road.KasenCodes);
    codes(vfaLRCode, road.LRCodes);
    const auto stations = [this](FlexGrid* grid, const QList<StationEntry>& list, int width) {
        grid->SetRows(1);
        for (int i = 0; i < list.size(); ++i)
            grid->AddItem(QString::number(i + 1) + QStringLiteral(" \t") +
                          EditorKit::StationCellText(list[i].startNo, list[i].startOffset, width) + QLatin1Char('\t') +
                          EditorKit::StationCellText(list[i].endNo, list[i].endOffset, width));
        if (grid->Rows() == 1) {
            grid->SetRows(2);
            grid->SetTextMatrix(1, 0, QStringLiteral("1 "));
        }
        DelButtonOf(grid)->setEnabled(list.size() > 1);
    };
    stations(vfaPlaceSokuten, road.Sokuten, 4);
    stations(vfaPlaceKyorihyo, road.Kyorihyo, 3);
}

void frmGyomuInfo2::OnTabClick() {
    // What the user typed into the route's inputs belongs to the route shown until now.
    QWidget* focus = QApplication::focusWidget();
    if (focus && PageWidget(3)->isAncestorOf(focus))
        LeaveFocusedInput();
    m_current = tabRosenInfo->SelectedIndex() - 1;
    ShowRosenInfo(m_current);
}

void frmGyomuInfo2::OnAddRosen() {
    m_record.roads.append(RoadRecord());
    const int n = int(m_record.roads.size());
    tabRosenInfo->Add(n, QStringLiteral("k%1").arg(n), QString::number(n));
    tabRosenInfo->SetSelectedIndex(n);
    tabRosenInfo->setVisible(true);
    lblRosenHint->setVisible(false);
    cmdDelRosen->setEnabled(true);
    EnableRosenControls(true);
}

void frmGyomuInfo2::OnDelRosen() {
    if (m_record.roads.isEmpty() || m_current < 0)
        return;
    const QString question =
        QStringLiteral("水系-路線情報 「") + tabRosenInfo->Caption(tabRosenInfo->SelectedIndex()) +
        QStringLiteral(
            "」 番のデータを削除します。\r\n"
            "（その情報に含まれる対象水系路線名、現道-旧道区分、対象河川コードなどのデータも削除されます）\r\n"
            "よろしいですか？");
    if (MsgBox::Show(question, MsgBox::vbExclamation | MsgBox::vbYesNo, QStringLiteral("水系-路線情報の削除")) !=
        MsgBox::vbYes)
        return;
    if (tabRosenInfo->TabCount() >= 2) {
        m_record.roads.removeAt(m_current);
        tabRosenInfo->Remove(tabRosenInfo->TabCount());
        tabRosenInfo->SetSelectedIndex(1);
        return;
    }
    m_record.roads.clear();
    tabRosenInfo->Clear();
    m_current = -1;
    cmdDelRosen->setEnabled(false);
    EnableRosenControls(false);
    tabRosenInfo->setVisible(false);
    lblRosenHint->setVisible(true);
    cmdAddRosen->setFocus();
}

void frmGyomuInfo2::OnEditRosen() {
    ShowPendingNotice();
    frmSelectRosen* picker = Pick<frmSelectRosen>(m_rosenPicker, mdlDv1DB::GetTecrisPath(), [this](frmSelectRosen& p) {
        p.SetSelectRosenCode(txtGyomuRosenCode->text());
        p.SetSelectRosen(txtGyomuRosen->text());
    });
    if (!picker)
        return;
    txtGyomuRosenCode->setText(ConvertInput(picker->SelectRosenCode(), 20));
    txtGyomuRosen->setText(ConvertInput(picker->SelectRosen(), 21));
    if (m_current >= 0 && m_current < m_record.roads.size()) {
        m_record.roads[m_current].RosenCode = txtGyomuRosenCode->text();
        m_record.roads[m_current].Rosen = txtGyomuRosen->text();
    }
}

QStringList& frmGyomuInfo2::CodeList(FlexGrid* grid) {
    RoadRecord& road = m_record.roads[m_current];
    return grid == vfaKasenCode ? road.KasenCodes : road.LRCodes;
}

QList<StationEntry>& frmGyomuInfo2::StationList(FlexGrid* grid) {
    RoadRecord& road = m_record.roads[m_current];
    return grid == vfaPlaceSokuten ? road.Sokuten : road.Kyorihyo;
}

void frmGyomuInfo2::StoreCodeGrid(FlexGrid* grid) {
    if (m_current < 0 || m_current >= m_record.roads.size())
        return;
    QStringList& list = CodeList(grid);
    for (int row = 0; row < grid->Rows(); ++row) {
        if (row >= list.size())
            list.append(QString());
        list[row] = grid->TextMatrix(row, 1).trimmed();
    }
}

void frmGyomuInfo2::StoreStationGrid(FlexGrid* grid) {
    if (m_current < 0 || m_current >= m_record.roads.size())
        return;
    const int width = grid == vfaPlaceSokuten ? 4 : 3;
    QList<StationEntry>& list = StationList(grid);
    for (int row = 1; row < grid->Rows(); ++row) {
        if (row - 1 >= list.size())
            list.append(StationEntry());
        StationEntry& e = list[row - 1];
        EditorKit::ParseStationCell(grid->TextMatrix(row, 1), width, e.startNo, e.startOffset);
        EditorKit::ParseStationCell(grid->TextMatrix(row, 2), width, e.endNo, e.endOffset);
    }
}

void frmGyomuInfo2::AddCodeRow(FlexGrid* grid) {
    if (m_current < 0 || m_current >= m_record.roads.size())
        return;
    StoreCodeGrid(grid);
    CodeList(grid).append(QString());
    grid->SetRows(grid->Rows() + 1);
    Renumber(grid);
    DelButtonOf(grid)->setEnabled(grid->Rows() >= 2);
    grid->setFocus();
    grid->Select(grid->Rows() - 1, 1);
    grid->EditCell();
}

void frmGyomuInfo2::DelCodeRow(FlexGrid* grid) {
    if (m_current < 0 || m_current >= m_record.roads.size() || grid->Rows() == 0)
        return;
    StoreCodeGrid(grid);
    QStringList& list = CodeList(grid);
    if (grid->Rows() == 1) {
        list[0].clear();
        grid->SetTextMatrix(0, 1, QString());
        if (grid == vfaLRCode)
            grid->SetTextMatrix(0, 2, QString());
        DelButtonOf(grid)->setEnabled(false);
        return;
    }
    const int row = qBound(0, grid->Row(), grid->Rows() - 1);
    if (row < list.size())
        list.removeAt(row);
    grid->RemoveItem(row);
    Renumber(grid);
    DelButtonOf(grid)->setEnabled(grid->Rows() >= 2);
}

void frmGyomuInfo2::AddStationRow(FlexGrid* grid) {
    if (m_current < 0 || m_current >= m_record.roads.size())
        return;
    StoreStationGrid(grid);
    StationList(grid).append(StationEntry());
    grid->SetRows(grid->Rows() + 1);
    Renumber(grid);
    DelButtonOf(grid)->setEnabled(true);
    grid->setFocus();
    grid->Select(grid->Rows() - 1, 1);
    OpenStationInput(grid, grid == vfaPlaceSokuten ? 0 : 1);
}

void frmGyomuInfo2::DelStationRow(FlexGrid* grid) {
    if (m_current < 0 || m_current >= m_record.roads.size() || grid->Rows() < 2)
        return;
    StoreStationGrid(grid);
    QList<StationEntry>& list = StationList(grid);
    if (grid->Rows() == 2) {
        list[0] = StationEntry();
        grid->SetTextMatrix(1, 1, QString());
        grid->SetTextMatrix(1, 2, QString());
        DelButtonOf(grid)->setEnabled(false);
        return;
    }
    const int row = qBound(1, grid->Row(), grid->Rows() - 1);
    if (row - 1 < list.size())
        list.removeAt(row - 1);
    grid->RemoveItem(row);
    Renumber(grid);
}

void frmGyomuInfo2::StationKeyDown(FlexGrid* grid, int& keyCode, int shift) {
    const bool plain = !(shift & VbKeys::vbShiftMask);
    const int row = grid->Row(), col = grid->Col();
    if ((keyCode == VbKeys::vbKeyDelete || keyCode == VbKeys::vbKeyBack) && plain) {
        if (m_current >= 0 && m_current < m_record.roads.size() && row >= 1 && row - 1 < StationList(grid).size()) {
            StationEntry& e = StationList(grid)[row - 1];
            if (col == 1)
                e.startNo.clear(), e.startOffset.clear();
            else
                e.endNo.clear(), e.endOffset.clear();
        }
        grid->ClearSelectionText();
        keyCode = 0;
        return;
    }
    const bool digit = keyCode >= VbKeys::vbKey0 && keyCode <= VbKeys::vbKey9;
    const bool padDigit = keyCode >= VbKeys::vbKeyNumpad0 && keyCode <= VbKeys::vbKeyNumpad9;
    if (keyCode == VbKeys::vbKeyReturn || keyCode == VbKeys::vbKeySpace || digit || padDigit ||
        keyCode == VbKeys::vbKeySubtract) {
        QString key;
        if (digit)
            key = QString::number(keyCode - VbKeys::vbKey0);
        else if (padDigit)
            key = QString::number(keyCode - VbKeys::vbKeyNumpad0);
        else if (keyCode == VbKeys::vbKeySubtract)
            key = QStringLiteral("-");
        keyCode = 0;
        OpenStationInput(grid, grid == vfaPlaceSokuten ? 0 : 1, key);
        return;
    }
    if ((keyCode == VbKeys::vbKeyRight || keyCode == VbKeys::vbKeyDown) && col == 2) {
        if (row < grid->Rows() - 1)
            grid->Select(row + 1, 1);
        keyCode = 0;
        return;
    }
    if (keyCode >= VbKeys::vbKeyLeft && keyCode <= VbKeys::vbKeyDown)
        return;
    if (keyCode == VbKeys::vbKeyControl || keyCode == VbKeys::vbKeyShift || keyCode == VbKeys::vbKeyMenu)
        return;
    if (plain && (keyCode == VbKeys::vbKeyEscape || keyCode == VbKeys::vbKeyNumlock ||
                  (keyCode >= 1 && keyCode <= 47) || (keyCode >= VbKeys::vbKeyF1 && keyCode <= 127)))
        return;
    keyCode = 0;
}

void frmGyomuInfo2::OpenStationInput(FlexGrid* grid, int infoNo, const QString& key) {
    const int row = grid->Row(), col = grid->Col();
    if (row < 1 || col < 0 || !grid->isEnabled())
        return;
    const QRect cell = grid->CellScreenRectTwips(row, col);
    if (!m_station) {
        m_station = new frmInputSokuten(this);
        connect(m_station, &frmInputSokuten::Click, this, &frmGyomuInfo2::OnStationClick);
    }
    const QString text = grid->TextMatrix(row, col);
    qsizetype plus = text.indexOf(QLatin1Char('+'));
    if (plus < 0)
        plus = text.indexOf(QChar(0xFF0B));
    const QString number = (plus < 0 ? text : text.left(plus)).trimmed();
    const QString offset = plus < 0 ? QString() : text.mid(plus + 1).trimmed();
    m_stationLen1 = infoNo == 0 ? 4 : 3;
    m_stationLen2 = 3;
    m_station->SetInfoNo(qint16(infoNo));
    m_station->SetPalam1Len(m_stationLen1);
    m_station->SetPalam2Len(m_stationLen2);
    if (col == 1 || col == 2) {
        const int numberId = infoNo == 0 ? (col == 1 ? 26 : 28) : (col == 1 ? 31 : 33);
        m_station->SetPalam1(GetXMLStringGyomuInfo(number, numberId).left(m_stationLen1));
        m_station->SetPalam2(GetXMLStringGyomuInfo(offset, numberId + 1).left(3));
    }
    m_station->SetOpeningKey(key);
    m_station->ShowUnderCell(cell);
}

void frmGyomuInfo2::OnStationClick(qint16 infoNo, const QString& palam1, const QString& palam2) {
    FlexGrid* grid = infoNo != 0 ? vfaPlaceKyorihyo : vfaPlaceSokuten;
    QString text;
    if (!palam1.isEmpty() || !palam2.isEmpty()) {
        const auto pad = [](const QString& part, int n) { return (QString(n, QLatin1Char('0')) + part).right(n); };
        text = pad(palam1, m_stationLen1) + QLatin1Char('+') + pad(palam2, m_stationLen2);
    }
    if (grid->Row() >= 1)
        grid->SetTextMatrix(grid->Row(), grid->Col(), text);
    // The grid moves on to the end cell, or from the end cell to the next row's start.
    grid->setFocus();
    VbKeys::PostKeyPress(grid, VbKeys::vbKeyRight);
}

// ---- work fields and keywords ----

void frmGyomuInfo2::OnAddBunyaCode() {
    ShowPendingNotice();
    frmSelectBunya* picker = Pick<frmSelectBunya>(m_bunyaPicker, mdlDv1DB::GetTecrisPath(), [](frmSelectBunya& p) {
        p.SetSelectCode(QString());
        p.SetSelectBunya(QString());
    });
    if (!picker)
        return;
    AddListRow(vfaBunyaCode, m_record.bunyaCodes,
               [&] { return AddBunyaCode(m_record, ConvertInput(picker->SelectCode(), 60)); });
}

void frmGyomuInfo2::OnEditBunyaCode() {
    EditListRow<frmSelectBunya>(vfaBunyaCode, QStringLiteral("行を選択してください。"), m_bunyaPicker,
                                mdlDv1DB::GetTecrisPath(),
                                {{&frmSelectBunya::SetSelectCode, &frmSelectBunya::SelectCode, 60}});
}

void frmGyomuInfo2::OnDelBunyaCode() { DeleteListRow(vfaBunyaCode, 2, kBunyaRows); }

void frmGyomuInfo2::OnAddKeyword() {
    ShowPendingNotice();
    frmSelectKeyword* picker =
        Pick<frmSelectKeyword>(m_keywordPicker, mdlDv1DB::GetTecrisPath(), [](frmSelectKeyword& p) {
            p.SetSelectKeyword(QString());
            p.SetSelectKeywordCode(QString());
        });
    if (!picker)
        return;
    AddListRow(vfaKeyword, m_record.keywords,
               [&] { return AddKeyword(m_record, ConvertInput(picker->SelectKeyword(), 61)); });
}

void frmGyomuInfo2::OnEditKeyword() {
    EditListRow<frmSelectKeyword>(vfaKeyword, QStringLiteral("行を選択してください。"), m_keywordPicker,
                                  mdlDv1DB::GetTecrisPath(),
                                  {{&frmSelectKeyword::SetSelectKeyword, &frmSelectKeyword::SelectKeyword, 61}});
}

void frmGyomuInfo2::OnDelKeyword() { DeleteListRow(vfaKeyword, 4, kKeywordRows); }

// ---- record ----

void frmGyomuInfo2::ShowEditionRecord() {
    cboTecrisVer->setCurrentText(m_record.TecrisVersion);
    cboLand->setCurrentText(m_record.Land);
    tabRosenInfo->Clear();
    m_current = -1;
    const int count = int(m_record.roads.size());
    for (int n = 1; n <= count; ++n)
        tabRosenInfo->Add(n, QStringLiteral("k%1").arg(n), QString::number(n));
    tabRosenInfo->setVisible(count > 0);
    lblRosenHint->setVisible(count == 0);
    cmdDelRosen->setEnabled(count > 0);
    EnableRosenControls(count > 0);
    if (count > 0)
        tabRosenInfo->SetSelectedIndex(1);
}

void frmGyomuInfo2::ReadEditionRecord() {
    m_record.TecrisVersion = cboTecrisVer->currentText();
    m_record.Land = cboLand->currentText();
}

void frmGyomuInfo2::AfterImport(const WorkRecord& before) {
    WorkEditorWindow::AfterImport(before);
    if (m_record.roads.size() > before.roads.size())
        tabRosenInfo->SetSelectedIndex(int(m_record.roads.size()));
}

QList<QWidget*> frmGyomuInfo2::EditionInputs() const {
    return {cboTecrisVer,     cboLand,           vfaKasenCode,  vfaLRCode,  vfaPlaceSokuten,
            vfaPlaceKyorihyo, txtGyomuRosenCode, txtGyomuRosen, cboDivision};
}

QList<QWidget*> frmGyomuInfo2::EditionButtons() const {
    return {cmdResetKyokai,  cmdEditRosen,  cmdAddKasenCode, cmdDelKasenCode, cmdAddLRCode,    cmdDelLRCode,
            cmdAddSokuten,   cmdDelSokuten, cmdAddKyorihyo,  cmdDelKyorihyo,  cmdAddBunyaCode, cmdEditBunyaCode,
            cmdDelBunyaCode, cmdAddKeyword, cmdEditKeyword,  cmdDelKeyword};
}

void frmGyomuInfo2::ApplyDisplayOnly(bool on) {
    WorkEditorWindow::ApplyDisplayOnly(on);
    // The route inputs keep the look of a page without routes.
    if (m_record.roads.isEmpty())
        for (QWidget* input : {static_cast<QWidget*>(txtGyomuRosenCode), static_cast<QWidget*>(txtGyomuRosen),
                               static_cast<QWidget*>(cboDivision)})
            EnableRouteInput(input, false);
}

QList<QWidget*> frmGyomuInfo2::InputOrder() const {
    QList<QWidget*> order = {cboTecrisVer, txtGyomuNo, txtGyomuCode, txtGyomuName, dtpGyomuBegin, dtpGyomuEnd, cboLand};
    for (const auto& side : txtPlaceD)
        for (QLineEdit* box : side)
            order << box;
    order << cboShisetsuName << txtOrderCode << txtOrderName << txtOrderChargeName << txtOrderChargeEmail << cboCompCode
          << cboCompName << cboGyomuNaiyo << txtGyomuGaiyo << txtGyomuReserve;
    return order;
}

QList<FlexGrid*> frmGyomuInfo2::GridOrder() const { return {vfaGyomuAddress, vfaBunyaCode, vfaKeyword}; }

QList<QStringList> frmGyomuInfo2::RouteLines() const {
    QList<QStringList> lines;
    for (int i = 0; i < m_record.roads.size(); ++i) {
        const RoadRecord& road = m_record.roads[i];
        const QString caption = tabRosenInfo->Caption(i + 1);
        lines.append({QStringLiteral("route"), caption, road.RosenCode, road.Rosen, road.RoadDivision});
        for (int k = 0; k < road.KasenCodes.size(); ++k)
            lines.append({QStringLiteral("kasen"), caption, QString::number(k + 1), road.KasenCodes[k]});
        for (int k = 0; k < road.LRCodes.size(); ++k)
            lines.append({QStringLiteral("lr"), caption, QString::number(k + 1), road.LRCodes[k]});
        const auto station = [&](const char* name, const QList<StationEntry>& list) {
            for (int k = 0; k < list.size(); ++k)
                lines.append({QLatin1String(name), caption, QString::number(k + 1), list[k].startNo,
                              list[k].startOffset, list[k].endNo, list[k].endOffset});
        };
        station("sokuten", road.Sokuten);
        station("kyorihyo", road.Kyorihyo);
    }
    return lines;
}

}  // namespace DvMNINF2
