#include "label/designer/frmDesign.h"

#include "common/PathRule.h"
#include "common/PointerHourglass.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "label/state/ActiveDesignerWindow.h"
#include "label/state/DesignerPictures.h"
#include "label/designer/DesignerState.h"
#include "label/designer/basDesign.h"
#include "label/designer/basMenuStatus.h"
#include "label/designer/basRegistry2.h"
#include "label/designer/basSelectControl.h"
#include "label/designer/frmFukusha.h"
#include "label/designer/frmMoveBar.h"
#include "label/designer/frmOption.h"
#include "label/designer/frmPictureProperty.h"
#include "label/designer/frmViewZoom.h"
#include "label/state/LibraryState.h"
#include "label/designer/basCtrlForm.h"
#include "label/state/basErrTrap.h"
#include "label/render/basMain.h"
#include "label/designer/mdlHelpDvLBL2.h"
#include "label/gdi/GdiHandles.h"
#include "label/labeldata/basDataFileIO.h"
#include "label/labeldata/frmKojiInfo.h"
#include "label/gdi/PrintDlg.h"
#include "label/print/PrintRun.h"
#include "label/print/basPrintPosition.h"
#include "label/print/frmPreviewSheet.h"
#include "label/print/frmPrtPos.h"
#include "label/designer/frmProperty.h"
#include "label/render/basLogicalFont.h"
#include "label/render/basPrintSheet.h"
#include "label/stylefile/TaskStyleFile.h"
#include "label/stylefile/basDesignFileIO.h"
#include "label/stylefile/frmCreateLayout.h"
#include "label/stylefile/frmReferSelectLayout.h"
#include "label/stylefile/frmSelectLayout.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/basScreen.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/StatusBarPanels.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>

#include <cmath>

namespace DvLBL2 {

namespace {

const QString kWindowSection = QStringLiteral("Window");
constexpr int kDefaultWidth = 12000;
constexpr int kDefaultHeight = 8010;
constexpr int kRulerBand = 400;  // twips: the left band and the ruler's offset
constexpr int kCanvasMargin = 500;

QString ToolbarLayoutFile() { return mdlAppCommon::GetUserDataFolder() + QStringLiteral("/DvLBL2.ATB"); }

// The picture-file filter of the background picture dialog.
const QString kPictureFilter = QStringLiteral(
    "すべての画像 (*.bmp;*.ico;*.wmf;*.emf;*.jpg)|*.bmp;*.ico;*.wmf;*.emf;*.jpg|ビットマップ (*.bmp)|*.bmp|"
    "アイコンファイル (*.ico)|*.ico|メタファイル (*.wmf;*.emf)|*.wmf;*.emf|JPEG ファイル (*.jpg)|*.jpg|"
    "すべてのファイル (*.*)|*.*");
const QString kStyleFilter = QStringLiteral("radirizoスタイル (*.tld)|*.tld|すべてのファイル (*.*)|*.*");

int ReadPlacement(const QString& name, int defaultValue) {
    bool ok = false;
    const int value =
        basRegCtrl2::GetRegSetting(basRegistry2::LabelEditorKey(), kWindowSection, name, QString::number(defaultValue))
            .toString()
            .toInt(&ok);
    return ok ? value : defaultValue;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The canvas and the rulers.

DesignCanvas::DesignCanvas(frmDesign* form, QWidget* parent) : QWidget(parent), form_(form) {
    setObjectName(QStringLiteral("picEdit"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
}

void DesignCanvas::ResizeImage(const QSize& pixels) {
    const QSize size = pixels.boundedTo(QSize(Gdi::kMaxRasterSide, Gdi::kMaxRasterSide)).expandedTo(QSize(1, 1));
    if (image_.size() != size) {
        image_ = QImage(size, QImage::Format_RGB32);
        const float tpp = form_->TwipsPerPixel();
        const int dpm = qRound(1440.0 / tpp / 0.0254);
        image_.setDotsPerMeterX(dpm);
        image_.setDotsPerMeterY(dpm);
    }
    resize(size);
}

void DesignCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
    const float tpp = form_->TwipsPerPixel();
    if (!(tpp > 0))
        return;
    const QPen grey(QColor(0x80, 0x80, 0x80), 1, Qt::SolidLine);
    if (shSelect != Outline::Hidden) {
        const QRectF r(shSelectRect.left() / tpp, shSelectRect.top() / tpp, shSelectRect.width() / tpp,
                       shSelectRect.height() / tpp);
        QPen pen = grey;
        if (shSelect == Outline::Dotted)
            pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        if (shSelect == Outline::Circle)
            p.drawEllipse(r);
        else
            p.drawRect(r);
    }
    if (linSelectShown) {
        p.setPen(grey);
        p.drawLine(linSelectFrom / tpp, linSelectTo / tpp);
    }
}

namespace {

int ShiftOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

void DesignCanvas::mousePressEvent(QMouseEvent* event) {
    const float tpp = form_->TwipsPerPixel();
    form_->picEdit_MouseDown(event->button(), ShiftOf(event->modifiers()), event->position().x() * tpp,
                             event->position().y() * tpp);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
    const float tpp = form_->TwipsPerPixel();
    form_->picEdit_MouseMove(event->buttons(), ShiftOf(event->modifiers()), event->position().x() * tpp,
                             event->position().y() * tpp);
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const float tpp = form_->TwipsPerPixel();
    form_->picEdit_MouseUp(event->button(), ShiftOf(event->modifiers()), event->position().x() * tpp,
                           event->position().y() * tpp);
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        form_->picEdit_DblClick();
}

void DesignCanvas::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void DesignCanvas::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText())
        return;
    const float tpp = form_->TwipsPerPixel();
    form_->DropText(event->mimeData()->text(), event->position().x() * tpp, event->position().y() * tpp);
    event->acceptProposedAction();
}

void RulerPicture::SetOffset(int pixels) {
    offset_ = pixels;
    update();
}

void RulerPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(250, 250, 250));
    if (width() > height())
        p.drawImage(-offset_, 0, image_);
    else
        p.drawImage(0, -offset_, image_);
}

// ---------------------------------------------------------------------------------------------
// The window.

frmDesign::frmDesign(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmDesign"));
    DesignerState::RegisterActiveWindow();
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildBars();
    BuildCanvas();
    MakeTimers();
    keyPreview = new KeyPreview(this);
    ConnectTools();
    ConnectEvents();
    basCtrlForm::SetLibraryWindowTag(this, tag_);
    FollowPreview();
    Form_Load();
}

// The menus and tool bars of every tool, the small tool bar below them and the status bar.
void frmDesign::BuildBars() {
    ssActTlb = new CommandBars(this);
    basMenuStatus::BuildTools(*ssActTlb);

    tlb = new QToolBar(QStringLiteral("tlb"), this);
    tlb->setObjectName(QStringLiteral("tlb"));
    tlb->setMovable(false);
    addToolBarBreak();
    addToolBar(Qt::TopToolBarArea, tlb);

    stsBar = new StatusBarPanels(this);
    stsBar->AddPanel(160);
    stsBar->AddPanel(100, true);
    setStatusBar(stsBar);
}

// The canvas in its view port, with the two rulers and the corner between them; the inline label box
// lies on the canvas, hidden.
void frmDesign::BuildCanvas() {
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    cmdCorner = new QPushButton(central);
    cmdCorner->setObjectName(QStringLiteral("cmdCorner"));
    cmdCorner->setEnabled(false);
    picScaleH = new RulerPicture(central);
    picScaleH->setObjectName(QStringLiteral("picScaleH"));
    picScaleV = new RulerPicture(central);
    picScaleV->setObjectName(QStringLiteral("picScaleV"));
    vpBack = new QScrollArea(central);
    vpBack->setObjectName(QStringLiteral("vpBack"));
    vpBack->setWidgetResizable(false);
    vpBack->setBackgroundRole(QPalette::Dark);
    picEdit = new DesignCanvas(this, nullptr);
    vpBack->setWidget(picEdit);
    txtLabelEdit = new QPlainTextEdit(picEdit);
    txtLabelEdit->setObjectName(QStringLiteral("txtLabelEdit"));
    txtLabelEdit->hide();
    txtLabelEdit->installEventFilter(this);
    const int band = qRound(kRulerBand / std::max(1.0f, TwipsPerPixel()));
    cmdCorner->setFixedSize(band, band);
    picScaleH->setFixedHeight(band);
    picScaleV->setFixedWidth(band);
    grid->addWidget(cmdCorner, 0, 0);
    grid->addWidget(picScaleH, 0, 1);
    grid->addWidget(picScaleV, 1, 0);
    grid->addWidget(vpBack, 1, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);
    setCentralWidget(central);
}

// The queued edit command (one-shot), the auto-scroll while dragging and the return to the layout
// list after a preview (one-shot).
void frmDesign::MakeTimers() {
    TimerEdit = new QTimer(this);
    TimerEdit->setSingleShot(true);
    TimerEdit->setInterval(1);
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    tmrShowSelectLayout = new QTimer(this);
    tmrShowSelectLayout->setSingleShot(true);
    tmrShowSelectLayout->setInterval(1);
}

// A tool's click runs its command; a tool field keeps its text when it gets the focus, marks a typed
// change, and takes the change when it is left or Enter is pressed; a list field takes its pick.
void frmDesign::ConnectTools() {
    connect(ssActTlb, &CommandBars::ToolClick, this, &frmDesign::ssActTlb_ToolClick);
    connect(ssActTlb, &CommandBars::ToolGotFocus, this, [this](const QString& id) {
        if (CommandTool* tool = ssActTlb->Tool(id))
            fieldTexts_.insert(id, tool->Text());
        fieldTexts_.remove(QStringLiteral("#pending"));
    });
    connect(ssActTlb, &CommandBars::ToolChange, this,
            [this](const QString&) { fieldTexts_.insert(QStringLiteral("#pending"), QStringLiteral("1")); });
    connect(ssActTlb, &CommandBars::ToolKeyDown, this, [this](const QString& id, int& keyCode, int) {
        if (keyCode == 13) {
            fieldTexts_.insert(QStringLiteral("#pending"), QStringLiteral("1"));
            ToolFieldLeft(id);
            keyCode = 0;
        }
    });
    connect(ssActTlb, &CommandBars::ToolLostFocus, this, &frmDesign::ToolFieldLeft);
    connect(ssActTlb, &CommandBars::ToolCloseUp, this, [this](const QString& id) {
        CommandTool* tool = ssActTlb->Tool(id);
        if (!tool)
            return;
        if (id == QLatin1String("IDM_MNUFMTZOOM")) {
            bool ok = false;
            const int percent = tool->Text().left(tool->Text().size() - 1).toInt(&ok);
            if (ok)
                ViewZoom(percent);
        } else {
            ChangeToolFont(id, tool->Text());
        }
    });
}

// The timers, the keys of the window, the inline label box and the scrolling of the canvas, which
// the rulers follow.
void frmDesign::ConnectEvents() {
    connect(TimerEdit, &QTimer::timeout, this, &frmDesign::TimerEdit_Timer);
    connect(Timer1, &QTimer::timeout, this, &frmDesign::Timer1_Timer);
    connect(tmrShowSelectLayout, &QTimer::timeout, this, [this] {
        tmrShowSelectLayout->stop();
        mnuSelectLayout_Click();
    });
    connect(keyPreview, &KeyPreview::KeyDown, this, &frmDesign::Form_KeyDown);
    connect(keyPreview, &KeyPreview::KeyUp, this, &frmDesign::Form_KeyUp);
    connect(keyPreview, &KeyPreview::KeyPress, this, &frmDesign::Form_KeyPress);
    connect(txtLabelEdit, &QPlainTextEdit::textChanged, this, &frmDesign::txtLabelEdit_Change);
    connect(vpBack->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { ResizeRules(); });
    connect(vpBack->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { ResizeRules(); });
}

// The preview hides the designer with its palette and property window while it is open; when it
// closes with no layout open the layout list comes back.
void frmDesign::FollowPreview() {
    frmPreviewSheet::SetDesignerHook([designer = QPointer<frmDesign>(this)](bool previewOpen) {
        if (!designer)
            return;
        if (previewOpen) {
            designer->hide();
            if (designer->moveBar_)
                designer->moveBar_->hide();
            if (designer->property_)
                designer->property_->hide();
            return;
        }
        designer->show();
        if (designer->moveBar_ && DesignerState::MovePaletteShown)
            designer->moveBar_->show();
        if (designer->property_ && DesignerState::PropertyWindowShown)
            designer->property_->show();
        if (!designer->LayoutOpen())
            designer->tmrShowSelectLayout->start();
    });
}

frmDesign::~frmDesign() {
    if (DesignerState::ActiveDesigner == this)
        DesignerState::ActiveDesigner = nullptr;
}

float frmDesign::TwipsPerPixel() const {
    const float tpp = basScreen::TwipsPerPixelX();
    return tpp > 0 ? tpp : 15.0f;
}

qint16 frmDesign::CurrentPage() const {
    auto sheet = EditSheet();
    if (sheet && sheet->ShType == 0)
        return 1;
    return currentPage_;
}

std::shared_ptr<CDesignSheet> frmDesign::EditSheet() const {
    if (CurrentLayoutName.isEmpty())
        return nullptr;
    return DesignSheets->Item(CurrentLayoutName);
}

std::shared_ptr<CDesignPage> frmDesign::EditPage() const {
    auto sheet = EditSheet();
    return sheet ? sheet->DPages->Item(CurrentPage()) : nullptr;
}

QString frmDesign::ToolText(const QString& id) const {
    CommandTool* tool = ssActTlb->Tool(id);
    return tool ? tool->Text() : QString();
}

int frmDesign::ToolState(const QString& id) const {
    CommandTool* tool = ssActTlb->Tool(id);
    return tool ? tool->State() : 0;
}

bool frmDesign::ToolEnabled(const QString& id) const {
    CommandTool* tool = ssActTlb->Tool(id);
    return tool && tool->Enabled();
}

void frmDesign::SetToolEnabled(const QString& id, bool on) {
    if (CommandTool* tool = ssActTlb->Tool(id))
        tool->SetEnabled(on);
}

void frmDesign::SetToolState(const QString& id, int state) {
    if (CommandTool* tool = ssActTlb->Tool(id))
        tool->SetState(state);
}

QAction* frmDesign::TlbButton(const QString& key) const { return tlbButtons_.value(key); }

bool frmDesign::PictureShown() const {
    QAction* button = TlbButton(QStringLiteral("picview"));
    return button && button->isChecked();
}

void frmDesign::Form_Load() {
    PointerHourglass hourglass;
    SetDsgnFormName();
    // The stored placement, brought onto the screen.
    const float sw = basScreen::GetScreenWidth(), sh = basScreen::GetScreenHeight();
    float left = ReadPlacement(QStringLiteral("Left"), 0), top = ReadPlacement(QStringLiteral("Top"), 0);
    float width = ReadPlacement(QStringLiteral("Width"), kDefaultWidth);
    float height = ReadPlacement(QStringLiteral("Height"), kDefaultHeight);
    const int state = ReadPlacement(QStringLiteral("State"), 2);
    if (left <= 0 || left > sw)
        left = 0;
    if (top <= 0 || top > sh)
        top = 0;
    if (width <= 0 || width > sw)
        width = kDefaultWidth;
    if (height <= 0 || height > sh)
        height = kDefaultHeight;
    if (left + width > sw && sw > width)
        left = sw - width;
    if (top + height > sh && sh > height)
        top = sh - height;
    DialogHelpers::RestorePlacementTwips(this, QRect(qRound(left), qRound(top), qRound(width), qRound(height)));
    if (state != 0)
        setWindowState(Qt::WindowMaximized);

    if (QFileInfo::exists(ToolbarLayoutFile()))
        ssActTlb->LoadLayout(ToolbarLayoutFile());
    // Pictures (the desktop counts as full colour).
    setWindowIcon(DesignerPictures::MainIcons()->Icon(QStringLiteral("FORM")));
    ImageList* icons = DesignerPictures::ToolIcons();
    for (int i = 1; i <= icons->Count(); ++i) {
        const QString key = icons->Key(i);
        ssActTlb->AddPicture(key, icons->Icon(i));
        if (ssActTlb->Exists(key))
            ssActTlb->SetToolPicture(key, key);
    }
    for (const char* pop : {"CUT", "COPY", "PASTE", "DEL"}) {
        const QString suffix = QString::fromLatin1(pop);
        ssActTlb->SetToolPicture(QStringLiteral("IDM_MNUPOP") + suffix, QStringLiteral("IDM_MNUEDIT") + suffix);
    }
    basMenuStatus::SetMenuTag(*ssActTlb);
    basMenuStatus::MenuStatus(this, basMenuStatus::kStateStarted);
    ApplyEditionTexts();
    DesignerState::ControlLock = true;
    // Font sizes and zooms.
    if (CommandTool* size = ssActTlb->Tool(QStringLiteral("IDM_FONTSIZE"))) {
        for (int s : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
            size->AddItem(QString::number(s));
        size->SetText(QStringLiteral("14"));
    }
    if (CommandTool* zoom = ssActTlb->Tool(QStringLiteral("IDM_MNUFMTZOOM"))) {
        for (const char* z : {"75%", "100%", "150%", "200%", "500%"})
            zoom->AddItem(QString::fromLatin1(z));
        zoom->SetText(QStringLiteral("100%"));
    }
    InitFontList();
    DesignerPrintDlg().Initialize();
    LayoutChanged = false;
    InitTlb();
    layoutOpen_ = false;
    closing_ = false;
    basPrintPosition::OpenPrtPosFile();
    firstActivation_ = true;
    vpBack->hide();
    picScaleH->hide();
    picScaleV->hide();
    cmdCorner->hide();
    tlb->hide();
}

void frmDesign::ApplyEditionTexts() {
    CommandTool* koji = ssActTlb->Tool(QStringLiteral("IDM_MNUTOOLKOJI"));
    if (!koji)
        return;
    const bool design = EditionCode == 2;
    koji->SetCaption(design ? QStringLiteral("業務情報(&K)") : QStringLiteral("工事情報(&K)"));
    koji->SetToolTip(design ? QStringLiteral("業務情報を表示します") : QStringLiteral("工事情報を表示します"));
    koji->SetDescription(koji->ToolTip());
    koji->SetButtonText(design ? QStringLiteral("業務情報") : QStringLiteral("工事情報"));
}

void frmDesign::InitFontList() {
    CommandTool* font = ssActTlb->Tool(QStringLiteral("IDM_FONT"));
    if (!font)
        return;
    ssActTlb->SetRedraw(false);
    font->ClearItems();
    const QStringList families = basLogicalFont::FontListNames();
    int chosen = -1;
    for (int i = 0; i < families.size(); ++i) {
        font->AddItem(families[i]);
        if (families[i] == QStringLiteral("ＭＳ 明朝"))
            chosen = i;
    }
    font->SetListIndex(chosen >= 0 ? chosen : 0);
    ssActTlb->SetRedraw(true);
}

void frmDesign::InitTlb() {
    ImageList* icons = DesignerPictures::MainIcons();
    auto add = [&](const QString& key, const QString& tip, bool check) {
        QAction* action = tlb->addAction(icons->Icon(key), tip);
        action->setObjectName(key);
        action->setToolTip(tip);
        action->setCheckable(check);
        connect(action, &QAction::triggered, this, [this, key] { tlb_ButtonClick(key); });
        tlbButtons_.insert(key, action);
    };
    add(QStringLiteral("close"), QStringLiteral("閉じる"), false);
    tlb->addSeparator();
    add(QStringLiteral("labeledit"), QStringLiteral("ラベル直接編集"), true);
    add(QStringLiteral("picview"), QStringLiteral("図の表示切り替え"), true);
}

void frmDesign::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The first activation comes after Show has returned, once the host has set the work folder.
    if (firstActivation_)
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                Form_Activate();
        });
}

void frmDesign::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Form_Activate();
        else
            stsBar->SetPanelText(1, QString());
    }
}

void frmDesign::Form_Activate() {
    if (DesignerState::ActiveDesigner == this && !firstActivation_)
        return;
    DesignerState::ActiveDesigner = this;
    CurrentLayoutName = tag_ == QLatin1String("DESIGN") ? QString() : tag_;
    DesignerState::CurrentItemKind = 0;
    ssActTlb->SetRedraw(false);
    if (currentHandle_) {
        currentHandle_ = GetSelHandleFirst();
        if (currentHandle_) {
            DesignerState::CurrentItem = currentHandle_->source();
            basDesign::SetPrptDispType();
        }
    }
    SetToolEnabled(QStringLiteral("IDM_MNUEDITPASTE"), !DesignerState::Clipboard.isEmpty());
    ssActTlb->SetRedraw(true);
    if (firstActivation_) {
        firstActivation_ = false;
        mnuStyleOpen_Click(true);
    }
    if (DesignerState::PropertyWindowShown)
        basCtrlForm::ShowPropertyForm();
    MnuTlbSts();
}

void frmDesign::SetDsgnFormName() {
    if (!CurrentLayoutName.isEmpty() && CurrentLayoutName != QLatin1String("DESIGN")) {
        tag_ = CurrentLayoutName;
        QString name = CurrentLayoutName;
        if (auto sheet = DesignSheets->Item(CurrentLayoutName))
            name = sheet->Name;
        setWindowTitle(ActiveDesignerWindow::Caption() + QStringLiteral(" －［デザイン　－　") + name +
                       QStringLiteral("]"));
    } else {
        tag_ = QStringLiteral("DESIGN");
        setWindowTitle(ActiveDesignerWindow::Caption());
    }
    basCtrlForm::SetLibraryWindowTag(this, tag_);
}

// ---------------------------------------------------------------------------------------------
// Style file and layouts.

void frmDesign::mnuStyleOpen_Click(bool selectLayout) {
    QString target;
    if (!WorkFolder.isEmpty()) {
        target = TaskStyleFile::Target();
    } else {
        FileDialogs::Request request;
        request.DialogTitle = QStringLiteral("スタイルを開く");
        request.Filter = kStyleFilter;
        request.FilterIndex = 0;
        request.Flags = 2101252;
        request.CancelError = true;
        if (!FileDialogs::ShowOpen(request, this)) {
            Err::Clear();
            return;
        }
        target = request.FileName;
    }
    bool created = false;
    if (!PathRule::FileExists(target)) {
        const QString folder = basDataFileIO::GetFilePath(target);
        basDataFileIO::CreateFolderReflexive(folder);
        if (!TaskStyleFile::SeedFile().isEmpty() && TaskStyleFile::CopySeed(target))
            created = true;
    }
    if (!basDesignFileIO::CheckStyleFile(target))
        return;
    basCtrlForm::CloseFormAll(true, 3);
    if (LayoutChanged)
        return;
    CurrentStyleFile = target;
    if (basDesignFileIO::Load_Style_File(target)) {
        if (created) {
            basDataFileIO::InitDtAll();
            basDesignFileIO::Save_Style_File(target);
        }
        basDataFileIO::GetDBData();
    }
    if (selectLayout)
        mnuSelectLayout_Click();
}

void frmDesign::mnuStyleOverWrite_Click() {
    PointerHourglass hourglass;
    TaskStyleFile::Save();
}

void frmDesign::mnuSelectLayout_Click() {
    if (CurrentStyleFile.isEmpty())
        mnuStyleOpen_Click(false);
    using Choice = LayoutListDialog::Choice;
    auto* list = new frmSelectLayout(this);
    DialogHelpers::ShowModal(list, this);
    const Choice choice = list->Chosen();
    const QString selected = list->SelectedName();
    delete list;
    switch (choice) {
    case Choice::Edit:
    case Choice::Preview: CurrentLayoutName = selected; break;
    case Choice::New:
        if (!mnuStyleNew_Click(false)) {
            if (Err::Number() != 0)
                basErrTrap::Error_Trap();
            if (!layoutOpen_)
                basMenuStatus::MenuStatus(this, basMenuStatus::kStateFileOpen);
            return;
        }
        break;
    default:
        if (!layoutOpen_)
            basMenuStatus::MenuStatus(this, basMenuStatus::kStateFileOpen);
        return;
    }
    if (choice == Choice::Preview) {
        basMenuStatus::MenuStatus(this, basMenuStatus::kStatePreviewed);
        mnuFilePreview_Click();
        return;
    }
    OpenDesign();
}

bool frmDesign::mnuStyleNew_Click(bool open) {
    const frmCreateLayout::Answer answer = frmCreateLayout::Ask(this);
    if (answer.Name.isEmpty()) {
        if (open && !layoutOpen_)
            basMenuStatus::MenuStatus(this, basMenuStatus::kStateFileOpen);
        return false;
    }
    CurrentLayoutName = answer.Name;
    frmCreateLayout::AddNewLayout(answer.Name, answer.Comment, answer.SheetType);
    if (open)
        OpenDesign();
    return true;
}

void frmDesign::mnuStyleRefer_Click() {
    auto endWithout = [this] {
        if (!layoutOpen_)
            basMenuStatus::MenuStatus(this, basMenuStatus::kStateFileOpen);
    };
    FileDialogs::Request request;
    request.DialogTitle = QStringLiteral("スタイルを開く");
    request.Filter = QStringLiteral("radirizoスタイル(*.tld)|*.tld|全てのファイル(*.*)|*.*");
    request.FilterIndex = 0;
    request.Flags = 2101252;
    request.CancelError = true;
    request.FileName = TaskStyleFile::SeedFile();
    if (!FileDialogs::ShowOpen(request, this)) {
        Err::Clear();
        return endWithout();
    }
    if (!basDesignFileIO::CheckStyleFile(request.FileName))
        return endWithout();
    if (!basDesignFileIO::Load_ReferStyle_File(request.FileName)) {
        Err::Clear();
        MsgBox::Show(QStringLiteral("スタイルファイルの読み込みに失敗しました。"), MsgBox::vbExclamation,
                     QStringLiteral("radirizo"), this);
        return endWithout();
    }
    auto* list = new frmReferSelectLayout(this);
    DialogHelpers::ShowModal(list, this);
    const QString chosen = list->SelectedName();
    const bool readIn = list->Chosen() == LayoutListDialog::Choice::Edit;
    delete list;
    if (!readIn || chosen.isEmpty())
        return endWithout();
    const frmCreateLayout::Answer answer = frmCreateLayout::Ask(this);
    if (answer.Name.isEmpty())
        return endWithout();
    CurrentLayoutName = answer.Name;
    if (!frmReferSelectLayout::TakeLayout(chosen, answer.Name, answer.Comment, answer.SheetType))
        return endWithout();
    OpenDesign();
}

void frmDesign::OpenDesign() {
    PointerHourglass hourglass;
    stsBar->SetSimpleText(QString());
    directLabelEdit_ = false;
    toolbarFill_ = false;
    DesignerState::CurrentItemKind = 0;
    closing_ = false;
    handles_ = std::make_shared<CHandles>();
    selRgn_ = dwRECT();
    press_ = CPoint();
    currentHandle_.reset();
    currentPage_ = 1;
    SetDsgnFormName();
    ssActTlb->SetRedraw(false);
    const float z = DesignerState::ZoomOfText(ToolText(QStringLiteral("IDM_MNUFMTZOOM")));
    zoom_ = z > 0 ? z : 1;
    SetToolState(QStringLiteral("IDM_MNUFMTVIEWPIC"), 1);
    if (QAction* pic = TlbButton(QStringLiteral("picview")))
        pic->setChecked(true);
    SetToolState(QStringLiteral("IDM_MNUFMTLABEL"), 0);
    if (QAction* label = TlbButton(QStringLiteral("labeledit")))
        label->setChecked(false);
    SetToolState(QStringLiteral("IDM_MNUFMTROCK"), 1);
    DesignerState::ControlLock = true;
    ChooseInsertKind(kKindNone);
    ssActTlb->SetRedraw(true);
    SetSize();
    LoadAllDesignControl();
    auto sheet = EditSheet();
    pageCount_ = sheet ? static_cast<qint16>(std::clamp(sheet->MaxPage, 0, 32767)) : 1;
    stsBar->SetPanelText(1, QString::number(currentPage_) + QStringLiteral("/") + QString::number(pageCount_) +
                                QStringLiteral("ページ"));
    stsBar->SetPanelText(2, QString());
    basMenuStatus::MenuStatus(this, basMenuStatus::kStateEditing);
    vpBack->show();
    picScaleH->show();
    picScaleV->show();
    tlb->show();
    cmdCorner->show();
    layoutOpen_ = true;
    Repaint();
    MnuTlbSts();
    SetTlbXYWidthHeight();
}

void frmDesign::CloseDesign() {
    {
        PointerHourglass hourglass;
        basSelectControl::ClearContolSelectAll(CurrentLayoutName, 1);
        UnloadPropertyWindow();
        UnloadMovePalette();
        const int answer = basCtrlForm::CloseFormAll(true, 3);
        if (LayoutChanged)
            return;
        if (answer == MsgBox::vbNo)
            ReloadStyleFile();
        UnloadHandleAll();
        handles_.reset();
        currentHandle_.reset();
        DesignerState::CurrentItem = ItemRef();
        DesignerState::CurrentItemKind = 0;
        vpBack->hide();
        picScaleH->hide();
        picScaleV->hide();
        tlb->hide();
        cmdCorner->hide();
        txtLabelEdit->hide();
        CurrentLayoutName.clear();
        basMenuStatus::MenuStatus(this, basMenuStatus::kStateFileOpen);
        SetDsgnFormName();
        stsBar->SetPanelText(1, QString());
        layoutOpen_ = false;
    }
    mnuSelectLayout_Click();
}

void frmDesign::ReloadStyleFile() {
    // The changes the user refused to save are dropped: the file is read again as it was opened.
    if (CurrentStyleFile.isEmpty())
        return;
    if (basDesignFileIO::Load_Style_File(CurrentStyleFile))
        basDataFileIO::GetDBData();
    else
        Err::Clear();
    LayoutChanged = false;
}

// ---------------------------------------------------------------------------------------------
// Sizing and painting.

void frmDesign::SetSize() {
    auto sheet = EditSheet();
    if (!sheet)
        return;
    const float tpp = TwipsPerPixel();
    const double w = sheet->SIZE.cx * static_cast<double>(zoom_), h = sheet->SIZE.cy * static_cast<double>(zoom_);
    picEdit->ResizeImage(QSize(static_cast<int>(std::lround(w / tpp)), static_cast<int>(std::lround(h / tpp))));
    const int rw = static_cast<int>(std::lround((w + 567) / tpp)), rh = static_cast<int>(std::lround((h + 567) / tpp));
    const int band = std::max(1, picScaleH->height());
    picScaleH->Image() = QImage(QSize(std::min(rw, Gdi::kMaxRasterSide), band), QImage::Format_RGB32);
    picScaleV->Image() =
        QImage(QSize(std::max(1, picScaleV->width()), std::min(rh, Gdi::kMaxRasterSide)), QImage::Format_RGB32);
    picScaleH->Image().fill(QColor(250, 250, 250));
    picScaleV->Image().fill(QColor(250, 250, 250));
    basDesign::fncDrawScale(picScaleH->Image(), picScaleV->Image(), zoom_, tpp);
    ResizeRules();
}

void frmDesign::ResizeRules() {
    // The rulers follow the view port's scroll position.
    picScaleH->SetOffset(vpBack->horizontalScrollBar()->value());
    picScaleV->SetOffset(vpBack->verticalScrollBar()->value());
}

void frmDesign::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isMinimized())
        return;
    const float tpp = TwipsPerPixel();
    const int step = std::max(1, static_cast<int>(std::lround((picEdit->width() + kCanvasMargin / tpp) / 20)));
    vpBack->horizontalScrollBar()->setSingleStep(step);
    vpBack->horizontalScrollBar()->setPageStep(step * 4);
    const int vstep = std::max(1, static_cast<int>(std::lround((picEdit->height() + kCanvasMargin / tpp) / 20)));
    vpBack->verticalScrollBar()->setSingleStep(vstep);
    vpBack->verticalScrollBar()->setPageStep(vstep * 4);
}

void frmDesign::Repaint() {
    if (!layoutOpen_)
        return;
    PaintCanvas();
}

void frmDesign::PaintCanvas() {
    auto sheet = EditSheet();
    auto page = EditPage();
    if (!sheet || !page)
        return;
    if (!page->PicFilePath.isEmpty() && !page->BackPicture)
        SetBackPicture(page->PicFilePath);
    SetSize();
    if (handles_)
        SetGrabPos();
    txtLabelEdit->hide();
    QImage& image = picEdit->Image();
    image.fill(Qt::white);
    ShowPicture(*page);
    const quint32 hdc = Gdi::CreateDC(&image, Gdi::DT_RASDISPLAY);
    basPrintSheet::DrawPage(hdc, picEdit, sheet->Name, CurrentPage(), basPrintSheet::kDesignMode, zoom_);
    Gdi::DeleteDC(hdc);
    qint16 count = 0;
    if (handles_)
        for (const auto& h : handles_->Members()) {
            ++count;
            if (h->source().Selected())
                h->DrawGrab(image, TwipsPerPixel());
        }
    itemCount_ = count;
    picEdit->update();
}

// ---------------------------------------------------------------------------------------------
// Zoom and the background picture.

void frmDesign::ViewZoom(qint32 percent) {
    PointerHourglass hourglass;
    zoom_ = percent / 100.0f;
    Repaint();
}

namespace {

bool AcceptedPictureExtension(const QString& path) {
    const QString ext = path.right(4).toUpper();
    return ext == QLatin1String(".BMP") || ext == QLatin1String(".ICO") || ext == QLatin1String(".WMF") ||
           ext == QLatin1String(".EMF") || ext == QLatin1String(".JPG");
}

}  // namespace

void frmDesign::SetBackPicture(const QString& file) {
    QString path = file;
    if (!QFileInfo(path).isFile() || !AcceptedPictureExtension(path))
        path.clear();
    backPicture_ = path;
    auto page = EditPage();
    if (!page)
        return;
    page->PicFilePath = path;
    page->BackPicture.reset();
    picEdit->Image().fill(Qt::white);
    if (!path.isEmpty()) {
        // A file the platform cannot decode (a metafile) keeps its path and shows nothing.
        page->BackPicture = LabelPicture::FromFile(path);
    }
}

void frmDesign::ShowPicture(const CDesignPage& page) {
    if (!PictureShown() || !page.BackPicture || page.BackPicture->Image().isNull())
        return;
    const QImage& picture = page.BackPicture->Image();
    const float tpp = TwipsPerPixel();
    const double s = page.PicFileZoom / 100.0 * zoom_;
    auto twipsOf = [](int pixels, int dotsPerMeter) {
        const double cm = dotsPerMeter > 0 ? pixels * 100.0 / dotsPerMeter : pixels * 2.54 / 96.0;
        return cm * 567.0;
    };
    const double w = twipsOf(picture.width(), picture.dotsPerMeterX()) * s;
    const double h = twipsOf(picture.height(), picture.dotsPerMeterY()) * s;
    QPainter p(&picEdit->Image());
    p.drawImage(QRectF(page.PicFileOffX * zoom_ / tpp, page.PicFileOffY * zoom_ / tpp, w / tpp, h / tpp), picture);
}

void frmDesign::mnuInsertPicture_Click() {
    FileDialogs::Request request;
    request.Filter = kPictureFilter;
    if (!FileDialogs::ShowOpen(request, this)) {
        Err::Clear();
        return;
    }
    PointerHourglass hourglass;
    SetBackPicture(request.FileName);
    LayoutChanged = true;
    Repaint();
}

// ---------------------------------------------------------------------------------------------
// Preview, print, print positions.

void frmDesign::mnuFilePreview_Click() {
    if (DesignerPrintDlg().Printers().isEmpty()) {
        MsgBox::Show(QStringLiteral("プリンタが追加されていません。"), MsgBox::vbExclamation,
                     ActiveDesignerWindow::Caption(), this);
        return;
    }
    if (DesignSheets->Count() < 1)
        return;
    auto* preview = new frmPreviewSheet();
    preview->setAttribute(Qt::WA_DeleteOnClose);
    basCtrlForm::SetLibraryWindowTag(preview, QString());
    preview->show();
}

void frmDesign::mnuFilePrint_Click() {
    if (!basPrintSheet::PrinterOrPdfFile(this))
        return;
    basPrintSheet::SetPrtSize();
    basCtrlForm::SetPrtPrinter();
    basPrintSheet::PrintSheet();
    Err::Clear();
}

void frmDesign::mnuFilePrtPos_Click() {
    frmPrtPos dialog(this);
    DialogHelpers::ShowModal(&dialog, this);
    Repaint();
}

// ---------------------------------------------------------------------------------------------
// Closing.

void frmDesign::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

bool frmDesign::Form_QueryUnload() {
    PointerHourglass hourglass;
    if (tag_ != QLatin1String("DESIGN"))
        basSelectControl::ClearContolSelectAll(tag_, 1);
    UnloadPropertyWindow();
    UnloadMovePalette();
    basCtrlForm::CloseFormAll(true, 3);
    if (LayoutChanged)
        return false;
    UnloadHandleAll();
    handles_.reset();
    currentHandle_.reset();
    if (DesignerState::ActiveDesigner == this)
        DesignerState::ActiveDesigner = nullptr;
    closing_ = true;
    return true;
}

void frmDesign::Form_Unload() {
    unloaded_ = true;
    Timer1->stop();
    ssActTlb->SaveLayout(ToolbarLayoutFile());
    const QString section = kWindowSection;
    int state = 0;
    if (isMaximized())
        state = 2;
    basRegCtrl2::SaveRegSetting(basRegistry2::LabelEditorKey(), section, QStringLiteral("State"),
                                QString::number(state));
    const QRect placement = DialogHelpers::PlacementTwips(this);
    basRegCtrl2::SaveRegSetting(basRegistry2::LabelEditorKey(), section, QStringLiteral("Left"),
                                QString::number(placement.left()));
    basRegCtrl2::SaveRegSetting(basRegistry2::LabelEditorKey(), section, QStringLiteral("Top"),
                                QString::number(placement.top()));
    basRegCtrl2::SaveRegSetting(basRegistry2::LabelEditorKey(), section, QStringLiteral("Width"),
                                QString::number(placement.width()));
    basRegCtrl2::SaveRegSetting(basRegistry2::LabelEditorKey(), section, QStringLiteral("Height"),
                                QString::number(placement.height()));
    basRegistry2::SetRegPalam();
    emit Unloaded();
}

void frmDesign::UnloadMovePalette() {
    if (moveBar_)
        moveBar_->close();
    delete moveBar_;
    DesignerState::MovePaletteShown = false;
}

void frmDesign::UnloadPropertyWindow() {
    if (property_)
        property_->close();
    delete property_;
    DesignerState::PropertyWindowShown = false;
}

frmProperty* frmDesign::PropertyWindow() const { return property_; }

frmProperty* frmDesign::EnsurePropertyWindow() {
    if (!property_) {
        property_ = new frmProperty(this);
        basCtrlForm::SetLibraryWindowTag(property_, QString());
    }
    return property_;
}

// ---------------------------------------------------------------------------------------------
// Timers.

void frmDesign::Timer1_Timer() {
    const float tpp = TwipsPerPixel();
    vpBack->horizontalScrollBar()->setValue(vpBack->horizontalScrollBar()->value() +
                                            static_cast<int>(std::lround(autoScrollX_ / tpp)));
    vpBack->verticalScrollBar()->setValue(vpBack->verticalScrollBar()->value() +
                                          static_cast<int>(std::lround(autoScrollY_ / tpp)));
}

void frmDesign::QueueEditCommand(qint16 code) {
    queuedEdit_ = code;
    TimerEdit->start();
}

void frmDesign::TimerEdit_Timer() {
    TimerEdit->stop();
    const qint16 code = queuedEdit_;
    queuedEdit_ = -1;
    switch (code) {
    case kEditCut: fncCut(); break;
    case kEditCopy: fncCopy(); break;
    case kEditPaste: fncPaste(); break;
    case kEditSelectAll: SelectAll(); break;
    default: break;
    }
}

double frmDesign::ScrollX() const {
    return vpBack->horizontalScrollBar()->value() * static_cast<double>(TwipsPerPixel());
}
double frmDesign::ScrollY() const {
    return vpBack->verticalScrollBar()->value() * static_cast<double>(TwipsPerPixel());
}
double frmDesign::ViewWidth() const { return vpBack->viewport()->width() * static_cast<double>(TwipsPerPixel()); }
double frmDesign::ViewHeight() const { return vpBack->viewport()->height() * static_cast<double>(TwipsPerPixel()); }
double frmDesign::CW() const { return zoom_ > 0 ? picEdit->width() * static_cast<double>(TwipsPerPixel()) / zoom_ : 0; }
double frmDesign::CH() const {
    return zoom_ > 0 ? picEdit->height() * static_cast<double>(TwipsPerPixel()) / zoom_ : 0;
}

float frmDesign::Movexmax() const {
    auto sheet = EditSheet();
    return sheet ? sheet->SIZE.cx * zoom_ : 0;
}

float frmDesign::Moveymax() const {
    auto sheet = EditSheet();
    return sheet ? sheet->SIZE.cy * zoom_ : 0;
}

}  // namespace DvLBL2
