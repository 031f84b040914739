#include "label/print/frmPreviewSheet.h"

#include "common/PointerHourglass.h"
#include "common/basCursorPos.h"
#include "label/state/DesignerPictures.h"
#include "label/state/LibraryState.h"
#include "label/gdi/GdiHandles.h"
#include "label/state/CDesignSheet.h"
#include "label/state/CPrintPositions.h"
#include "label/gdi/PrintDlg.h"
#include "label/print/PrintRun.h"
#include "label/print/basPrintPosition.h"
#include "label/print/frmPageSet.h"
#include "label/render/basPrintSheet.h"
#include "platform/base/MsgBox.h"
#include "platform/base/VbVal.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/StatusBarPanels.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace DvLBL2 {

namespace {

constexpr double kTwipsPerTenthMm = 5.67;
constexpr float kZoomStep = 20;
constexpr float kZoomMin = 20;
constexpr float kZoomMax = 200;
constexpr int kScreenDpi = 96;

std::function<void(bool)>& DesignerHook() {
    static std::function<void(bool)> hook;
    return hook;
}

std::shared_ptr<CDesignSheet> CurrentSheet() { return DesignSheets->Item(CurrentLayoutName); }

}  // namespace

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SizeAllCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PreviewPicture::Resize(const QSize& pixels) {
    const QSize size = pixels.boundedTo(QSize(Gdi::kMaxRasterSide, Gdi::kMaxRasterSide)).expandedTo(QSize(1, 1));
    image_ = QImage(size, QImage::Format_RGB32);
    const int dpm = qRound(kScreenDpi / 0.0254);
    image_.setDotsPerMeterX(dpm);
    image_.setDotsPerMeterY(dpm);
    resize(size);
    Clear();
}

void PreviewPicture::Clear() {
    image_.fill(Qt::white);
    update();
}

void PreviewPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void PreviewPicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = true;
        start_ = event->globalPosition().toPoint();
    }
}

void PreviewPicture::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return;
    const QPoint now = event->globalPosition().toPoint();
    emit Dragged(start_ - now);
    start_ = now;
}

void PreviewPicture::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void frmPreviewSheet::SetDesignerHook(std::function<void(bool previewOpen)> hook) { DesignerHook() = std::move(hook); }

frmPreviewSheet::frmPreviewSheet(QWidget* parent) : QMainWindow(parent) {
    PointerHourglass hourglass;
    setWindowTitle(QStringLiteral("印刷プレビュー"));
    setWindowIcon(DesignerPictures::MainIcons()->Icon(QStringLiteral("FORM")));
    setAttribute(Qt::WA_DeleteOnClose, false);

    tlb = addToolBar(QStringLiteral("tlb"));
    tlb->setObjectName(QStringLiteral("tlb"));
    // The buttons show the designer window's pictures above their captions.
    tlb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tlb->setMovable(false);
    struct ButtonRow {
        const char* Key;
        const char* Caption;
        const char* Tip;
        bool Enabled;
        bool SeparatorAfter;
    };
    static const ButtonRow kButtons[] = {
        {"close", "閉じる", "ウィンドウを閉じます", true, true},
        {"print", "印刷", "表示データを印刷します", true, true},
        {"pageset", "設定", "ページ設定ダイアログを表示します", true, true},
        {"page0", "先頭へ", "先頭ページを表示します", false, false},
        {"page1", "前へ", "前のページを表示します", false, false},
        {"page2", "次へ", "次のページを表示します", false, false},
        {"page3", "最後へ", "最終ページを表示します", false, true},
        {"zoom0", "拡大", "表示を拡大します", true, false},
        {"zoom1", "縮小", "表示を縮小します", true, false},
    };

    addToolBarBreak();
    tlbPrtPos = addToolBar(QStringLiteral("tlbPrtPos"));
    tlbPrtPos->setObjectName(QStringLiteral("tlbPrtPos"));
    tlbPrtPos->setMovable(false);
    cmdSetPosi = new QToolButton(tlbPrtPos);
    cmdSetPosi->setText(QStringLiteral("登録"));
    cmdSetPosi->setToolTip(QStringLiteral("印刷位置を登録します"));
    tlbPrtPos->addWidget(cmdSetPosi);
    cboPrtposi = new QComboBox(tlbPrtPos);
    cboPrtposi->setToolTip(QStringLiteral("印刷位置を変更します"));
    cboPrtposi->setMinimumContentsLength(14);
    tlbPrtPos->addWidget(cboPrtposi);
    QFont boxFont(QStringLiteral("ＭＳ Ｐゴシック"));
    boxFont.setPointSizeF(9.75);
    const char* const kCaptions[2][3] = {{"上位置：", "(上:－ 下:＋)", "cm "}, {"左位置：", "(左:－ 右:＋)", "cm"}};
    for (int i = 0; i < 2; ++i) {
        tlbPrtPos->addWidget(new QLabel(QString::fromUtf8(kCaptions[i][0]), tlbPrtPos));
        txtMargin[i] = new QLineEdit(QStringLiteral("0.000"), tlbPrtPos);
        txtMargin[i]->setObjectName(QStringLiteral("txtMargin%1").arg(i));
        txtMargin[i]->setAlignment(Qt::AlignRight);
        txtMargin[i]->setMaxLength(8);
        txtMargin[i]->setFont(boxFont);
        txtMargin[i]->setFixedWidth(70);
        txtMargin[i]->installEventFilter(this);
        tlbPrtPos->addWidget(txtMargin[i]);
        tlbPrtPos->addWidget(new QLabel(QString::fromUtf8(kCaptions[i][1]), tlbPrtPos));
        tlbPrtPos->addWidget(new QLabel(QString::fromUtf8(kCaptions[i][2]), tlbPrtPos));
    }

    vpPrev = new QScrollArea(this);
    vpPrev->setObjectName(QStringLiteral("vpPrev"));
    vpPrev->setAlignment(Qt::AlignCenter);
    vpPrev->setBackgroundRole(QPalette::Dark);
    picPrev = new PreviewPicture;
    picPrev->setObjectName(QStringLiteral("picPrev"));
    vpPrev->setWidget(picPrev);
    vpPrev->setWidgetResizable(false);
    setCentralWidget(vpPrev);
    stsBar = new StatusBarPanels(this);
    stsBar->AddPanel(120);
    stsBar->AddPanel(120);
    setStatusBar(stsBar);
    resize(9375 / 15, 6720 / 15);

    connect(cboPrtposi, &QComboBox::currentIndexChanged, this, [this](int) { OnListClick(); });
    connect(cmdSetPosi, &QToolButton::clicked, this, &frmPreviewSheet::OnSetPosi);
    connect(picPrev, &PreviewPicture::Dragged, this, [this](const QPoint& by) {
        vpPrev->horizontalScrollBar()->setValue(vpPrev->horizontalScrollBar()->value() + by.x());
        vpPrev->verticalScrollBar()->setValue(vpPrev->verticalScrollBar()->value() + by.y());
    });

    InitCombo();
    basPrintSheet::SetPrtSize();
    basCtrlForm::SetPrtPrinter();
    SetPic();
    mintCurpage = 1;
    const qint16 n = basPrintSheet::GetPrintMaxPage();
    basPrintSheet::PrtMaxPage = n;
    auto sheet = CurrentSheet();
    sheets_ = sheet && sheet->PrtMode == 1 ? static_cast<qint16>((n + 1) / 2) : n;
    PreviewOpen = true;
    if (DesignerHook())
        DesignerHook()(true);
    for (const ButtonRow& row : kButtons) {
        QAction* a = tlb->addAction(QString::fromUtf8(row.Caption));
        a->setObjectName(QString::fromLatin1(row.Key));
        a->setIcon(DesignerPictures::MainIcons()->Icon(QString::fromLatin1(row.Key)));
        a->setToolTip(QString::fromUtf8(row.Tip));
        a->setEnabled(row.Enabled);
        const QString key = QString::fromLatin1(row.Key);
        connect(a, &QAction::triggered, this, [this, key] { ClickButton(key); });
        buttons_.insert(key, a);
        if (row.SeparatorAfter)
            tlb->addSeparator();
    }
    InitCombo();
    cmdSetPosi->setEnabled(false);
    QTimer::singleShot(1, this, &frmPreviewSheet::FirstTick);
    basPrintSheet::SetPreviewRebuild(
        [this] {
            SetPic();
            Form_Resize();
            PreviewPage();
        },
        [this] { activateWindow(); });
    PreviewPage();
}

frmPreviewSheet::~frmPreviewSheet() {
    basPrintSheet::SetPreviewRebuild(nullptr, nullptr);
    PreviewOpen = false;
}

QAction* frmPreviewSheet::Button(const QString& key) const { return buttons_.value(key); }

void frmPreviewSheet::FirstTick() {
    Button(QStringLiteral("page0"))->setEnabled(false);
    Button(QStringLiteral("page1"))->setEnabled(false);
    Button(QStringLiteral("page2"))->setEnabled(sheets_ > 1);
    Button(QStringLiteral("page3"))->setEnabled(sheets_ > 1);
    WriteStatus();
}

void frmPreviewSheet::WriteStatus() {
    stsBar->SetPanelText(1, QStringLiteral("%1/%2ページ").arg(mintCurpage).arg(sheets_));
    stsBar->SetPanelText(2, QStringLiteral("ズーム%1%").arg(msngPrevZoom));
}

qint16 frmPreviewSheet::FirstPageOfSheet() const {
    auto sheet = CurrentSheet();
    return sheet && sheet->PrtMode == 1 ? static_cast<qint16>(2 * mintCurpage - 1) : mintCurpage;
}

void frmPreviewSheet::SetPic() {
    const PrinterSettingsRecord& s = DesignerPrintDlg().PrinterSettings();
    const bool landscape = s.Orientation == 2;
    const double w = (landscape ? s.PaperLength : s.PaperWidth) * kTwipsPerTenthMm;
    const double h = (landscape ? s.PaperWidth : s.PaperLength) * kTwipsPerTenthMm;
    full_ = QSize(qRound(w / basCursorPos::TwipsPerPixelX()), qRound(h / basCursorPos::TwipsPerPixelY()));
    picPrev->hide();
    picPrev->move(0, 0);
    picPrev->Resize(full_);
    picPrev->show();
    msngPrevZoom = 100;
}

void frmPreviewSheet::Form_Resize() {
    if (isMinimized())
        return;
    QScrollBar* hs = vpPrev->horizontalScrollBar();
    QScrollBar* vs = vpPrev->verticalScrollBar();
    hs->setSingleStep(std::max(1, picPrev->width() / 20));
    hs->setPageStep(std::max(1, picPrev->width() / 5));
    vs->setSingleStep(std::max(1, picPrev->height() / 20));
    vs->setPageStep(std::max(1, picPrev->height() / 5));
}

void frmPreviewSheet::PreviewPage() {
    PointerHourglass hourglass;
    picPrev->Clear();
    auto sheet = CurrentSheet();
    if (sheet) {
        const quint32 hdc = Gdi::CreateDC(&picPrev->Image(), Gdi::DT_RASDISPLAY);
        basPrintSheet::DrawPage(hdc, picPrev, sheet->Name, FirstPageOfSheet(), basPrintSheet::kOutputMode,
                                msngPrevZoom / 100);
        Gdi::DeleteDC(hdc);
    }
    picPrev->update();
    Form_Resize();
    WriteStatus();
}

void frmPreviewSheet::cmdZoom_Click(int index) {
    PointerHourglass hourglass;
    if (index == 0) {
        msngPrevZoom += kZoomStep;
        if (msngPrevZoom >= kZoomMax) {
            msngPrevZoom = kZoomMax;
            Button(QStringLiteral("zoom0"))->setEnabled(false);
        }
        Button(QStringLiteral("zoom1"))->setEnabled(true);
    } else {
        msngPrevZoom -= kZoomStep;
        if (msngPrevZoom <= kZoomMin) {
            msngPrevZoom = kZoomMin;
            Button(QStringLiteral("zoom1"))->setEnabled(false);
        }
        Button(QStringLiteral("zoom0"))->setEnabled(true);
    }
    picPrev->hide();
    picPrev->Resize(QSize(qRound(full_.width() * msngPrevZoom / 100), qRound(full_.height() * msngPrevZoom / 100)));
    WriteStatus();
    Form_Resize();
    PreviewPage();
    picPrev->show();
}

void frmPreviewSheet::cmdOpt_Click() {
    frmPageSet dialog(this);
    dialog.exec();
    if (dialog.Edit()) {
        basCtrlForm::SetPrtPrinter();
        SetPic();
    }
}

void frmPreviewSheet::ClickButton(const QString& key) {
    QAction* action = Button(key);
    if (!action || !action->isEnabled())
        return;
    for (int i = 0; i < 2; ++i)
        if (txtMargin[i]->hasFocus())
            LeaveMarginBox(i);
    auto enable = [this](const char* a, const char* b, bool on) {
        Button(QString::fromLatin1(a))->setEnabled(on);
        Button(QString::fromLatin1(b))->setEnabled(on);
    };
    if (key == QLatin1String("print")) {
        if (basPrintSheet::PrinterOrPdfFile(this))
            basPrintSheet::PrintSheet();
        PreviewPage();
        return;
    }
    if (key == QLatin1String("pageset")) {
        cmdOpt_Click();
        PreviewPage();
        return;
    }
    if (key == QLatin1String("zoom0") || key == QLatin1String("zoom1")) {
        cmdZoom_Click(key == QLatin1String("zoom0") ? 0 : 1);
        return;
    }
    if (key == QLatin1String("close")) {
        close();
        return;
    }
    if (key == QLatin1String("page0")) {
        mintCurpage = 1;
        enable("page0", "page1", false);
        enable("page2", "page3", true);
    } else if (key == QLatin1String("page1")) {
        mintCurpage = static_cast<qint16>(mintCurpage - 1);
        if (mintCurpage <= 1) {
            mintCurpage = 1;
            enable("page0", "page1", false);
        }
        enable("page2", "page3", true);
    } else if (key == QLatin1String("page2")) {
        mintCurpage = static_cast<qint16>(mintCurpage + 1);
        if (mintCurpage >= sheets_) {
            mintCurpage = sheets_;
            enable("page2", "page3", false);
        }
        enable("page0", "page1", true);
    } else if (key == QLatin1String("page3")) {
        mintCurpage = sheets_;
        enable("page0", "page1", true);
        enable("page2", "page3", false);
    } else {
        return;
    }
    PreviewPage();
}

void frmPreviewSheet::InitCombo() {
    filling_ = true;
    cboPrtposi->clear();
    auto sheet = CurrentSheet();
    int select = 0;
    const int count = PrintPositions ? PrintPositions->Count() : 0;
    for (int i = 1; i <= count; ++i) {
        const auto p = PrintPositions->Item(i);
        cboPrtposi->addItem(p->Name);
        if (sheet && p->Name == sheet->PosName) {
            sheet->Margin->X = p->Margin->X;
            sheet->Margin->y = p->Margin->y;
            select = i - 1;
        }
    }
    if (cboPrtposi->count() > 0) {
        const QSignalBlocker block(cboPrtposi);
        cboPrtposi->setCurrentIndex(select);
    }
    OnListClick();
    filling_ = false;
}

void frmPreviewSheet::ApplyMarginsToLayout() {
    auto sheet = CurrentSheet();
    if (!sheet)
        return;
    sheet->PosName = cboPrtposi->currentText();
    sheet->Margin->X = basPrintPosition::TwipsOfCm(txtMargin[1]->text());
    sheet->Margin->y = basPrintPosition::TwipsOfCm(txtMargin[0]->text());
}

void frmPreviewSheet::OnListClick() {
    const int index = cboPrtposi->currentIndex();
    if (index < 0 || !PrintPositions)
        return;
    const auto p = PrintPositions->Item(index + 1);
    if (!p)
        return;
    txtMargin[0]->setText(basPrintPosition::CmText(p->Margin->y));
    txtMargin[1]->setText(basPrintPosition::CmText(p->Margin->X));
    ApplyMarginsToLayout();
    if (!filling_)
        PreviewPage();
}

void frmPreviewSheet::LeaveMarginBox(int index) {
    QLineEdit* box = txtMargin[index];
    bool number = false;
    const double value = box->text().trimmed().toDouble(&number);
    if (number)
        box->setText(
            basPrintPosition::CmFormat(std::clamp(value, -basPrintPosition::kLimitCm, basPrintPosition::kLimitCm)));
    cmdSetPosi->setEnabled(true);
    ApplyMarginsToLayout();
    PreviewPage();
}

void frmPreviewSheet::OnSetPosi() {
    const int index = cboPrtposi->currentIndex();
    const auto p = PrintPositions ? PrintPositions->Item(index + 1) : nullptr;
    if (!p)
        return;
    const int answer = MsgBox::Show(QStringLiteral("'") + p->Name + QStringLiteral("'の印刷位置を変更します。") +
                                        QStringLiteral("\r\nよろしいですか？"),
                                    MsgBox::vbOKCancel | MsgBox::vbExclamation, QStringLiteral("印刷位置の登録"), this);
    if (answer != MsgBox::vbOK)
        return;
    p->Margin->y = basPrintPosition::TwipsOfCm(txtMargin[0]->text());
    p->Margin->X = basPrintPosition::TwipsOfCm(txtMargin[1]->text());
    cmdSetPosi->setEnabled(false);
}

bool frmPreviewSheet::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != txtMargin[i])
            continue;
        if (event->type() == QEvent::FocusIn) {
            InputMethod::SetMode(txtMargin[i], InputMethod::imeDisable);
            QTimer::singleShot(0, txtMargin[i], &QLineEdit::selectAll);
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                LeaveMarginBox(i);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmPreviewSheet::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmPreviewSheet::closeEvent(QCloseEvent* event) {
    PreviewOpen = false;
    basPrintSheet::SetPreviewRebuild(nullptr, nullptr);
    if (DesignerHook())
        DesignerHook()(false);
    QMainWindow::closeEvent(event);
}

}  // namespace DvLBL2
