#include "manageinfo/kojieditors/KojiInfoEditor.h"

#include "common/StringTable.h"
#include "common/basShell.h"
#include "common/basStandardCtrl.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "manageinfo/state/mdlStringConv.h"
#include "manageinfo/pickers/CodeListPickers.h"
#include "manageinfo/pickers/OrdererAddressPickers.h"
#include "manageinfo/pickers/frmInputSokuten.h"
#include "manageinfo/records/KojiImport.h"
#include "platform/base/Cp932.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/AutoAdvance.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/TabStrip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace DvMNINF2 {

namespace {

const QColor kRequired(0x80, 0x00, 0x00);
const QColor kCaution(0xCC, 0x00, 0x00);
constexpr int kWindowWidth = 512;
constexpr int kWindowHeight = 389;

QLabel* Caption(const QString& text, QWidget* buddy, bool required, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    if (buddy)
        label->setBuddy(buddy);
    if (required)
        label->setStyleSheet(QStringLiteral("color: #800000;"));
    return label;
}

QLineEdit* TextBox(QWidget* parent, int maxLength, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QComboBox* Combo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QString TextOf(const QWidget* control) {
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return plain->toPlainText();
    return QString();
}

void SetTextOf(QWidget* control, const QString& text) {
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        combo->setEditText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setPlainText(text);
}

// CR LF in the stored reserve text, LF in the box.
QString BoxText(const QString& stored) { return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
QString StoredText(const QString& box) { return QString(box).replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

}  // namespace

KojiInfoEditor::KojiInfoEditor(Edition edition, QWidget* owner)
    : ManagementEditor(owner), m_edition(edition), m_loadedRecord(edition) {
    setWindowTitle(QStringLiteral("工事情報"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kWindowWidth, kWindowHeight);
    m_okTimer = new QTimer(this);
    m_okTimer->setSingleShot(true);
    m_okTimer->setInterval(EditorKit::kOkDelayMs);
    connect(m_okTimer, &QTimer::timeout, this, &KojiInfoEditor::OnOkTimer);
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setSingleShot(true);
    m_noticeTimer->setInterval(EditorKit::kNoticeDelayMs);
    connect(m_noticeTimer, &QTimer::timeout, this, [] { mdlStringConv::ShowConvertNotice(); });
    BuildPages();
    BuildInputTable();
    Wire();
    WireGrids();
    if (m_edition == Edition::Newer)
        WireRouteGrids();
}

KojiInfoEditor::~KojiInfoEditor() {
    delete m_orderPicker.data();
    delete m_kosyuPicker.data();
    delete m_addressPicker.data();
    delete m_rosenPicker.data();
    delete m_stationInput.data();
}

// ---- building ----

void KojiInfoEditor::BuildPages() {
    const bool newer = m_edition == Edition::Newer;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(3);
    auto* frame = new QWidget(this);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(2);
    tabMain = new QTabWidget(frame);
    tabMain->setObjectName(QStringLiteral("tabMain"));
    tabMain->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    frameLayout->addWidget(tabMain, 1);
    lblContexts = new QLabel(frame);
    lblContexts->setObjectName(QStringLiteral("lblContexts"));
    lblContexts->setWordWrap(true);
    lblContexts->setTextFormat(Qt::PlainText);
    lblContexts->setFixedHeight(44);
    lblContexts->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblContexts->setFrameShape(QFrame::StyledPanel);
    frameLayout->addWidget(lblContexts);
    outer->addWidget(frame, 1);

    // Hidden controls kept with the record or the pickers.
    txtKojiRosenCode = TextBox(this, 0, "txtKojiRosenCode");
    txtKojiRosenCode->hide();
    txtOrderCodeGyomu = TextBox(this, 0, "txtOrderCodeGyomu");
    txtOrderCodeGyomu->hide();

    tabMain->addTab(BuildMainPage(), QStringLiteral("工事件名等1"));
    // Page 2.
    auto* page2 = new QWidget;
    auto* g2 = new QGridLayout(page2);
    g2->setContentsMargins(6, 6, 6, 6);
    vfaKojiAddress = new FlexGrid(page2);
    vfaKojiAddress->setObjectName(QStringLiteral("vfaKojiAddress"));
    cmdAddAddress = new QPushButton(QStringLiteral("追加(&A)..."), page2);
    cmdEditAddress = new QPushButton(QStringLiteral("編集(&S)..."), page2);
    cmdDelAddress = new QPushButton(QStringLiteral("削除(&L) "), page2);
    g2->addWidget(
        Caption(newer ? QStringLiteral("住所情報(&J):") : QStringLiteral("施工場所(&J):"), vfaKojiAddress, true, page2),
        0, 0);
    g2->addWidget(new QLabel(QStringLiteral("(住所コード/住所)"), page2), 1, 0);
    g2->addWidget(vfaKojiAddress, 0, 1, 3, 1);
    auto* addressButtons = new QVBoxLayout;
    addressButtons->addWidget(cmdAddAddress);
    addressButtons->addWidget(cmdEditAddress);
    addressButtons->addWidget(cmdDelAddress);
    addressButtons->addStretch();
    g2->addLayout(addressButtons, 0, 2, 3, 1);
    dtpKojiBegin = new DatePicker(page2);
    dtpKojiBegin->setObjectName(QStringLiteral("dtpKojiBegin"));
    dtpKojiEnd = new DatePicker(page2);
    dtpKojiEnd->setObjectName(QStringLiteral("dtpKojiEnd"));
    g2->addWidget(Caption(QStringLiteral("工期開始日(&B):"), dtpKojiBegin, true, page2), 3, 0);
    g2->addWidget(dtpKojiBegin, 3, 1, Qt::AlignLeft);
    g2->addWidget(Caption(QStringLiteral("工期終了日(&E):"), dtpKojiEnd, true, page2), 4, 0);
    g2->addWidget(dtpKojiEnd, 4, 1, Qt::AlignLeft);
    txtKojiNaiyo = new QPlainTextEdit(page2);
    txtKojiNaiyo->setObjectName(QStringLiteral("txtKojiNaiyo"));
    g2->addWidget(Caption(QStringLiteral("工事内容(&N):"), txtKojiNaiyo, true, page2), 5, 0, Qt::AlignTop);
    g2->addWidget(txtKojiNaiyo, 5, 1, 1, 2);
    g2->setColumnStretch(1, 1);
    tabMain->addTab(page2, QStringLiteral("工事件名等2"));
    tabMain->addTab(BuildPlacePage(), QStringLiteral("場所情報/施設情報"));
    if (newer)
        tabMain->addTab(BuildRoutePage(), QStringLiteral("水系-路線情報"));
    tabMain->addTab(BuildOrdererPage(), QStringLiteral("発注者/請負者"));
    auto* page6 = new QWidget;
    auto* g6 = new QGridLayout(page6);
    txtKojiReserve = new QPlainTextEdit(page6);
    txtKojiReserve->setObjectName(QStringLiteral("txtKojiReserve"));
    g6->addWidget(Caption(QStringLiteral("予備(&E):"), txtKojiReserve, false, page6), 0, 0, Qt::AlignTop);
    g6->addWidget(txtKojiReserve, 0, 1);
    tabMain->addTab(page6, QStringLiteral("その他"));

    auto* bottom = new QHBoxLayout;
    auto* square = new QLabel(this);
    square->setFixedSize(10, 10);
    square->setStyleSheet(QStringLiteral("background-color: #800000;"));
    bottom->addWidget(square);
    bottom->addWidget(new QLabel(QStringLiteral("は提出時の必須記入項目です"), this));
    bottom->addStretch();
    cmdReadFileC = new QPushButton(QStringLiteral("&CORINS..."), this);
    cmdReadFileT = new QPushButton(QStringLiteral("&TECRIS..."), this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    for (QPushButton* b : {cmdReadFileC, cmdReadFileT, cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    outer->addLayout(bottom);
}

QWidget* KojiInfoEditor::BuildMainPage() {
    const bool newer = m_edition == Edition::Newer;
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    g->setContentsMargins(6, 6, 6, 6);
    g->setVerticalSpacing(3);
    int row = 0;
    const auto line = [&](QWidget* control, const QString& caption, bool required, QWidget* extra = nullptr) {
        g->addWidget(Caption(caption, control, required, page), row, 0);
        g->addWidget(control, row, 1, 1, extra ? 1 : 2);
        if (extra)
            g->addWidget(extra, row, 2);
        ++row;
    };
    cboKojiNendo = Combo(page, "cboKojiNendo");
    txtKojiNo = TextBox(page, 127, "txtKojiNo");
    txtKojiName = TextBox(page, 254, "txtKojiName");
    cboKojiBunya = Combo(page, "cboKojiBunya");
    cboKojiGyosyu = Combo(page, "cboKojiGyosyu");
    line(cboKojiNendo, QStringLiteral("発注年度(&Y):"), true);
    line(txtKojiNo, QStringLiteral("工事番号(&N):"), true);
    if (!newer) {
        cboKojiRosen = Combo(page, "cboKojiRosen");
        cmdEditRosen = new QPushButton(QStringLiteral("選択(&R)..."), page);
        line(cboKojiRosen, QStringLiteral("路線水系名等(&L):"), false, cmdEditRosen);
    }
    line(txtKojiName, QStringLiteral("工事名称(&K):"), true);
    if (newer) {
        cboCorinsVer = Combo(page, "cboCorinsVer");
        line(cboCorinsVer, QStringLiteral("工事実績システムバージョン番号(&V):"), true);
    }
    line(cboKojiBunya, QStringLiteral("工事分野(&E):"), true);
    line(cboKojiGyosyu, QStringLiteral("工事業種(&G):"), true);
    vfaKojiKosyu = new FlexGrid(page);
    vfaKojiKosyu->setObjectName(QStringLiteral("vfaKojiKosyu"));
    cmdAddKosyu = new QPushButton(QStringLiteral("追加(&A)..."), page);
    cmdEditKosyu = new QPushButton(QStringLiteral("編集(&S)..."), page);
    cmdDelKoshu = new QPushButton(QStringLiteral("削除(&D) "), page);
    g->addWidget(Caption(QStringLiteral("工種-工法型式(&I):"), vfaKojiKosyu, true, page), row, 0, Qt::AlignTop);
    g->addWidget(vfaKojiKosyu, row, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdAddKosyu);
    buttons->addWidget(cmdEditKosyu);
    buttons->addWidget(cmdDelKoshu);
    buttons->addStretch();
    g->addLayout(buttons, row, 2);
    g->setRowStretch(row, 1);
    g->setColumnStretch(1, 1);
    return page;
}

QWidget* KojiInfoEditor::BuildCoordinates(QWidget* page) {
    const bool newer = m_edition == Edition::Newer;
    auto* box = new QWidget(page);
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(2);
    static const char* const captions[4] = {"西側経度(&W):", "東側経度(&E):", "北側緯度(&N):", "南側緯度(&S):"};
    static const char* const names[4][3] = {{"txtPlaceDWDo", "txtPlaceDWFun", "txtPlaceDWByou"},
                                            {"txtPlaceDEDo", "txtPlaceDEFun", "txtPlaceDEByou"},
                                            {"txtPlaceDNDo", "txtPlaceDNFun", "txtPlaceDNByou"},
                                            {"txtPlaceDSDo", "txtPlaceDSFun", "txtPlaceDSByou"}};
    static const char* const units[3] = {"度", "分", "秒"};
    g->addWidget(Caption(QStringLiteral("境界座標"), nullptr, newer, box), 0, 0);
    for (int side = 0; side < 4; ++side) {
        for (int part = 0; part < 3; ++part) {
            QLineEdit* edit = TextBox(box, part == 0 ? 4 : 2, names[side][part]);
            edit->setFixedWidth(part == 0 ? 44 : 30);
            txtPlaceD[side][part] = edit;
        }
        g->addWidget(Caption(QString::fromUtf8(captions[side]), txtPlaceD[side][0], newer, box), side + 1, 0);
        for (int part = 0; part < 3; ++part) {
            g->addWidget(txtPlaceD[side][part], side + 1, 1 + 2 * part);
            g->addWidget(new QLabel(QString::fromUtf8(units[part]), box), side + 1, 2 + 2 * part);
        }
    }
    txtPlaceDWDo = txtPlaceD[0][0];
    txtPlaceDWFun = txtPlaceD[0][1];
    txtPlaceDWByou = txtPlaceD[0][2];
    g->setColumnStretch(7, 1);
    if (newer) {
        cmdResetKyokai = new QPushButton(QStringLiteral("対象地域なし(&O)"), box);
        g->addWidget(cmdResetKyokai, 1, 8);
        g->addWidget(new QLabel(QStringLiteral("※｢99999999｣を入力します"), box), 2, 8);
    }
    return box;
}

QWidget* KojiInfoEditor::BuildPlacePage() {
    const bool newer = m_edition == Edition::Newer;
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(2);
    v->addWidget(new QLabel(QStringLiteral("場所情報 "), page));
    if (newer) {
        auto* land = new QHBoxLayout;
        cboLand = Combo(page, "cboLand");
        land->addWidget(Caption(QStringLiteral("測地系(&L):"), cboLand, true, page));
        land->addWidget(cboLand);
        land->addWidget(new QLabel(QStringLiteral("「00」 : 日本測地系 、 「01」 : 世界測地系(日本測地系2000)"), page));
        land->addStretch();
        v->addLayout(land);
    } else {
        static const char* const names[8] = {"txtPlacePSn", "txtPlacePSm", "txtPlacePEn", "txtPlacePEm",
                                             "txtPlaceMSn", "txtPlaceMSm", "txtPlaceMEn", "txtPlaceMEm"};
        static const int lengths[8] = {4, 3, 4, 3, 3, 3, 3, 3};
        auto* g = new QGridLayout;
        g->setVerticalSpacing(2);
        for (int i = 0; i < 8; ++i) {
            txtPlace[i] = TextBox(page, lengths[i], names[i]);
            txtPlace[i]->setFixedWidth(44);
        }
        txtPlaceMSn = txtPlace[4];
        txtPlaceMEn = txtPlace[6];
        static const char* const rowCaptions[2] = {"測点", "距離標"};
        static const char* const pairCaptions[4] = {"起点(&B):", "終点(&D):", "起点(&A):", "終点(&M):"};
        for (int r = 0; r < 2; ++r) {
            g->addWidget(new QLabel(QString::fromUtf8(rowCaptions[r]), page), r, 0);
            for (int pair = 0; pair < 2; ++pair) {
                const int i = r * 4 + pair * 2;
                g->addWidget(Caption(QString::fromUtf8(pairCaptions[r * 2 + pair]), txtPlace[i], false, page), r,
                             1 + pair * 4);
                g->addWidget(txtPlace[i], r, 2 + pair * 4);
                g->addWidget(new QLabel(QStringLiteral("＋"), page), r, 3 + pair * 4);
                g->addWidget(txtPlace[i + 1], r, 4 + pair * 4);
            }
        }
        g->setColumnStretch(9, 1);
        v->addLayout(g);
    }
    v->addWidget(BuildCoordinates(page));
    lblCaution = new QLabel(page);
    lblCaution->setObjectName(QStringLiteral("lblCaution"));
    lblCaution->setStyleSheet(QStringLiteral("color: #CC0000;"));
    lblCaution->hide();
    v->addWidget(lblCaution);
    v->addWidget(new QLabel(QStringLiteral("施設情報 "), page));
    auto* facility = new QHBoxLayout;
    cboShisetsuName = Combo(page, "cboShisetsuName");
    facility->addWidget(Caption(QStringLiteral("施設名称(&I):"), cboShisetsuName, false, page));
    facility->addWidget(cboShisetsuName, 1);
    v->addLayout(facility);
    v->addStretch();
    return page;
}

QWidget* KojiInfoEditor::BuildOrdererPage() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(2);
    txtOrderCode = TextBox(page, 8, "txtOrderCode");
    txtOrderL = TextBox(page, 32, "txtOrderL");
    txtOrderM = TextBox(page, 64, "txtOrderM");
    txtOrderS = TextBox(page, 32, "txtOrderS");
    txtOrderName = TextBox(page, 255, "txtOrderName");
    txtOrderChargeName = TextBox(page, 255, "txtOrderChargeName");
    txtOrderChargeEmail = TextBox(page, 255, "txtOrderChargeEmail");
    cboCompCode = Combo(page, "cboCompCode");
    cboCompName = Combo(page, "cboCompName");
    cmdOrder = new QPushButton(QStringLiteral("選択(&E)..."), page);
    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("発注者 "), page), row++, 0);
    g->addWidget(Caption(QStringLiteral("コード(&O):"), txtOrderCode, true, page), row, 0);
    g->addWidget(txtOrderCode, row, 1);
    g->addWidget(cmdOrder, row++, 2);
    const auto line = [&](QWidget* control, QLabel* caption) {
        g->addWidget(caption, row, 0);
        g->addWidget(control, row++, 1, 1, 2);
    };
    line(txtOrderL, Caption(QStringLiteral("大分類(&L):"), txtOrderL, true, page));
    line(txtOrderM, Caption(QStringLiteral("中分類(&M):"), txtOrderM, true, page));
    line(txtOrderS, Caption(QStringLiteral("小分類(&S):"), txtOrderS, true, page));
    line(txtOrderName, Caption(QStringLiteral("発注者名(&N):"), txtOrderName, false, page));
    line(txtOrderChargeName, Caption(QStringLiteral("担当者名(&P):"), txtOrderChargeName, false, page));
    lblEmail = Caption(QStringLiteral("E-m&ail :"), txtOrderChargeEmail, false, page);
    lblEmail->setObjectName(QStringLiteral("lblEmail"));
    lblEmail->setCursor(Qt::PointingHandCursor);
    line(txtOrderChargeEmail, lblEmail);
    g->addWidget(new QLabel(QStringLiteral("請負者 "), page), row++, 0);
    lblCompCode = Caption(QStringLiteral("コード(&K):"), cboCompCode, false, page);
    lblCompCode->setObjectName(QStringLiteral("lblCompCode"));
    line(cboCompCode, lblCompCode);
    line(cboCompName, Caption(QStringLiteral("請負者名(&G):"), cboCompName, true, page));
    g->setRowStretch(row, 1);
    g->setColumnStretch(1, 1);
    return page;
}

QWidget* KojiInfoEditor::BuildRoutePage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(2);
    auto* tabs = new QHBoxLayout;
    tabRosenInfo = new TabStrip(page);
    tabRosenInfo->setObjectName(QStringLiteral("tabRosenInfo"));
    lblSuikeiInfo = new QLabel(QStringLiteral("(追加ボタンをクリックしてください)"), page);
    cmdAddRosen = new QPushButton(QStringLiteral("追加(&A)"), page);
    cmdDelRosen = new QPushButton(QStringLiteral("削除(&D)"), page);
    tabs->addWidget(tabRosenInfo, 1);
    tabs->addWidget(lblSuikeiInfo, 1);
    tabs->addWidget(cmdAddRosen);
    tabs->addWidget(cmdDelRosen);
    v->addLayout(tabs);
    auto* g = new QGridLayout;
    g->setVerticalSpacing(2);
    cboKojiRosen = Combo(page, "cboKojiRosen");
    cmdEditRosen = new QPushButton(QStringLiteral("選択..."), page);
    cboDivision = Combo(page, "cboDivision");
    g->addWidget(Caption(QStringLiteral("対象水系路線名(&W):"), cboKojiRosen, false, page), 0, 0);
    g->addWidget(cboKojiRosen, 0, 1, 1, 3);
    g->addWidget(cmdEditRosen, 0, 4);
    g->addWidget(Caption(QStringLiteral("現道-旧道区分(&S):"), cboDivision, false, page), 1, 0);
    g->addWidget(cboDivision, 1, 1);
    v->addLayout(g);
    const auto grid = [&](FlexGrid*& target, const char* name, const QString& caption, QPushButton*& add,
                          QPushButton*& del) {
        auto* box = new QVBoxLayout;
        target = new FlexGrid(page);
        target->setObjectName(QLatin1String(name));
        add = new QPushButton(QStringLiteral("行追加"), page);
        del = new QPushButton(QStringLiteral("行削除"), page);
        box->addWidget(Caption(caption, target, false, page));
        box->addWidget(target, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(add);
        buttons->addWidget(del);
        box->addLayout(buttons);
        return box;
    };
    auto* grids = new QGridLayout;
    grids->addLayout(
        grid(vfaKasenCode, "vfaKasenCode", QStringLiteral("対象河川コード(&K):"), cmdAddKasenCode, cmdDelKasenCode), 0,
        0);
    grids->addLayout(
        grid(vfaLRCode, "vfaLRCode", QStringLiteral("左右岸上下線コード(&L):"), cmdAddLRCode, cmdDelLRCode), 0, 1);
    grids->addLayout(
        grid(vfaPlaceSokuten, "vfaPlaceSokuten", QStringLiteral("測点情報(&P):"), cmdAddSokuten, cmdDelSokuten), 1, 0);
    grids->addLayout(
        grid(vfaPlaceKyorihyo, "vfaPlaceKyorihyo", QStringLiteral("距離標情報(&M):"), cmdAddKyorihyo, cmdDelKyorihyo),
        1, 1);
    v->addLayout(grids, 1);
    return page;
}

void KojiInfoEditor::BuildInputTable() {
    const bool newer = m_edition == Edition::Newer;
    const auto add = [this](QWidget* control, int help, int item) {
        m_inputs.append({control, help, item, control->objectName()});
    };
    if (newer) {
        add(cboKojiNendo, 1, 17);
        add(txtKojiNo, 2, 18);
        add(txtKojiName, 3, 19);
        add(cboCorinsVer, 4, 20);
        add(cboKojiBunya, 6, 21);
        add(cboKojiGyosyu, 7, 22);
    } else {
        add(cboKojiNendo, 1, 20);
        add(txtKojiNo, 2, 21);
        add(cboKojiRosen, 3, 22);
        add(txtKojiName, 4, 23);
        add(cboKojiBunya, 6, 24);
        add(cboKojiGyosyu, 7, 25);
    }
    add(vfaKojiKosyu, 8, 0);
    add(vfaKojiAddress, 9, 0);
    add(dtpKojiBegin, 10, 0);
    add(dtpKojiEnd, 11, 0);
    add(txtKojiNaiyo, 12, newer ? 29 : 32);
    if (newer) {
        add(cboLand, 13, 30);
    } else {
        for (int i = 0; i < 8; ++i)
            add(txtPlace[i], 13 + i, 33 + i);
    }
    // Degrees, minutes and seconds of west, east, north, south.
    const int firstHelp = newer ? 14 : 21;
    const int firstId = newer ? 47 : 41;
    for (int side = 0; side < 4; ++side)
        for (int part = 0; part < 3; ++part)
            add(txtPlaceD[side][part], firstHelp + side * 3 + part, firstId + side * 4 + part);
    add(cboShisetsuName, newer ? 26 : 33, newer ? 63 : 57);
    add(txtOrderCode, 34, newer ? 67 : 61);
    add(txtOrderL, 35, newer ? 64 : 58);
    add(txtOrderM, 36, newer ? 65 : 59);
    add(txtOrderS, 37, newer ? 66 : 60);
    add(txtOrderName, 38, newer ? -1 : 0);
    add(txtOrderChargeName, 42, -1);
    add(txtOrderChargeEmail, 43, -1);
    add(cboCompCode, 39, newer ? 69 : 63);
    add(cboCompName, 40, newer ? 68 : 62);
    add(txtKojiReserve, 44, newer ? 70 : 64);
    if (newer) {
        add(tabRosenInfo, 27, 0);
        add(cboKojiRosen, 28, 32);
        add(cboDivision, 29, 33);
        add(vfaKasenCode, 30, 0);
        add(vfaLRCode, 31, 0);
        add(vfaPlaceSokuten, 32, 0);
        add(vfaPlaceKyorihyo, 33, 0);
    }
}

// ---- the editor's own rules ----

QString KojiInfoEditor::GetXMLStringKojiInfo(const QString& text, int itemId, bool* changed) const {
    return DvMNINF2::GetXMLStringKojiInfo(m_edition, m_kmDigits, text, itemId, changed);
}

const KojiInfoEditor::Input* KojiInfoEditor::InputOf(QWidget* control) const {
    for (const Input& input : m_inputs)
        if (input.control == control)
            return &input;
    return nullptr;
}

QWidget* KojiInfoEditor::ControlOfItem(int itemId) const {
    const bool newer = m_edition == Edition::Newer;
    // Ids that name a control without converting it.
    if (newer) {
        switch (itemId) {
        case 23:
        case 24: return vfaKojiKosyu;
        case 25:
        case 26: return vfaKojiAddress;
        case 27: return dtpKojiBegin;
        case 28: return dtpKojiEnd;
        case 34: return vfaKasenCode;
        case 35: return vfaLRCode;
        case 37:
        case 38:
        case 39:
        case 40: return vfaPlaceSokuten;
        case 42:
        case 43:
        case 44:
        case 45: return vfaPlaceKyorihyo;
        case 50:
        case 54:
        case 58:
        case 62: return txtPlaceD[(itemId - 50) / 4][0];
        default: break;
        }
    } else {
        switch (itemId) {
        case 26:
        case 27: return vfaKojiKosyu;
        case 28:
        case 29: return vfaKojiAddress;
        case 30: return dtpKojiBegin;
        case 31: return dtpKojiEnd;
        case 44:
        case 48:
        case 52:
        case 56: return txtPlaceD[(itemId - 44) / 4][0];
        default: break;
        }
    }
    for (const Input& input : m_inputs)
        if (input.itemId == itemId && itemId > 0)
            return input.control;
    return nullptr;
}

int KojiInfoEditor::PageOf(QWidget* control) const {
    for (int page = 0; page < tabMain->count(); ++page)
        if (tabMain->widget(page)->isAncestorOf(control))
            return page + 1;
    return 0;
}

void KojiInfoEditor::SetFocusPos(qint32& cursorPos) { SetFocusPosRoute(cursorPos, 0); }

void KojiInfoEditor::SetFocusPosRoute(qint32& cursorPos, int routeNo) {
    QWidget* control = ControlOfItem(cursorPos);
    if (!control)
        return;
    const int page = PageOf(control);
    if (page < 1 || page > tabMain->count())
        return;
    tabMain->setCurrentIndex(page - 1);
    if (m_edition == Edition::Newer && page == PageOf(tabRosenInfo) && routeNo >= 1 &&
        routeNo <= tabRosenInfo->TabCount())
        tabRosenInfo->SetSelectedIndex(routeNo);
    m_pendingFocus = control;
    if (isActiveWindow())
        changeEvent(nullptr);
}

void KojiInfoEditor::showEvent(QShowEvent* event) {
    ManagementEditor::showEvent(event);
    QTimer::singleShot(0, this, [this] { changeEvent(nullptr); });
}

void KojiInfoEditor::changeEvent(QEvent* event) {
    if (event)
        ManagementEditor::changeEvent(event);
    if (event && event->type() != QEvent::ActivationChange)
        return;
    if (!m_pendingFocus || !isVisible())
        return;
    QWidget* control = m_pendingFocus;
    m_pendingFocus = nullptr;
    if (control->isEnabled())
        control->setFocus(Qt::OtherFocusReason);
}

void KojiInfoEditor::SetKmDigits(int digits) {
    m_kmDigits = digits;
    if (m_edition == Edition::Older) {
        for (QLineEdit* box : {txtPlaceMSn, txtPlaceMEn}) {
            box->setMaxLength(digits);
            if (!box->text().isEmpty())
                box->setText((QStringLiteral("0000") + box->text()).right(digits));
        }
    }
}

void KojiInfoEditor::SetRuleTypeKoji(qint16 ruleType) {
    m_ruleTypeKoji = ruleType;
    // The window loads at its first control access, after the value is stored.
    LoadForm();
    if (ruleType == 0 || ruleType == 1) {
        SetKmDigits(ruleType == 0 ? 3 : 4);
        lblCompCode->setStyleSheet(ruleType == 1 ? QStringLiteral("color: #800000;") : QString());
    }
}

QString KojiInfoEditor::HelpText() const { return lblContexts->text(); }

void KojiInfoEditor::ShowItemHelp(int n) {
    int base = 17000;
    if (m_edition == Edition::Older)
        base = m_ruleTypeKoji == 1 ? 16000 : 16500;
    lblContexts->setText(StringTable::Text(QStringLiteral("DvMNINF2"), base + n));
}

void KojiInfoEditor::ClearItemHelp() { lblContexts->clear(); }

void KojiInfoEditor::ArmNotice(bool changed) {
    if (changed)
        m_noticeTimer->start();
}

void KojiInfoEditor::NoticeButtonFocused() {
    m_noticePending = m_noticeTimer->isActive();
    m_noticeTimer->stop();
}

bool KojiInfoEditor::ShowPendingNotice() {
    if (!m_noticePending && !m_noticeTimer->isActive())
        return false;
    m_noticePending = false;
    m_noticeTimer->stop();
    mdlStringConv::ShowConvertNotice();
    return true;
}

// ---- loading ----

void KojiInfoEditor::InitControls() {
    const int year = EditorKit::Today().year();
    for (int y = year - 3; y <= year + 3; ++y)
        cboKojiNendo->addItem(QString::number(y).rightJustified(4, QLatin1Char('0')));
    if (m_edition == Edition::Newer) {
        cboCorinsVer->addItems({QStringLiteral("6.0"), QStringLiteral("5.0")});
        cboLand->addItems({QStringLiteral("00"), QStringLiteral("01")});
        cboDivision->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("0")});
    }
    for (FlexGrid* grid : {vfaKojiKosyu, vfaKojiAddress}) {
        grid->SetCols(2);
        grid->SetFixedRows(0);
        grid->SetFixedCols(0);
        grid->SetRows(0);
        grid->SetColAlignment(0, 1);
        grid->SetColAlignment(1, 1);
        grid->SetEditable(FlexGrid::flexEDKbdMouse);
        grid->SetExtendLastCol(true);
    }
    vfaKojiKosyu->SetColWidth(0, m_edition == Edition::Newer ? 2650 : 2250);
    vfaKojiAddress->SetColWidth(0, 700);
    for (FlexGrid* grid : {vfaKojiKosyu, vfaKojiAddress})
        grid->SetBackColorSel(grid->hasFocus() ? palette().highlight().color() : palette().button().color());
}

bool KojiInfoEditor::LoadForm() {
    if (m_loaded)
        return m_loadComplete;
    m_loaded = true;
    m_edit = false;
    m_okTimer->stop();
    ClearItemHelp();
    InitControls();
    LoadData();
    CheckCoordinateOrder();
    LoadLists();
    return m_loadComplete;
}

bool KojiInfoEditor::LoadData() {
    KojiRecord record(m_edition, m_kmDigits);
    m_loadComplete = LoadKojiRecord(record);
    m_loadedRecord = record;
    ShowRecord(record);
    return m_loadComplete;
}

bool KojiInfoEditor::SaveData() {
    KojiRecord record = ReadRecord();
    record.loadComplete = m_loadComplete;
    return SaveKojiRecord(record);
}

void KojiInfoEditor::ShowRecord(const KojiRecord& r) {
    cboKojiNendo->setEditText(r.KojiNendo);
    txtKojiNo->setText(r.KojiNo);
    txtKojiName->setText(r.KojiName);
    cboKojiBunya->setEditText(r.KojiBunya);
    cboKojiGyosyu->setEditText(r.KojiGyoshu);
    dtpKojiBegin->SetValue(r.KojiBegin);
    dtpKojiEnd->SetValue(r.KojiEnd);
    txtKojiNaiyo->setPlainText(r.KojiNaiyo);
    const EditorKit::Dms* sides[4] = {&r.boundary.west, &r.boundary.east, &r.boundary.north, &r.boundary.south};
    for (int side = 0; side < 4; ++side) {
        txtPlaceD[side][0]->setText(sides[side]->degrees);
        txtPlaceD[side][1]->setText(sides[side]->minutes);
        txtPlaceD[side][2]->setText(sides[side]->seconds);
    }
    cboShisetsuName->setEditText(r.ShisetsuName);
    txtOrderCode->setText(r.OrderCode);
    txtOrderCodeGyomu->setText(r.GyomuOrderCode);
    txtOrderL->setText(r.OrderName1);
    txtOrderM->setText(r.OrderName2);
    txtOrderS->setText(r.OrderName3);
    txtOrderName->setText(r.GyomuOrderName);
    txtOrderChargeName->setText(r.OrderChargeName);
    txtOrderChargeEmail->setText(r.OrderChargeEmail);
    cboCompCode->setEditText(r.CompCode);
    cboCompName->setEditText(r.CompName);
    txtKojiReserve->setPlainText(BoxText(r.reserve));
    ShowGridRows(vfaKojiKosyu, r.kosyu);
    ShowGridRows(vfaKojiAddress, r.addresses);
    if (m_edition == Edition::Newer) {
        cboCorinsVer->setEditText(r.CorinsVersion);
        cboLand->setEditText(r.Land);
        m_routes.clear();
        m_currentRoute = -1;
        tabRosenInfo->Clear();
        for (const RoadRecord& road : r.roads)
            AddRoute(road);
        if (!m_routes.isEmpty()) {
            tabRosenInfo->SetSelectedIndex(1);
        } else {
            cmdDelRosen->setEnabled(false);
            EnableRosenControls(false);
            tabRosenInfo->hide();
            lblSuikeiInfo->show();
        }
    } else {
        cboKojiRosen->setEditText(r.KojiRosen);
        for (int i = 0; i < 8; ++i)
            txtPlace[i]->setText(r.places[i]);
    }
}

KojiRecord KojiInfoEditor::ReadRecord() const {
    KojiRecord r = m_loadedRecord;
    r.kmDigits = m_kmDigits;
    r.KojiNendo = cboKojiNendo->currentText();
    r.KojiNo = txtKojiNo->text();
    r.KojiName = txtKojiName->text();
    r.KojiBunya = cboKojiBunya->currentText();
    r.KojiGyoshu = cboKojiGyosyu->currentText();
    r.KojiBegin = dtpKojiBegin->Value();
    r.KojiEnd = dtpKojiEnd->Value();
    r.KojiNaiyo = txtKojiNaiyo->toPlainText();
    EditorKit::Dms* sides[4] = {&r.boundary.west, &r.boundary.east, &r.boundary.north, &r.boundary.south};
    for (int side = 0; side < 4; ++side)
        *sides[side] = {txtPlaceD[side][0]->text(), txtPlaceD[side][1]->text(), txtPlaceD[side][2]->text()};
    r.ShisetsuName = cboShisetsuName->currentText();
    r.OrderCode = txtOrderCode->text();
    r.GyomuOrderCode = txtOrderCodeGyomu->text();
    r.OrderName1 = txtOrderL->text();
    r.OrderName2 = txtOrderM->text();
    r.OrderName3 = txtOrderS->text();
    r.GyomuOrderName = txtOrderName->text();
    r.OrderChargeName = txtOrderChargeName->text();
    r.OrderChargeEmail = txtOrderChargeEmail->text();
    r.CompCode = cboCompCode->currentText();
    r.CompName = cboCompName->currentText();
    r.reserve = StoredText(txtKojiReserve->toPlainText());
    r.kosyu = GridRows(vfaKojiKosyu);
    r.addresses = GridRows(vfaKojiAddress);
    if (m_edition == Edition::Newer) {
        r.CorinsVersion = cboCorinsVer->currentText();
        r.Land = cboLand->currentText();
        r.roads = m_routes;
    } else {
        r.KojiRosen = cboKojiRosen->currentText();
        for (int i = 0; i < 8; ++i)
            r.places[i] = txtPlace[i]->text();
    }
    return r;
}

void KojiInfoEditor::LoadLists() {
    const auto history = [](QComboBox* combo, dao::Database db, const QString& table, bool skipNull) {
        const QString kept = combo->currentText();
        combo->clear();
        if (db) {
            dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY viewno;").arg(table), {},
                                                 dao::dbOpenSnapshot);
            for (; rs && !rs.Eof(); rs.MoveNext()) {
                const QVariant name = rs.Value(QStringLiteral("Name"));
                if (!(skipNull && dao::IsNull(name)))
                    combo->addItem(name.toString());
            }
            if (rs)
                rs.Close();
            Err::Clear();
        }
        combo->setEditText(kept);
    };
    dao::Database koji = mdlDv1DB::GetKojiInfoDatabase();
    dao::Database corins = mdlDv1DB::GetCorinsDatabase();
    history(cboKojiRosen, koji, QStringLiteral("tRosen"), true);
    history(cboCompName, koji, QStringLiteral("tCompName"), true);
    history(cboCompCode, koji, QStringLiteral("tCompCode"), true);
    history(cboShisetsuName, koji, QStringLiteral("tShisetsu"), true);
    history(cboKojiBunya, corins, QStringLiteral("tBunya"), false);
    history(cboKojiGyosyu, corins, QStringLiteral("tGyoshu"), false);
    Err::Clear();
}

// ---- inputs ----

void KojiInfoEditor::Wire() {
    for (const Input& input : m_inputs) {
        input.control->installEventFilter(this);
        if (auto* combo = qobject_cast<QComboBox*>(input.control); combo && combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
    }
    // Decimals typed into a box of whole numbers stay there ("15.5" seconds), never in the next box.
    for (int side = 0; side < 4; ++side)
        for (QLineEdit* box : txtPlaceD[side]) {
            connect(box, &QLineEdit::textEdited, this, [this, box] { OnCoordinateEdited(box); });
            AutoAdvance::KeepDecimalsIn(box);
        }
    if (m_edition == Edition::Older)
        for (QLineEdit* box : txtPlace) {
            connect(box, &QLineEdit::textEdited, this, [this, box] { OnCoordinateEdited(box); });
            AutoAdvance::KeepDecimalsIn(box);
            AutoAdvance::MoveOnAt(box, NextInChain(box), StationSeparator(box));
        }
    for (QPushButton* button : findChildren<QPushButton*>())
        if (button != cmdCancel)
            button->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &KojiInfoEditor::OnOk);
    connect(cmdCancel, &QPushButton::clicked, this, &KojiInfoEditor::reject);
    connect(cmdReadFileC, &QPushButton::clicked, this, &KojiInfoEditor::ReadCorinsFile);
    connect(cmdReadFileT, &QPushButton::clicked, this, &KojiInfoEditor::ReadTecrisFile);
    if (cmdResetKyokai)
        connect(cmdResetKyokai, &QPushButton::clicked, this, [this] {
            for (auto& side : txtPlaceD) {
                side[0]->setText(EditorKit::kNoAreaDegrees);
                side[1]->setText(EditorKit::kNoAreaMinutes);
                side[2]->setText(EditorKit::kNoAreaMinutes);
            }
            CheckCoordinateOrder();
        });
    lblEmail->installEventFilter(this);
}

QWidget* KojiInfoEditor::PreviousInChain(QWidget* box) const {
    for (int side = 0; side < 4; ++side)
        for (int part = 0; part < 3; ++part) {
            if (txtPlaceD[side][part] != box)
                continue;
            if (part > 0)
                return txtPlaceD[side][part - 1];
            if (side > 0)
                return txtPlaceD[side - 1][2];
            return m_edition == Edition::Newer ? static_cast<QWidget*>(cboLand) : txtPlace[7];
        }
    for (int i = 1; i < 8; ++i)
        if (txtPlace[i] == box)
            return txtPlace[i - 1];
    return nullptr;
}

QWidget* KojiInfoEditor::NextInChain(QWidget* box) const {
    for (int i = 0; i < 8; ++i)
        if (txtPlace[i] && txtPlace[i] == box)
            return i < 7 ? txtPlace[i + 1] : txtPlaceD[0][0];
    for (int side = 0; side < 4; ++side)
        for (int part = 0; part < 3; ++part)
            if (txtPlaceD[side][part] == box) {
                if (part < 2)
                    return txtPlaceD[side][part + 1];
                return side < 3 ? static_cast<QWidget*>(txtPlaceD[side + 1][0]) : cboShisetsuName;
            }
    return nullptr;
}

QString KojiInfoEditor::StationSeparator(const QLineEdit* box) const {
    // A station's number and its plus, and a marker's km and m, are written "0012 + 345".
    for (int i = 0; i < 8; i += 2)
        if (txtPlace[i] && txtPlace[i] == box)
            return QStringLiteral("+");
    return QString();
}

void KojiInfoEditor::OnCoordinateEdited(QLineEdit* box) {
    if (!isVisible() || QApplication::focusWidget() != box)
        return;
    bool degree = false;
    for (auto& side : txtPlaceD)
        degree = degree || side[0] == box;
    const bool station = std::find(std::begin(txtPlace), std::end(txtPlace), box) != std::end(txtPlace);
    const int threshold = station ? 0 : degree ? EditorKit::kDegreeThreshold : EditorKit::kMinuteThreshold;
    const EditorKit::Advance advance = EditorKit::AdvanceCoordinateBox(
        box->text(), degree, threshold, box->maxLength(), box->cursorPosition(), int(box->selectedText().size()));
    if (advance.text != box->text())
        box->setText(advance.text);
    if (advance.complete)
        AutoAdvance::MoveTo(NextInChain(box), StationSeparator(box));
}

void KojiInfoEditor::LeaveCoordinate(QLineEdit* box) {
    const Input* input = InputOf(box);
    bool degree = false;
    for (auto& side : txtPlaceD)
        degree = degree || side[0] == box;
    if (!box->text().isEmpty()) {
        if (degree && int(EditorKit::LeadingNumber(box->text())) == 9999) {
            // The no-area degrees stay as typed.
        } else {
            const QString padded =
                degree ? EditorKit::FormatDegreeBox(box->text()) : EditorKit::FormatMinuteBox(box->text());
            bool changed = false;
            const bool negative = padded.startsWith(QLatin1Char('-'));
            const QString converted = GetXMLStringKojiInfo(negative ? padded.mid(1) : padded, input->itemId, &changed);
            box->setText(negative ? QStringLiteral("-") + converted : converted);
            ArmNotice(changed);
        }
    }
    ClearItemHelp();
    CheckCoordinateOrder();
}

void KojiInfoEditor::LeaveReserve() {
    const QString text = StoredText(txtKojiReserve->toPlainText());
    if (!text.isEmpty()) {
        const int item = m_edition == Edition::Newer ? 70 : 64;
        QStringList lines;
        QString descriptions;
        for (const QString& line : EditorKit::ReserveLines(text)) {
            bool changed = false;
            lines << GetXMLStringKojiInfo(line, item, &changed);
            if (changed)
                descriptions += mdlStringConv::GetLastDescription() + QStringLiteral("\r\n");
        }
        txtKojiReserve->setPlainText(BoxText(EditorKit::JoinReserveLines(lines)));
        if (!descriptions.isEmpty())
            MsgBox::Show(
                QStringLiteral("要領・基準(案)に沿わない文字が入力されたため自動変換されました。\r\n\r\n詳細:\r\n") +
                    descriptions,
                MsgBox::vbInformation, QStringLiteral("文字の自動変換"), this);
    }
    ClearItemHelp();
}

void KojiInfoEditor::LeaveInput(QWidget* control) {
    const Input* input = InputOf(control);
    if (!input)
        return;
    if (control == txtKojiReserve) {
        LeaveReserve();
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(control);
    for (auto& side : txtPlaceD)
        for (QLineEdit* box : side)
            if (box == line) {
                LeaveCoordinate(line);
                return;
            }
    if (auto* grid = qobject_cast<FlexGrid*>(control)) {
        if (grid->IsEditing())
            grid->CommitEdit();
        if (grid != vfaKojiKosyu && grid != vfaKojiAddress)
            LeaveRouteGrid(grid);
        ClearItemHelp();
        return;
    }
    QString text = TextOf(control);
    // The older editor's station and distance-marker boxes are padded before they are converted.
    for (int i = 0; i < 8; ++i)
        if (txtPlace[i] && txtPlace[i] == control && !text.isEmpty()) {
            const int width = (i == 0 || i == 2) ? 4 : (i == 4 || i == 6) ? m_kmDigits : 3;
            text = (QString(width, QLatin1Char('0')) + text).right(width);
        }
    if (input->itemId > 0 &&
        !(txtPlace[0] && text.isEmpty() && std::count(std::begin(txtPlace), std::end(txtPlace), control))) {
        bool changed = false;
        text = GetXMLStringKojiInfo(text, input->itemId, &changed);
        if (text != TextOf(control))
            SetTextOf(control, text);
        ArmNotice(changed);
    }
    if (m_edition == Edition::Newer && m_currentRoute >= 0 && m_currentRoute < m_routes.size()) {
        if (control == cboKojiRosen)
            m_routes[m_currentRoute].Rosen = text;
        else if (control == cboDivision)
            m_routes[m_currentRoute].RoadDivision = text;
    }
    ClearItemHelp();
}

bool KojiInfoEditor::KeyFilter(QWidget* input, QKeyEvent* event) {
    int keyAscii = 0;
    if (event->key() == Qt::Key_Backspace)
        keyAscii = 8;
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        keyAscii = 13;
    // Only typed characters are filtered: Tab and Esc keep moving the focus and closing the editor.
    else if (!event->text().isEmpty() && event->text().at(0).isPrint() &&
             !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        keyAscii = event->text().at(0).unicode();
    if (keyAscii == 0)
        return false;
    const bool newer = m_edition == Edition::Newer;
    const auto numeric = [&](int& key) {
        if (newer && key == '.')
            return;
        EditorKit::AcceptDigitKey(key);
    };
    if (input == txtKojiNaiyo) {
        if (keyAscii == 13)
            return true;
        return keyAscii != 8 && txtKojiNaiyo->toPlainText().size() >= 254;
    }
    if (input == txtKojiReserve)
        return false;
    auto* line = qobject_cast<QLineEdit*>(input);
    bool degree = false, coordinate = false;
    for (auto& side : txtPlaceD)
        for (int part = 0; part < 3; ++part)
            if (side[part] == input) {
                coordinate = true;
                degree = part == 0;
            }
    const bool station = std::count(std::begin(txtPlace), std::end(txtPlace), input) > 0;
    if ((coordinate || (station && input != txtPlace[0])) && keyAscii == 8 && line && line->text().isEmpty() &&
        isVisible()) {
        if (QWidget* previous = PreviousInChain(input)) {
            previous->setFocus(Qt::BacktabFocusReason);
            QString text = TextOf(previous);
            if (!text.isEmpty())
                SetTextOf(previous, text.left(text.size() - 1));
            QCoreApplication::processEvents();
            if (auto* back = qobject_cast<QLineEdit*>(previous))
                back->end(false);
            else if (auto* combo = qobject_cast<QComboBox*>(previous); combo && combo->lineEdit())
                combo->lineEdit()->end(false);
        }
        return true;
    }
    if (degree) {
        basStandardCtrl::FilterSignedIntegerKey(line, keyAscii);
        if (keyAscii != 0 && (event->text().isEmpty() || keyAscii != event->text().at(0).unicode()) && keyAscii != 8) {
            line->insert(QString(QChar(keyAscii)));  // a full-width digit typed narrowed
            emit line->textEdited(line->text());
            return true;
        }
        return keyAscii == 0;
    }
    if (coordinate || station || input == cboKojiNendo || input == cboCorinsVer || input == cboLand ||
        input == txtOrderCode || input == cboCompCode || input == cboDivision)
        numeric(keyAscii);
    if (keyAscii == 0)
        return true;
    int bytes = 0;
    if (input == cboKojiNendo)
        bytes = 4;
    else if (input == txtKojiNo)
        bytes = 127;
    else if (input == txtKojiName)
        bytes = 254;
    else if (input == cboCorinsVer)
        bytes = 12;
    else if (input == cboKojiBunya || input == cboKojiGyosyu)
        bytes = 32;
    else if (input == cboLand)
        bytes = 2;
    else if (input == cboKojiRosen)
        bytes = newer ? 254 : 128;
    else if (input == cboDivision)
        bytes = 1;
    if (bytes > 0) {
        EditorKit::LimitKeyBytes(TextOf(input), bytes, keyAscii);
        if (keyAscii == 0)
            return true;
    }
    return false;
}

bool KojiInfoEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (watched == lblEmail && event->type() == QEvent::MouseButtonRelease) {
        OnEmailClick();
        return false;
    }
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        if (event->type() == QEvent::FocusIn && button != cmdCancel)
            NoticeButtonFocused();
        return false;
    }
    // An editable combo's line edit speaks for its combo.
    QWidget* control = widget;
    if (widget && !InputOf(widget))
        if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget()); combo && InputOf(combo))
            control = combo;
    const Input* input = control ? InputOf(control) : nullptr;
    if (!input)
        return ManagementEditor::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (qobject_cast<FlexGrid*>(control))
            break;  // the grids show their help themselves
        ShowItemHelp(input->helpNo);
        if (qobject_cast<DatePicker*>(control))
            InputMethod::SetMode(control, 2);
        if (auto* line = qobject_cast<QLineEdit*>(widget))
            QTimer::singleShot(0, line, [line] { basStandardCtrl::SelectAllText(line); });
        break;
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        if (qobject_cast<FlexGrid*>(control))
            break;
        // A combo's list taking the focus is no leaving.
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->view() && combo->view()->isVisible())
            break;
        if (control == widget || qobject_cast<QComboBox*>(control))
            LeaveInput(control);
        break;
    }
    case QEvent::KeyPress:
        if (!qobject_cast<FlexGrid*>(control) && KeyFilter(control, static_cast<QKeyEvent*>(event))) {
            QApplication::beep();
            return true;
        }
        break;
    default: break;
    }
    return ManagementEditor::eventFilter(watched, event);
}

void KojiInfoEditor::CheckCoordinateOrder() {
    const EditorKit::Boundary b = ReadRecord().boundary;
    const QString caution = EditorKit::CoordinateOrderCaution(b);
    lblCaution->setText(caution);
    lblCaution->setVisible(!caution.isEmpty());
}

QString KojiInfoEditor::CheckCoordinateRanges() const {
    return EditorKit::CoordinateRangeWarning(ReadRecord().boundary);
}

void KojiInfoEditor::OnEmailClick() {
    const QString address = txtOrderChargeEmail->text();
    if (!address.isEmpty())
        basShell::SendMail(address, this, true);
}

// ---- OK and Cancel ----

void KojiInfoEditor::OnOk() {
    ShowPendingNotice();
    if (cmdOK->isEnabled())
        m_okTimer->start();
}

void KojiInfoEditor::CommitFocused() {
    // A cell being edited commits first (its editor holds the focus).
    for (FlexGrid* grid : findChildren<FlexGrid*>())
        if (grid->IsEditing())
            grid->CommitEdit();
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    QWidget* control = focused;
    if (!InputOf(control))
        if (auto* combo = qobject_cast<QComboBox*>(focused->parentWidget()))
            control = combo;
    // The Tab the OK step sends: the focused input runs its leave step before anything is read.
    if (InputOf(control))
        LeaveInput(control);
    QCoreApplication::processEvents();
}

void KojiInfoEditor::OnOkTimer() {
    m_okTimer->stop();
    CommitFocused();
    const QString warning = CheckCoordinateRanges();
    if (!warning.isEmpty() &&
        MsgBox::Show(warning, MsgBox::vbOKCancel | MsgBox::vbExclamation, windowTitle(), this) == MsgBox::vbCancel)
        return;
    if (!SaveData()) {
        MsgBox::Show(QStringLiteral("工事情報の保存に失敗しました。"), MsgBox::vbExclamation, windowTitle(), this);
        return;
    }
    AppendKojiHistory(m_edition, cboKojiRosen->currentText(), cboCompName->currentText(), cboCompCode->currentText(),
                      cboShisetsuName->currentText());
    m_edit = true;
    accept();
}

void KojiInfoEditor::reject() {
    m_edit = false;
    m_okTimer->stop();
    if (m_stationInput)
        m_stationInput->ClosePopup();
    ManagementEditor::reject();
}

void KojiInfoEditor::closeEvent(QCloseEvent* event) {
    // The close box is Cancel.
    event->ignore();
    reject();
}

// ---- modes ----

void KojiInfoEditor::ApplyMode(bool locked, bool portal) {
    const bool newer = m_edition == Edition::Newer;
    QList<QWidget*> inputs = {
        cboKojiNendo, txtKojiNo,  txtKojiName,  cboKojiBunya,    cboKojiGyosyu, vfaKojiKosyu,      vfaKojiAddress,
        dtpKojiBegin, dtpKojiEnd, txtKojiNaiyo, cboShisetsuName, txtOrderCode,  txtOrderCodeGyomu, txtOrderL,
        txtOrderM,    txtOrderS,  txtOrderName, cboCompCode,     cboCompName,   txtKojiReserve,    cboKojiRosen};
    for (auto& side : txtPlaceD)
        for (QLineEdit* box : side)
            inputs << box;
    if (newer)
        inputs << cboCorinsVer << cboLand << cboDivision;
    else
        for (QLineEdit* box : txtPlace)
            inputs << box;
    QList<QWidget*> buttons = {cmdAddKosyu,   cmdEditKosyu, cmdDelKoshu,  cmdAddAddress, cmdEditAddress,
                               cmdDelAddress, cmdOrder,     cmdEditRosen, cmdReadFileC,  cmdReadFileT};
    if (newer)
        buttons << cmdResetKyokai << cmdAddRosen << cmdDelRosen << vfaKasenCode << vfaLRCode << vfaPlaceSokuten
                << vfaPlaceKyorihyo << cmdAddKasenCode << cmdDelKasenCode << cmdAddLRCode << cmdDelLRCode
                << cmdAddSokuten << cmdDelSokuten << cmdAddKyorihyo << cmdDelKyorihyo;
    const bool routeLooks = !newer || tabRosenInfo->TabCount() > 0;
    const auto isRoute = [&](QWidget* w) {
        return newer && (w == cboKojiRosen || w == cboDivision || w == vfaKasenCode || w == vfaLRCode ||
                         w == vfaPlaceSokuten || w == vfaPlaceKyorihyo);
    };
    const QColor face = palette().color(QPalette::Button);
    const QColor base = palette().color(QPalette::Base);
    const auto look = [&](QWidget* w, bool inactive) {
        if (isRoute(w) && !routeLooks)
            return;
        if (auto* grid = qobject_cast<FlexGrid*>(w)) {
            grid->SetBackColor(inactive ? face : base);
            grid->SetForeColor(inactive ? palette().color(QPalette::Shadow) : palette().color(QPalette::Text));
            // A locked grid shows no highlighted selection.
            grid->SetBackColorSel(inactive ? grid->BackColor() : palette().highlight().color());
            grid->SetForeColorSel(inactive ? grid->ForeColor() : palette().highlightedText().color());
            return;
        }
        QPalette p = w->palette();
        p.setColor(QPalette::Base, inactive ? face : base);
        w->setPalette(p);
    };
    if (locked) {
        for (QWidget* w : inputs + buttons)
            w->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(txtOrderChargeName), static_cast<QWidget*>(txtOrderChargeEmail),
                           static_cast<QWidget*>(cmdOK)})
            w->setEnabled(portal);
        for (QWidget* w : inputs + QList<QWidget*>{txtOrderChargeName, txtOrderChargeEmail}) {
            if (auto* date = qobject_cast<DatePicker*>(w))
                date->setToolTip(date->Value().toString(QStringLiteral("yyyy/MM/dd")));
            else if (!qobject_cast<FlexGrid*>(w))
                w->setToolTip(TextOf(w));
        }
    }
    for (QWidget* w : inputs)
        if (!qobject_cast<DatePicker*>(w))
            look(w, locked);
    if (newer)
        for (FlexGrid* grid : {vfaKasenCode, vfaLRCode, vfaPlaceSokuten, vfaPlaceKyorihyo})
            look(grid, locked);
    look(txtOrderChargeName, locked && !portal);
    look(txtOrderChargeEmail, locked && !portal);
}

void KojiInfoEditor::SetReadOnly(bool on) {
    m_readOnly = on;
    ApplyMode(on, false);
}

void KojiInfoEditor::SetIsPortal(bool on) {
    m_isPortal = on;
    ApplyMode(on, true);
}

// ---- imports ----

void KojiInfoEditor::TakeImported(bool taken, int routeAdded, const KojiRecord& record) {
    if (!taken)
        return;
    const int shown = m_currentRoute;
    ShowRecord(record);
    if (m_edition == Edition::Newer && !m_routes.isEmpty())
        tabRosenInfo->SetSelectedIndex(routeAdded >= 0 ? routeAdded + 1 : qMax(shown, 0) + 1);
    update();
}

void KojiInfoEditor::ReadCorinsFile() {
    ShowPendingNotice();
    KojiRecord record = ReadRecord();
    int route = -1;
    const bool taken = ImportCorinsFile(this, record, &route);
    TakeImported(taken, route, record);
}

void KojiInfoEditor::ReadTecrisFile() {
    ShowPendingNotice();
    KojiRecord record = ReadRecord();
    int route = -1;
    const bool taken = ImportTecrisFile(this, record, &route);
    TakeImported(taken, route, record);
}

QString KojiInfoEditor::InputText(QWidget* control) {
    if (auto* date = qobject_cast<DatePicker*>(control))
        return date->Value().toString(QStringLiteral("yyyy/MM/dd"));
    if (auto* tabs = qobject_cast<TabStrip*>(control))
        return QString::number(tabs->SelectedIndex());
    if (auto* grid = qobject_cast<FlexGrid*>(control)) {
        QStringList rows;
        for (int row = grid->FixedRows(); row < grid->Rows(); ++row) {
            QStringList cells;
            for (int col = grid->FixedCols(); col < grid->Cols(); ++col)
                cells << grid->TextMatrix(row, col);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(';'));
    }
    return TextOf(control);
}

}  // namespace DvMNINF2
