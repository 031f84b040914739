#include "main/mainwindow/frmMain.h"

#include "platform/ui/CommandBars.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ImageList.h"
#include "main/mainwindow/LineShape.h"
#include "platform/ui/ListView.h"
#include "main/mainwindow/AuxWindows.h"
#include "main/mainwindow/mdlCalsView.h"
#include "platform/ui/StandardIcons.h"
#include "platform/ui/StatusBarPanels.h"
#include "platform/ui/TreeView.h"
#include "main/services/TwipsUnits.h"
#include "main/mainwindow/UHorzSplitter.h"
#include "main/mainwindow/UVertSplitter.h"
#include "platform/base/VbVal.h"
#include "common/basDeviceBits.h"
#include "common/basFileIO.h"
#include "common/ShellFolders.h"
#include "common/basRegCtrl2.h"
#include "platform/base/basScreen.h"
#include "main/startup/frmSplash.h"
#include "main/mainwindow/frmTimer.h"
#include "common/mdlAppCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "main/services/mdlHelpDv2.h"
#include "main/startup/mdlMain.h"
#include "common/mdlStringConv.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QToolButton>
#include <algorithm>

namespace DvD20 {

namespace {
using TwipsUnits::FromPixelsX;
using TwipsUnits::FromPixelsY;

const QString kWindow = QStringLiteral("Window");

// Places a control in twips of its container; a negative size counts as 0.
void Place(QWidget* w, double left, double top, double width, double height) {
    if (!w)
        return;
    w->setGeometry(TwipsUnits::ToPixelsX(left), TwipsUnits::ToPixelsY(top), TwipsUnits::ToPixelsX(std::max(0.0, width)),
                   TwipsUnits::ToPixelsY(std::max(0.0, height)));
}
double LeftOf(const QWidget* w) { return FromPixelsX(w->x()); }
double TopOf(const QWidget* w) { return FromPixelsY(w->y()); }
double WidthOf(const QWidget* w) { return FromPixelsX(w->width()); }
double HeightOf(const QWidget* w) { return FromPixelsY(w->height()); }

QFrame* MakeFrame(QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(true);
    return frame;
}

QTimer* MakeTimer(QObject* parent, int ms) {
    auto* timer = new QTimer(parent);
    timer->setInterval(ms);
    timer->stop();
    return timer;
}

long ReadLong(const QString& section, const QString& name, long defaultValue) {
    const QVariant value =
        basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, section, name, QVariant::fromValue<qlonglong>(defaultValue));
    return VbVal::LongOf(value);
}

void SetColor(QWidget* w, QPalette::ColorRole role, const QColor& color) {
    QPalette pal = w->palette();
    pal.setColor(role, color);
    w->setPalette(pal);
}
}  // namespace

frmMain::Placement frmMain::ComputePlacement(long left, long top, long width, long height, double screenWidth,
                                             double screenHeight) {
    Placement p{left, top, width, height};
    if (p.Left < 1 || p.Left > screenWidth)
        p.Left = 0;
    if (p.Top < 1 || p.Top > screenHeight)
        p.Top = 0;
    if (p.Width < 1 || p.Width > screenWidth)
        p.Width = 12000;
    if (p.Height < 1 || p.Height > screenHeight)
        p.Height = 8010;
    const double freeX = screenWidth - p.Width;
    if (freeX > 0 && freeX < p.Left)
        p.Left = static_cast<long>(freeX);
    const double freeY = screenHeight - p.Height;
    if (freeY > 0 && freeY < p.Top)
        p.Top = static_cast<long>(freeY);
    return p;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Delvane 2.0 - (業務名称)"));
    resize(TwipsUnits::ToPixelsX(11880), TwipsUnits::ToPixelsY(7890));

    atbMain = new CommandBars(this);
    ilstForm = new ImageList(this);
    ilstForm->Add(QStringLiteral("FORM"), StandardIcons::Icon(style(), QStyle::SP_DirIcon));
    ilstHelp = new ImageList(this);
    ilstHelp->Add(QStringLiteral("HELP"), StandardIcons::Icon(style(), QStyle::SP_MessageBoxInformation));
    ilstHelp->Add(QStringLiteral("HELP16"), StandardIcons::Icon(style(), QStyle::SP_MessageBoxInformation));
    ilstAttach = new ImageList(this);
    ilstAttach->Add(QStringLiteral("inactive"), StandardIcons::Icon(style(), QStyle::SP_FileIcon));
    ilstAttach->Add(QStringLiteral("active"), StandardIcons::Icon(style(), QStyle::SP_FileLinkIcon));
    ilstTree = new ImageList(this);
    ilstTree16 = new ImageList(this);
    ilstFileSmall = new ImageList(this);
    ilstFileSmall16 = new ImageList(this);
    // The tree's pictures and the lists' default pictures.
    for (ImageList* list : {ilstTree, ilstTree16}) {
        list->Add(QStringLiteral("koji"), StandardIcons::Icon(style(), QStyle::SP_DriveHDIcon));
        list->Add(QStringLiteral("close"), StandardIcons::Icon(style(), QStyle::SP_DirClosedIcon));
        list->Add(QStringLiteral("open"), StandardIcons::Icon(style(), QStyle::SP_DirOpenIcon));
        list->Add(QStringLiteral("docclose"), StandardIcons::Icon(style(), QStyle::SP_FileIcon));
        list->Add(QStringLiteral("docopen"), StandardIcons::Icon(style(), QStyle::SP_FileDialogContentsView));
    }
    for (ImageList* list : {ilstFileSmall, ilstFileSmall16}) {
        list->Add(QStringLiteral("UNKNOWN"), StandardIcons::Icon(style(), QStyle::SP_FileIcon));
        list->Add(QStringLiteral("DOCUMENT"), StandardIcons::Icon(style(), QStyle::SP_FileDialogDetailedView));
    }
    client = new QWidget(this);
    client->setAutoFillBackground(true);
    setCentralWidget(client);
    client->installEventFilter(this);
    sbrMain = new StatusBarPanels(client);
    sbrMain->setSizeGripEnabled(false);

    // Left pane.
    fraFolderView = MakeFrame(client);
    lblFolderView = new QLabel(QStringLiteral("フォルダ:"), fraFolderView);
    Place(lblFolderView, 90, 120, 660, 180);
    cboFolderView = new QComboBox(fraFolderView);
    cboFolderView->hide();
    cboFolderView->setEnabled(false);
    for (int i = 0; i < 2; ++i) {
        rbnFolder[i] = new QToolButton(fraFolderView);
        rbnFolder[i]->setAutoRaise(true);
        rbnFolder[i]->setArrowType(i == 0 ? Qt::DownArrow : Qt::UpArrow);
        rbnFolder[i]->setToolTip(i == 0 ? QStringLiteral("展開") : QStringLiteral("折りたたみ"));
    }
    linThumbnail = new LineShape(fraFolderView);
    tvwFolderView = new TreeView(fraFolderView);
    uhsFolder = new UHorzSplitter(fraFolderView);
    imgInfo = new QLabel(fraFolderView);
    Place(imgInfo, 120, 0, 480, 480);
    lblInfoTitle = new QLabel(QStringLiteral("ヒントのタイトル"), fraFolderView);
    Place(lblInfoTitle, 720, 0, 3000, 240);
    QFont bold = lblInfoTitle->font();
    bold.setBold(true);
    lblInfoTitle->setFont(bold);
    lblInfoDetail = new QLabel(fraFolderView);
    Place(lblInfoDetail, 120, 0, 3000, 1000);
    lblInfoDetail->setWordWrap(true);
    lblInfoDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (LineShape** line : {&linShadowLeft, &linShadowTop, &linShadowRight, &linShadowBottom, &linHighlightLeft,
                             &linHighlightTop, &linHighlightRight, &linHighlightBottom})
        *line = new LineShape(fraFolderView);

    uvsCenter = new UVertSplitter(client);

    // Button strip above the document list.
    fraDocView = MakeFrame(client);
    Place(fraDocView, 0, 0, 6000, 390);
    for (int i = 0; i < 20; ++i) {
        rbnFile[i] = new QToolButton(i < 15 ? fraDocView : nullptr);
        rbnFile[i]->setAutoRaise(true);
    }
    // The code and column-name buttons keep pictures of their own: no image list holds one for them,
    // and a button without a picture is an empty patch in the strip.
    rbnFile[13]->setIcon(StandardIcons::Icon(style(), QStyle::SP_FileDialogListView));
    rbnFile[14]->setIcon(StandardIcons::Icon(style(), QStyle::SP_FileDialogDetailedView));
    for (LineShape** line : {&linFileLeftShadow, &linFileTopShadow, &linFileRightShadow, &linFileLeftHighlight,
                             &linFileTopHighlight, &linFileRightHighlight})
        *line = new LineShape(fraDocView);

    lvwDocView = new ListView(client);
    uhsCenter = new UHorzSplitter(client);

    // Detail area.
    fraDetailView = MakeFrame(client);
    lblHeader1Title = new QLabel(fraDetailView);
    lblHeader1 = new QLabel(fraDetailView);
    lblHeader2Title = new QLabel(fraDetailView);
    lblHeader2 = new QLabel(fraDetailView);
    for (QLabel* header : {lblHeader1Title, lblHeader1, lblHeader2Title, lblHeader2}) {
        header->hide();
        header->installEventFilter(this);
    }
    fraDetailView->installEventFilter(this);
    rbnAttach = new QToolButton(fraDetailView);
    rbnAttach->hide();
    rbnAttach->setIcon(ilstAttach->Icon(QStringLiteral("inactive")));
    rbnAttach->installEventFilter(this);
    connect(rbnAttach, &QToolButton::pressed, rbnAttach, [this] { rbnAttach->setDown(false); });
    for (LineShape** line :
         {&linDetailLeftShadow, &linDetailTopShadow, &linDetailRightShadow, &linDetailBottomShadow,
          &linDetailLeftHighlight, &linDetailTopHighlight, &linDetailRightHighlight, &linDetailBottomHighlight,
          &linDetailHeaderLeft, &linDetailHeaderTop, &linDetailHeaderRight, &linDetailHeaderBottom})
        *line = new LineShape(fraDetailView);

    vfaDetailView = new FlexGrid(client);
    vfaBRGDataDetailView = new FlexGrid(client);
    uhsBottom = new UHorzSplitter(client);

    fraFileView = MakeFrame(client);
    Place(fraFileView, 0, 0, 6000, 375);
    for (int i = 15; i < 20; ++i)
        rbnFile[i]->setParent(fraFileView);
    for (LineShape** line : {&linFileHeaderLeft, &linFileHeaderTop, &linFileHeaderRight, &linFileHeaderBottom})
        *line = new LineShape(fraFileView);
    for (int i = 0; i < 20; ++i) {
        rbnFile[i]->setToolTip(QString::number(i));
        Place(rbnFile[i], 0, i < 15 ? 45 : 30, 330, 315);
    }
    lvwFileView = new ListView(client);
    pnlIV = MakeFrame(client);
    Place(pnlIV, 0, 0, 4800, 2400);
    {
        // The photographs of a task are kept with the photo product: the panel of the photo node says so
        // and starts it, as the tool of the same name does.
        auto* layout = new QVBoxLayout(pnlIV);
        auto* note = new QLabel(QStringLiteral("写真は写真管理で登録・編集します。"), pnlIV);
        note->setWordWrap(true);
        auto* start = new QPushButton(QStringLiteral("写真管理(&P)"), pnlIV);
        start->setObjectName(QStringLiteral("cmdPhoto"));
        connect(start, &QPushButton::clicked, this, [this] { HandleToolClick(QStringLiteral("TOOL_PHOTO")); });
        layout->addWidget(note);
        layout->addWidget(start, 0, Qt::AlignLeft);
        layout->addStretch(1);
    }

    tmrTools = MakeTimer(this, 1);
    tmrTreeClick = MakeTimer(this, 1);
    tmrTreeRefresh = MakeTimer(this, 500);
    tmrDragOver = MakeTimer(this, 3000);
    tmrBackup = MakeTimer(this, 60000);
    connect(tmrBackup, &QTimer::timeout, this, &frmMain::tmrBackup_Timer);
    tmrShowStrConvMessage = MakeTimer(this, 100);
    connect(tmrShowStrConvMessage, &QTimer::timeout, this, [this] {
        tmrShowStrConvMessage->stop();
        mdlStringConv::ShowConvertNotice();
    });

    for (QWidget* pane : std::initializer_list<QWidget*>{tvwFolderView, lvwDocView, lvwFileView, vfaDetailView})
        pane->installEventFilter(this);

    InitCommandBars();
    ConnectPaneEvents();
    Form_Load();
}

frmMain::~frmMain() {
    // The controllers must not reach a window that is gone.
    if (&ItemHost::Host() == static_cast<IItemHost*>(this))
        ItemHost::SetHost(nullptr);
}

void frmMain::Form_Load() {
    // 1. The pop-up menus appear only as pop-ups.
    for (const char* id : {"POPUP_TREE", "POPUP_LIST", "POPUP_GRID", "POPUP_FILE"})
        if (CommandTool* tool = atbMain->Tool(QString::fromLatin1(id)))
            tool->SetVisible(false);

    // 2. Pictures by colour depth.
    const bool manyColours = basDeviceBits::GetColorDepth() >= 9;
    if (manyColours)
        setWindowIcon(ilstForm->Icon(QStringLiteral("FORM")));
    imgInfo->setPixmap(
        ilstHelp->Icon(manyColours ? QStringLiteral("HELP") : QStringLiteral("HELP16")).pixmap(manyColours ? 32 : 16));

    // 3. Placement.
    ApplyStoredPlacement();

    // 4. Pane state.
    taskShown_ = false;
    paneSet_ = 0;
    FolderPaneWidth = 5100;
    DocListBottom = 2400;
    HintAreaHeight = 2700;
    FilePaneHeight = 1890;

    // 5. Border colours.
    SetBorderColors();

    // 6. File dialogs start in the documents folder.
    cmdlgInitDir = basGetSpecialFolder::GetSpecialFolder(basGetSpecialFolder::CSIDL_PERSONAL);

    // 7 - 9.
    InitToolPictures();
    InitTreeView();
    InitDocumentList();
    InitFileList();
    InitDetailGridShape();

    // 10. No task yet.
    CloseCurrentTask();

    // 11.
    mdlCalsView::HookTreeContainer(this);

    // 12.
    if (frmSplash* splash = mdlMain::GetSplashForm()) {
        splash->hide();
        QCoreApplication::processEvents();
    }
}

void frmMain::ApplyStoredPlacement() {
    const long left = ReadLong(kWindow, QStringLiteral("Left"), 0);
    const long top = ReadLong(kWindow, QStringLiteral("Top"), 0);
    const long width = ReadLong(kWindow, QStringLiteral("Width"), 12000);
    const long height = ReadLong(kWindow, QStringLiteral("Height"), 8010);
    const long state = ReadLong(kWindow, QStringLiteral("State"), 2);
    const Placement p =
        ComputePlacement(left, top, width, height, basScreen::GetScreenWidth(), basScreen::GetScreenHeight());
    if (windowState() != Qt::WindowNoState)
        setWindowState(Qt::WindowNoState);
    setGeometry(TwipsUnits::ToPixelsX(p.Left), TwipsUnits::ToPixelsY(p.Top), TwipsUnits::ToPixelsX(p.Width),
                TwipsUnits::ToPixelsY(p.Height));
    startMaximised_ = state != 0;
    if (startMaximised_)
        setWindowState(Qt::WindowMaximized);
}

void frmMain::ShowMainWindow() {
    if (startMaximised_)
        showMaximized();
    else
        show();
}

void frmMain::SetBorderColors() {
    const QPalette pal = QApplication::palette();
    const QColor shadow = pal.color(QPalette::Mid);
    const QColor highlight = pal.color(QPalette::Light);
    const QColor darkShadow = pal.color(QPalette::Shadow);
    const QColor light = pal.color(QPalette::Midlight);
    for (LineShape* line : {linShadowLeft, linShadowTop, linShadowRight, linShadowBottom, linFileLeftShadow,
                            linFileTopShadow, linFileRightShadow, linDetailLeftShadow, linDetailTopShadow,
                            linDetailHeaderRight, linDetailHeaderBottom, linFileHeaderRight, linFileHeaderBottom})
        line->SetBorderColor(shadow);
    for (LineShape* line :
         {linHighlightLeft, linHighlightTop, linHighlightRight, linHighlightBottom, linFileLeftHighlight,
          linFileTopHighlight, linFileRightHighlight, linDetailRightHighlight, linDetailBottomHighlight,
          linDetailHeaderLeft, linDetailHeaderTop, linFileHeaderLeft, linFileHeaderTop})
        line->SetBorderColor(highlight);
    linDetailLeftHighlight->SetBorderColor(darkShadow);
    linDetailTopHighlight->SetBorderColor(darkShadow);
    linDetailRightShadow->SetBorderColor(light);
    linDetailBottomShadow->SetBorderColor(light);
    SetColor(fraDetailView, QPalette::Window, pal.color(QPalette::Button));
}

void frmMain::InitTreeView() {
    tvwFolderView->SetAppearance(0);
    tvwFolderView->SetBorderStyle(0);
    tvwFolderView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvwFolderView->SetHideSelection(false);
    tvwFolderView->SetIndentation(360);
    tvwFolderView->SetLineStyle(1);
    tvwFolderView->SetShowButtons(true);
    tvwFolderView->SetShowPictures(true);
    tvwFolderView->SetImageList(basDeviceBits::GetColorDepth() >= 9 ? ilstTree : ilstTree16);
    tvwFolderView->ClearNodes();
    const int height = tvwFolderView->ItemHeight();
    tvwFolderView->SetItemHeight(height < 16 ? 20 : height + 2);
}

void frmMain::InitDocumentList() {
    lvwDocView->ClearAll();
    lvwDocView->SetView(ListView::lvwReport);
    lvwDocView->SetMultiSelect(true);
    lvwDocView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwDocView->SetBorderStyle(0);
    lvwDocView->SetHideSelection(false);
    lvwDocView->SetSmallIcons(basDeviceBits::GetColorDepth() >= 9 ? ilstFileSmall : ilstFileSmall16);
}

void frmMain::InitFileList() {
    lvwFileView->ClearAll();
    lvwFileView->SetView(ListView::lvwReport);
    lvwFileView->SetMultiSelect(true);
    lvwFileView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvwFileView->SetBorderStyle(0);
    lvwFileView->SetHideSelection(false);
    lvwFileView->SetSmallIcons(basDeviceBits::GetColorDepth() >= 9 ? ilstFileSmall : ilstFileSmall16);
}

void frmMain::InitDetailGridShape() {
    vfaDetailView->SetRows(1);
    vfaDetailView->SetCols(2);
    vfaDetailView->SetFixedRows(1);
    vfaDetailView->SetFixedCols(1);
    // The values take the room the captions leave, so that they wrap only when they must.
    vfaDetailView->SetExtendLastCol(true);
}

bool frmMain::DBWatchEnabled() const { return mTimer ? mTimer->TimerEnabled() : false; }

void frmMain::SetDBWatchEnabled(bool on) {
    if (mTimer)
        mTimer->SetTimerEnabled(on);
}

void frmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activatedOnce_)
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    QMainWindow::changeEvent(event);
}

void frmMain::Form_Activate() {
    if (activatedOnce_)
        return;
    activatedOnce_ = true;
    repaint();
    const long showFirstOpen = ReadLong(QStringLiteral("Options"), QStringLiteral("ShowFirstOpen"), 1);
    if (showFirstOpen != 0)
        ShowStartDialog();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client && event->type() == QEvent::Resize) {
        LayoutPanes();
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == tvwFolderView)
            tvwFolderView_GotFocus();
        if (watched == lvwDocView)
            lvwDocView_GotFocus();
        if (watched == lvwFileView)
            lvwFileView_GotFocus();
        if (watched == vfaDetailView)
            vfaDetailView_GotFocus();
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == lvwFileView)
            lvwFileView_LostFocus();
        if (watched == vfaDetailView)
            vfaDetailView_LostFocus();
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (watched == fraDetailView || watched == lblHeader1Title || watched == lblHeader1 ||
            watched == lblHeader2Title || watched == lblHeader2) {
            if (vfaDetailView->isVisible())
                vfaDetailView->setFocus();
        }
    } else if (watched == rbnAttach && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // "active" while the pointer is over the button, "inactive" otherwise.
        rbnAttach->setIcon(
            ilstAttach->Icon(event->type() == QEvent::Enter ? QStringLiteral("active") : QStringLiteral("inactive")));
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::tvwFolderView_GotFocus() {
    tvwFolderView->SetDropHighlight(nullptr);
    SetEditShortcuts(false);
    UpdateAddStates();
    UpdateDeleteState();
    UpdateMoveStates();
    UpdateFileStates();
    if (tvwFolderView->hasFocus())
        ShowTreeNodeHint();
}

void frmMain::lvwDocView_GotFocus() {
    lvwDocView->SetDropHighlight(nullptr);
    SetEditShortcuts(false);
    UpdateAddStates();
    UpdateDeleteState();
    UpdateMoveStates();
    UpdateFileStates();
    if (lvwDocView->hasFocus())
        ShowDocumentListHint();
}

void frmMain::lvwFileView_GotFocus() {
    lvwFileView->SetDropHighlight(nullptr);
    SetEditShortcuts(false);
    UpdateAddStates();
    UpdateDeleteState();
    UpdateMoveStates();
    UpdateFileStates();
    RefreshDetailFocusLook();
    if (lvwFileView->hasFocus())
        ShowFileListHint();
}

void frmMain::lvwFileView_LostFocus() { RefreshDetailFocusLook(); }

void frmMain::vfaDetailView_GotFocus() {
    SetEditShortcuts(false);
    RefreshDetailFocusLook();
}

void frmMain::vfaDetailView_LostFocus() { RefreshDetailFocusLook(); }

void frmMain::LayoutPanes() {
    const double px = TwipsUnits::PerPixelX();
    const double py = TwipsUnits::PerPixelY();
    const double SW = WidthOf(client);
    const double SH = HeightOf(client);
    const int sbHeight = sbrMain->sizeHint().height();
    const double SB = sbrMain->isVisibleTo(client) ? FromPixelsY(sbHeight) : 0;
    sbrMain->setGeometry(0, client->height() - sbHeight, client->width(), sbHeight);
    const double CH = std::max(SH - SB, 0.0);
    const int P = paneSet_;

    if (!taskShown_) {
        for (QWidget* w : std::initializer_list<QWidget*>{fraFolderView, fraDocView, lvwDocView, fraDetailView,
                                                          vfaDetailView, fraFileView, lvwFileView, uvsCenter, uhsCenter,
                                                          uhsBottom, vfaBRGDataDetailView, pnlIV})
            w->hide();
        SetColor(client, QPalette::Window, QApplication::palette().color(QPalette::Dark));
        return;
    }

    // 1. Visibility.
    fraFolderView->show();
    uvsCenter->show();
    fraDocView->show();
    lvwDocView->setVisible(P & 1);
    uhsCenter->setVisible((P & 1) && (P & 2));
    fraDetailView->setVisible((P & 2) || (P & 8) || P == 0);
    vfaDetailView->setEnabled(false);
    vfaDetailView->setVisible(P & 2);
    vfaDetailView->setEnabled(true);
    uhsBottom->setVisible((P & 2) && (P & 4));
    fraFileView->setVisible(P & 4);
    lvwFileView->setVisible(P & 4);
    vfaBRGDataDetailView->setEnabled(false);
    vfaBRGDataDetailView->setVisible(P & 8);
    vfaBRGDataDetailView->setEnabled(true);

    // 2. Colours.
    const QPalette appPal = QApplication::palette();
    if (P != 0) {
        SetColor(client, QPalette::Window, appPal.color(QPalette::Button));
        SetColor(fraDetailView, QPalette::Window, appPal.color(QPalette::Button));
        RefreshDetailFocusLook();
    } else {
        SetColor(client, QPalette::Window, appPal.color(QPalette::Dark));
        SetColor(fraDetailView, QPalette::Window, appPal.color(QPalette::Base));
    }

    // 3. - 4.
    Place(uvsCenter, FolderPaneWidth, 0, 60, CH);
    Place(fraFolderView, 0, 0, FolderPaneWidth, CH);
    const double FW = WidthOf(fraFolderView);
    const double FH = HeightOf(fraFolderView);
    const double R = LeftOf(uvsCenter) + WidthOf(uvsCenter);

    // 5. - 6.
    linThumbnail->SetLine(2 * px, 405, 2 * px + (FolderPaneWidth - 2 * px), 405);
    Place(tvwFolderView, 2 * px, 405 + px, FW - 4 * px, FH - (405 + px) - 3 * py - HintAreaHeight);

    // 7. Etched frame of the left pane.
    {
        const double W = FW, H = FH;
        linShadowLeft->SetLine(0, 0, 0, H - py);
        linHighlightLeft->SetLine(px, py, px, H - 2 * py);
        linShadowTop->SetLine(0, 0, W - px, 0);
        linHighlightTop->SetLine(px, py, W - 2 * px, py);
        linShadowRight->SetLine(W - 2 * px, py, W - 2 * px, H - py);
        linHighlightRight->SetLine(W - px, 0, W - px, H);
        linShadowBottom->SetLine(0, H - 2 * py, W - px, H - 2 * py);
        linHighlightBottom->SetLine(0, H - py, W - px, H - py);
    }

    // 8. Tree buttons.
    {
        int n = 0;
        for (QToolButton* b : rbnFolder)
            if (b->isVisibleTo(fraFolderView))
                ++n;
        const double labelRight = LeftOf(lblFolderView) + WidthOf(lblFolderView);
        const double L0 = labelRight + 6 * px;
        Place(cboFolderView, L0, 60 + py, FW - 285 * n - 4 * px - L0, HeightOf(cboFolderView));
        const double x0 = std::max(FW - 285 * n - 3 * px, labelRight);
        int k = 0;
        for (QToolButton* b : rbnFolder) {
            if (!b->isVisibleTo(fraFolderView))
                continue;
            Place(b, x0 + 285 * k, 60 + 2 * py, 285, 285);
            ++k;
        }
    }

    // 9. Splitter above the hint area.
    {
        const double treeBottom = TopOf(tvwFolderView) + HeightOf(tvwFolderView);
        const double treeWidth = WidthOf(tvwFolderView);
        Place(uhsFolder, LeftOf(tvwFolderView) + 3 * px, std::max(FH - HintAreaHeight, treeBottom + 3 * py),
              treeWidth > 0 ? treeWidth - 7 * px : 285, 60);
        // 10. Hint area.
        const double splitterBottom = TopOf(uhsFolder) + HeightOf(uhsFolder);
        const double imgTop = std::max(splitterBottom + 8 * py, treeBottom);
        Place(imgInfo, LeftOf(imgInfo), imgTop, WidthOf(imgInfo), HeightOf(imgInfo));
        Place(lblInfoTitle, LeftOf(lblInfoTitle), std::max(imgTop + 7 * py, treeBottom),
              FW - LeftOf(lblInfoTitle) - 16 * px, HeightOf(lblInfoTitle));
        const double detailTop = std::max(imgTop + HeightOf(imgInfo) + 4 * py, treeBottom);
        Place(lblInfoDetail, LeftOf(lblInfoDetail), detailTop, FW - LeftOf(lblInfoDetail) - 16 * px,
              FH - detailTop - 4 * px);
    }

    // 11. The right side, stacked downwards.
    double y = 0;
    const double RW = SW - R;
    // a. Button strip.
    Place(fraDocView, R, 0, RW, HeightOf(fraDocView));
    {
        const double W1 = WidthOf(fraDocView) - px, H1 = HeightOf(fraDocView) - py;
        linFileLeftShadow->SetLine(0, 0, 0, H1);
        linFileRightHighlight->SetLine(W1, H1, W1, 0);
        linFileTopShadow->SetLine(W1, 0, 0, 0);
        linFileLeftHighlight->SetLine(px, py, px, H1 - py);
        linFileRightShadow->SetLine(W1 - px, H1 - py, W1 - px, py);
        linFileTopHighlight->SetLine(W1 - px, py, px, py);
    }
    Place(pnlIV, R + 16 * px, 48 * py, WidthOf(pnlIV), HeightOf(pnlIV));
    ShowPaneButtons();
    y += HeightOf(fraDocView);
    // b. Document list.
    if (lvwDocView->isVisibleTo(client)) {
        const double height = P == 1 ? SH - y - SB : DocListBottom - y;
        Place(lvwDocView, R, y, RW, height);
        y += HeightOf(lvwDocView);
    }
    // c.
    if (uhsCenter->isVisibleTo(client)) {
        Place(uhsCenter, R, y, RW, 60);
        y += HeightOf(uhsCenter);
    }
    // d. Detail frame; only its header strip takes room.
    if (fraDetailView->isVisibleTo(client)) {
        Place(fraDetailView, R, y, RW, SH - y - SB);
        y += 315;
        for (QLabel* header : {lblHeader1Title, lblHeader1, lblHeader2Title, lblHeader2})
            header->hide();
        const double fw = WidthOf(fraDetailView);
        const double s = 315 - py;
        Place(rbnAttach, fw - s, py, s, s);
        const double W1 = fw - px, H1 = HeightOf(fraDetailView) - py;
        linDetailLeftShadow->SetLine(0, 0, 0, H1);
        linDetailBottomHighlight->SetLine(0, H1, W1, H1);
        linDetailRightHighlight->SetLine(W1, H1, W1, 0);
        linDetailTopShadow->SetLine(W1, 0, 0, 0);
        linDetailLeftHighlight->SetLine(px, py, px, H1 - py);
        linDetailBottomShadow->SetLine(px, H1 - py, W1 - px, H1 - py);
        linDetailRightShadow->SetLine(W1 - px, H1 - py, W1 - px, py);
        linDetailTopHighlight->SetLine(W1 - px, py, px, py);
        const double W2 = fw - px, T = 315 - py;
        linDetailHeaderLeft->SetLine(2 * px, 2 * py, 2 * px, T);
        linDetailHeaderBottom->SetLine(2 * px, T, 2 * px + W2, T);
        linDetailHeaderRight->SetLine(2 * px + W2, T, 2 * px + W2, 2 * py);
        linDetailHeaderTop->SetLine(2 * px + W2, 2 * py, 2 * px, 2 * py);
        for (LineShape* line : {linDetailHeaderLeft, linDetailHeaderBottom, linDetailHeaderRight, linDetailHeaderTop})
            line->setVisible(P != 0);
    }
    const bool filePane = fraFileView->isVisibleTo(client);
    const double gridHeight = SH - y - py - SB - (filePane ? FilePaneHeight : 0);
    // e. Detail grid.
    if (vfaDetailView->isVisibleTo(client)) {
        Place(vfaDetailView, R + 2 * px, y, RW - 4 * px, gridHeight);
        if (vfaDetailView->AutoSizeModeValue() == FlexGrid::flexAutoSizeRowHeight && vfaDetailView->Cols() > 0)
            vfaDetailView->AutoSize(vfaDetailView->FixedCols(), vfaDetailView->Cols() - 1);
        y += HeightOf(vfaDetailView);
    }
    // f. Geology data grid in the same place.
    if (vfaBRGDataDetailView->isVisibleTo(client)) {
        Place(vfaBRGDataDetailView, R + 2 * px, y, RW - 4 * px, gridHeight);
        y += HeightOf(vfaBRGDataDetailView);
    }
    // g.
    if (uhsBottom->isVisibleTo(client)) {
        Place(uhsBottom, R + 2 * px, y, RW - 4 * px, HeightOf(uhsBottom) > 0 ? HeightOf(uhsBottom) : 60);
        y += HeightOf(uhsBottom);
    }
    // h. File strip.
    if (filePane) {
        Place(fraFileView, R + 2 * px, y, RW - 4 * px, HeightOf(fraFileView));
        const double W1 = WidthOf(fraFileView) - px, H1 = HeightOf(fraFileView) - py;
        linFileHeaderLeft->SetLine(0, 0, 0, H1);
        linFileHeaderBottom->SetLine(0, H1, W1, H1);
        linFileHeaderRight->SetLine(W1, H1, W1, 0);
        linFileHeaderTop->SetLine(W1, 0, 0, 0);
        y += HeightOf(fraFileView);
        // i. File list.
        Place(lvwFileView, R + 2 * px, y, RW - 4 * px, SH - y - 2 * py - SB);
        y += HeightOf(lvwFileView);
    }
    sbrMain->raise();
}

void frmMain::ShowPaneButtons() {
    const int P = paneSet_;
    const bool geology = P & 8;
    QString K;
    if (!geology && (P & 2)) {
        if (TreeNode* node = tvwFolderView->SelectedItem())
            K = node->Key();
    }
    const bool nodeSelected = tvwFolderView->SelectedItem() != nullptr;
    qint32 boringCode = 0;
    if (!geology && K == QStringLiteral("boring_list_result")) {
        boringCode = mdlDBAccess::GetAppliedStandards().Boring;
    }
    auto show = [this](int index, bool visible) { rbnFile[index]->setVisible(visible); };
    for (int i : {0, 1, 2, 3, 4, 5, 6, 15, 16, 17, 18, 19})
        show(i, !geology);
    const bool resultRows = K == QStringLiteral("boring_list_result") && boringCode != 1;
    show(7, geology || resultRows);
    show(9, geology || resultRows);
    for (int i : {8, 10, 11, 12})
        show(i, geology);
    show(13, geology || K.startsWith(QStringLiteral("brginfo")) || K.startsWith(QStringLiteral("dirbrgtstany")) ||
                 K == QStringLiteral("boring_list_result"));
    if (geology) {
        if (nodeSelected) {
            const QString key = tvwFolderView->SelectedItem()->Key();
            show(14, key.startsWith(QStringLiteral("core_t1s")) || key.startsWith(QStringLiteral("core_v2")));
        }
    } else {
        show(14, false);
    }
    // Pack the visible buttons of each strip from the left.
    const double px = TwipsUnits::PerPixelX();
    auto pack = [this, px](int first, int last, QWidget* strip) {
        double left = 2 * px;
        for (int i = first; i <= last; ++i) {
            if (!rbnFile[i]->isVisibleTo(strip))
                continue;
            Place(rbnFile[i], left, TopOf(rbnFile[i]), WidthOf(rbnFile[i]), HeightOf(rbnFile[i]));
            left += WidthOf(rbnFile[i]);
        }
    };
    pack(0, 14, fraDocView);
    pack(15, 19, fraFileView);
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (QueryUnload())
        event->accept();
    else
        event->ignore();
}

bool frmMain::QueryUnload() {
    // 1. A pending geology cell edit is committed.
    if (vfaBRGDataDetailView->isVisible())
        BRGDataDetailView_LostFocus();
    // 2. The task close may refuse; then nothing else happens.
    if (!CloseCurrentTask())
        return false;
    // 3. - 4.
    mdlHelpDv2::CloseHelp();
    mdlCalsView::UnhookTreeContainer(this);
    // 5. The next start dialog opens with the task list.
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), QStringLiteral("RecentTask"),
                                QStringLiteral("2"));
    // 6.
    SaveWindowPlacement();
    // 7.
    ReleaseAllSearchResults();
    ResizeSearchResultLists(0);
    // 8.
    UnloadAuxiliaryWindows();
    // 9.
    mdlDBAccess::ReleaseDatabases();
    mdlStringConv::ReleaseStringCtrl();
    basFileIO::ReleaseFileSystem();
    return true;
}

void frmMain::SaveWindowPlacement() {
    const Qt::WindowStates states = windowState();
    // The bounds the window has in the normal state, also while it is maximised or minimised.
    QRect bounds = normalGeometry();
    if (!bounds.isValid())
        bounds = geometry();
    const bool maximised = states & Qt::WindowMaximized;
    auto save = [](const QString& name, long value) {
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kWindow, name, QString::number(value));
    };
    save(QStringLiteral("State"), maximised ? 2 : 0);
    if (states & (Qt::WindowMinimized | Qt::WindowMaximized))
        setWindowState(Qt::WindowNoState);
    if (!(windowState() & Qt::WindowMaximized)) {
        save(QStringLiteral("Left"), std::lround(FromPixelsX(bounds.x())));
        save(QStringLiteral("Top"), std::lround(FromPixelsY(bounds.y())));
        save(QStringLiteral("Width"), std::lround(FromPixelsX(bounds.width())));
        save(QStringLiteral("Height"), std::lround(FromPixelsY(bounds.height())));
    } else {
        save(QStringLiteral("Left"), 0);
        save(QStringLiteral("Top"), 0);
        save(QStringLiteral("Width"), std::lround(basScreen::GetScreenWidth()));
        save(QStringLiteral("Height"), std::lround(basScreen::GetScreenHeight()));
    }
}

void frmMain::UnloadAuxiliaryWindows() {
    // The auxiliary windows and kept objects of the later commands; those that exist go in this order.
    AuxWindows::UnloadAll(this);
    mDataCheck = nullptr;
    if (mTimer) {
        delete mTimer;
        mTimer = nullptr;
    }
    mBackup = nullptr;
}

void frmMain::ShowVersionInfo() {
    auto* box = new frmSplash(this);
    box->SetVersionInfoMode(true);
    box->setWindowModality(Qt::WindowModal);
    box->exec();
    repaint();
    delete box;
}

}  // namespace DvD20
