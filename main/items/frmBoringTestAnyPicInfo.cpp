#include "main/items/frmBoringTestAnyPicInfo.h"

#include "common/basDeviceBits.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basRegCtrl2.h"
#include "platform/base/MsgBox.h"
#include "platform/base/basScreen.h"
#include "platform/ui/ImageList.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPolygon>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace DvD20 {

namespace {

const QString kTitle = QStringLiteral("デジタル試料供試体写真");
const QString kSection = QStringLiteral("Boring");

// The pictures of the tools and of the window, each in two versions: "16" keeps to the sixteen
// standard colours without smoothing, for screens of 8 bits or less; "256" is shaded and smoothed.
const QStringList kPictureIds = {QStringLiteral("CLOSE"),      QStringLiteral("SAVE"),   QStringLiteral("WHOLEVIEW"),
                                 QStringLiteral("DRAGSCROLL"), QStringLiteral("ZOOMUP"), QStringLiteral("ZOOMDOWN"),
                                 QStringLiteral("FORM")};

QPixmap DrawPicture(const QString& id, bool manyColours) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, manyColours);
    const QColor ink = manyColours ? QColor(40, 60, 120) : QColor(0, 0, 128);
    const QColor fill = manyColours ? QColor(170, 200, 235) : QColor(192, 192, 192);
    const QColor accent = manyColours ? QColor(200, 40, 40) : QColor(255, 0, 0);
    p.setPen(QPen(ink, manyColours ? 1.5 : 1.0));
    if (id == QLatin1String("CLOSE")) {
        p.setPen(QPen(accent, 2.0));
        p.drawLine(3, 3, 12, 12);
        p.drawLine(12, 3, 3, 12);
    } else if (id == QLatin1String("SAVE")) {
        p.fillRect(2, 2, 12, 12, fill);
        p.drawRect(2, 2, 11, 11);
        p.fillRect(5, 2, 6, 4, ink);
        p.fillRect(4, 9, 8, 4, Qt::white);
    } else if (id == QLatin1String("WHOLEVIEW")) {
        p.drawRect(1, 3, 13, 10);
        p.fillRect(4, 6, 8, 5, fill);
        p.drawRect(4, 6, 7, 4);
    } else if (id == QLatin1String("DRAGSCROLL")) {
        p.drawLine(8, 1, 8, 14);
        p.drawLine(1, 8, 14, 8);
        p.setBrush(ink);
        p.drawPolygon(QPolygon({QPoint(8, 0), QPoint(6, 3), QPoint(10, 3)}));
        p.drawPolygon(QPolygon({QPoint(8, 15), QPoint(6, 12), QPoint(10, 12)}));
        p.drawPolygon(QPolygon({QPoint(0, 8), QPoint(3, 6), QPoint(3, 10)}));
        p.drawPolygon(QPolygon({QPoint(15, 8), QPoint(12, 6), QPoint(12, 10)}));
    } else if (id == QLatin1String("FORM")) {
        p.fillRect(1, 2, 14, 12, fill);
        p.drawRect(1, 2, 13, 11);
        p.setBrush(manyColours ? QColor(90, 150, 70) : QColor(0, 128, 0));
        p.drawPolygon(QPolygon({QPoint(2, 12), QPoint(6, 6), QPoint(9, 10), QPoint(11, 8), QPoint(14, 12)}));
        p.setBrush(manyColours ? QColor(240, 190, 60) : QColor(255, 255, 0));
        p.drawEllipse(10, 3, 3, 3);
    } else {
        p.setBrush(manyColours ? QColor(230, 240, 255) : QColor(255, 255, 255));
        p.drawEllipse(1, 1, 10, 10);
        p.setPen(QPen(ink, 2.0));
        p.drawLine(10, 10, 14, 14);
        p.setPen(QPen(ink, 1.0));
        p.drawLine(4, 6, 8, 6);
        if (id == QLatin1String("ZOOMUP"))
            p.drawLine(6, 4, 6, 8);
    }
    return pixmap;
}

int ReadSetting(const QString& name) {
    return basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, kSection, name, 0).toInt();
}

}  // namespace

frmBoringTestAnyPicInfo::frmBoringTestAnyPicInfo(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    ilstMain = new ImageList(this);
    for (const QString& id : kPictureIds) {
        ilstMain->Add(id + QStringLiteral("16"), QIcon(DrawPicture(id, false)));
        ilstMain->Add(id + QStringLiteral("256"), QIcon(DrawPicture(id, true)));
    }
    // Screens of 9 bits or more take the shaded pictures.
    const QString depth = basDeviceBits::GetColorDepth() >= 9 ? QStringLiteral("256") : QStringLiteral("16");
    setWindowIcon(ilstMain->Icon(QStringLiteral("FORM") + depth));
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    atbMain = new QToolBar(this);
    atbMain->setIconSize(QSize(16, 16));
    const QList<QPair<QString, QString>> tools = {{QStringLiteral("CLOSE"), QStringLiteral("閉じる")},
                                                  {QStringLiteral("SAVE"), QStringLiteral("保存")},
                                                  {QStringLiteral("WHOLEVIEW"), QStringLiteral("全体表示")},
                                                  {QStringLiteral("DRAGSCROLL"), QStringLiteral("ドラッグスクロール")},
                                                  {QStringLiteral("ZOOMUP"), QStringLiteral("拡大")},
                                                  {QStringLiteral("ZOOMDOWN"), QStringLiteral("縮小")}};
    for (const auto& tool : tools) {
        QAction* action = atbMain->addAction(ilstMain->Icon(tool.first + depth), tool.second);
        action->setObjectName(tool.first);
        action->setToolTip(tool.second);
        const bool toggle = tool.first == QLatin1String("WHOLEVIEW") || tool.first == QLatin1String("DRAGSCROLL");
        action->setCheckable(toggle);
        action->setChecked(toggle);
        // A tool runs after the click's own event is over.
        connect(action, &QAction::triggered, this,
                [this, id = tool.first] { QTimer::singleShot(10, this, [this, id] { RunTool(id); }); });
    }
    layout->addWidget(atbMain);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 1, 2, 0);
    lblContents = new QLabel(QStringLiteral(" 写真内容 :  "), this);
    txtContents = new QLineEdit(this);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(9.75);
    txtContents->setFont(font);
    row->addWidget(lblContents);
    row->addWidget(txtContents, 1);
    layout->addLayout(row);
    ikMainDisp = new QScrollArea(this);
    ikMainDisp->setFrameShape(QFrame::NoFrame);
    ikMainDisp->setAlignment(Qt::AlignCenter);
    ikMainDisp->setBackgroundRole(QPalette::Dark);
    m_picture = new QLabel(ikMainDisp);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->installEventFilter(this);
    ikMainDisp->setWidget(m_picture);
    ikMainDisp->setWidgetResizable(false);
    layout->addWidget(ikMainDisp, 1);
    sbrMain = new QStatusBar(this);
    sbrMain->setSizeGripEnabled(false);
    m_panel1 = new QLabel(sbrMain);
    m_panel2 = new QLabel(sbrMain);
    sbrMain->addWidget(m_panel1, 1);
    sbrMain->addPermanentWidget(m_panel2);
    layout->addWidget(sbrMain);
    Tool(QStringLiteral("SAVE"))->setEnabled(false);
    connect(txtContents, &QLineEdit::textChanged, this, &frmBoringTestAnyPicInfo::UpdateSaveTool);
    connect(txtContents, &QLineEdit::editingFinished, this, &frmBoringTestAnyPicInfo::UpdateSaveTool);

    // Placement: the stored bounds held on the screen, or the design size centred on first use.
    const float tx = basScreen::TwipsPerPixelX(), ty = basScreen::TwipsPerPixelY();
    const QSize screen{int(basScreen::GetScreenWidth()), int(basScreen::GetScreenHeight())};
    const QRect place = Placement(QRect(ReadSetting(QStringLiteral("Left")), ReadSetting(QStringLiteral("Top")),
                                        ReadSetting(QStringLiteral("Width")), ReadSetting(QStringLiteral("Height"))),
                                  screen, QSize(9315, 6720));
    setGeometry(int(place.x() / tx), int(place.y() / ty), int(place.width() / tx), int(place.height() / ty));
    if (ReadSetting(QStringLiteral("State")) == 2)
        setWindowState(Qt::WindowMaximized);
    UpdateZoomText();
}

frmBoringTestAnyPicInfo::~frmBoringTestAnyPicInfo() { SavePlacement(); }

QRect frmBoringTestAnyPicInfo::Placement(const QRect& stored, const QSize& screen, const QSize& design) {
    int width = stored.width(), height = stored.height();
    if (width <= 0 || width >= screen.width())
        width = screen.width() <= 9000 ? screen.width() : 9000;
    if (height <= 0 || height >= screen.height())
        height = screen.height() <= 7800 ? screen.height() : 7800;
    int left = std::max(0, std::min(stored.x(), screen.width() - width));
    int top = std::max(0, std::min(stored.y(), screen.height() - height));
    if (left == 0 && top == 0 && width == 9000 && height == 7800) {
        left = std::max(0, (screen.width() - design.width()) / 2);
        top = std::max(0, (screen.height() - design.height()) / 3);
    }
    return QRect(left, top, width, height);
}

QAction* frmBoringTestAnyPicInfo::Tool(const QString& id) const {
    for (QAction* action : atbMain->actions())
        if (action->objectName() == id)
            return action;
    return nullptr;
}

void frmBoringTestAnyPicInfo::SetFileName(const QString& path) {
    m_fileName = path;
    LoadImage();
}

void frmBoringTestAnyPicInfo::SetContents(const QString& text) {
    m_settingContents = true;
    m_contents = text;
    txtContents->setText(text);
    m_settingContents = false;
    UpdateSaveTool();
}

bool frmBoringTestAnyPicInfo::LoadImage() {
    if (m_fileName.isEmpty() || !basFileExist::FileExists(m_fileName))
        return false;
    QImageReader reader(m_fileName);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    ReleaseImage();
    m_image = image;
    m_bytes = QFileInfo(m_fileName).size();
    DisplayImage();
    UpdateImageInfoText();
    return true;
}

void frmBoringTestAnyPicInfo::ReleaseImage() {
    m_picture->clear();
    m_image = QImage();
    m_bytes = 0;
    m_mode = 0;
}

void frmBoringTestAnyPicInfo::DisplayImage() {
    if (m_image.isNull())
        return;
    // The fit measures the display: give it its place in the window first.
    if (layout())
        layout()->activate();
    if (Tool(QStringLiteral("WHOLEVIEW"))->isChecked()) {
        m_mode = 1;
        const double ratio = GetZoomRatio();
        if (ratio > 0) {
            const QSize size(std::max(1, int(std::lround(m_image.width() * ratio))),
                             std::max(1, int(std::lround(m_image.height() * ratio))));
            m_picture->setPixmap(
                QPixmap::fromImage(m_image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            m_picture->resize(size);
        }
    } else {
        m_ratio = std::clamp(m_ratio, 0.01, 100.0);
        m_mode = 3;
        const QSize size(std::max(1, int(std::lround(m_image.width() * m_ratio))),
                         std::max(1, int(std::lround(m_image.height() * m_ratio))));
        m_picture->setPixmap(QPixmap::fromImage(m_image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        m_picture->resize(size);
    }
    UpdateZoomText();
}

double frmBoringTestAnyPicInfo::GetZoomRatio() const {
    if (m_mode == 1) {
        const int wd = std::max(0, ikMainDisp->viewport()->width());
        const int hd = std::max(0, ikMainDisp->viewport()->height());
        const int w = m_image.width(), h = m_image.height();
        if (wd <= 0 || hd <= 0 || w <= 0 || h <= 0)
            return -1;
        return double(hd) / h > double(wd) / w ? double(wd) / w : double(hd) / h;
    }
    if (m_mode == 3)
        return m_ratio;
    return 0;
}

QString frmBoringTestAnyPicInfo::FormatZoom(double ratio) {
    if (ratio < 0)
        return QString();
    const double percent = ratio * 100;
    return QStringLiteral("ズーム: ") +
           (ratio < 0.1 ? QString::number(percent, 'f', 1) : QString::number(std::lround(percent))) +
           QStringLiteral(" %");
}

QString frmBoringTestAnyPicInfo::FormatPixelCount(qint64 p) {
    if (p > 100000)
        return QStringLiteral(" ( ") + QString::number(std::llround(p / 10000.0)) + QStringLiteral(" 万画素)");
    if (p > 10000)
        return QStringLiteral(" ( ") + QString::number(p / 10000.0, 'f', 1) + QStringLiteral(" 万画素)");
    if (p > 0)
        return QStringLiteral(" ( ") + QString::number(p) + QStringLiteral(" 画素)");
    return QString();
}

void frmBoringTestAnyPicInfo::UpdateZoomText() {
    const double ratio = GetZoomRatio();
    m_panel2->setText(FormatZoom(ratio));
    if (ratio >= 0)
        m_ratio = ratio;
}

void frmBoringTestAnyPicInfo::UpdateImageInfoText() {
    if (m_image.isNull()) {
        m_panel1->clear();
        setWindowTitle(QString());
        return;
    }
    m_panel1->setText(QStringLiteral("大きさ: ") + QString::number(m_image.width()) + QStringLiteral(" x ") +
                      QString::number(m_image.height()) + FormatPixelCount(qint64(m_image.width()) * m_image.height()) +
                      QStringLiteral(",  種類: ") + basFileIO::GetFileTypeName(m_fileName) +
                      QStringLiteral(",  サイズ: ") + basFileIO::FormatByteSize(m_bytes));
    const QString name = basFileIO::GetFileName(m_fileName);
    setWindowTitle(name.isEmpty() ? kTitle : name + QStringLiteral(" - ") + kTitle);
}

QString frmBoringTestAnyPicInfo::InfoText() const { return m_panel1->text(); }

QString frmBoringTestAnyPicInfo::ZoomText() const { return m_panel2->text(); }

void frmBoringTestAnyPicInfo::UpdateSaveTool() {
    if (!m_settingContents)
        Tool(QStringLiteral("SAVE"))->setEnabled(txtContents->text() != m_contents);
}

void frmBoringTestAnyPicInfo::SaveContents() {
    m_contents = txtContents->text();
    m_edit = true;
}

void frmBoringTestAnyPicInfo::RunTool(const QString& id) {
    if (id == QLatin1String("CLOSE")) {
        if (Tool(QStringLiteral("SAVE"))->isEnabled()) {
            const int answer = MsgBox::Show(QStringLiteral("写真内容が変更されています。保存しますか?"),
                                            MsgBox::vbQuestion | MsgBox::vbYesNoCancel, kTitle, this);
            if (answer == MsgBox::vbCancel)
                return;
            if (answer == MsgBox::vbYes)
                SaveContents();
        }
        SavePlacement();
        hide();
    } else if (id == QLatin1String("SAVE")) {
        if (!Tool(QStringLiteral("SAVE"))->isEnabled())
            return;  // nothing changed: a disabled tool cannot be pressed
        SaveContents();
        Tool(QStringLiteral("SAVE"))->setEnabled(false);
        if (isVisible())
            ikMainDisp->setFocus();
    } else if (id == QLatin1String("WHOLEVIEW")) {
        DisplayImage();
    } else if (id == QLatin1String("ZOOMUP") || id == QLatin1String("ZOOMDOWN")) {
        Tool(QStringLiteral("WHOLEVIEW"))->setChecked(false);
        m_ratio = std::clamp(m_ratio * (id == QLatin1String("ZOOMUP") ? 1.25 : 0.8), 0.01, 100.0);
        if (m_image.isNull())
            return;
        DisplayImage();
    }
    // DRAGSCROLL: the tool's state is read when the picture is dragged.
}

bool frmBoringTestAnyPicInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture && Tool(QStringLiteral("DRAGSCROLL"))->isChecked()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_dragFrom = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            m_picture->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        if (event->type() == QEvent::MouseMove && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) {
            const QPoint now = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            const QPoint delta = now - m_dragFrom;
            m_dragFrom = now;
            ikMainDisp->horizontalScrollBar()->setValue(ikMainDisp->horizontalScrollBar()->value() - delta.x());
            ikMainDisp->verticalScrollBar()->setValue(ikMainDisp->verticalScrollBar()->value() - delta.y());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            m_picture->unsetCursor();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmBoringTestAnyPicInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_mode == 1)
        DisplayImage();
    ikMainDisp->setFocus();
}

void frmBoringTestAnyPicInfo::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_mode == 1)
        DisplayImage();
    else
        UpdateZoomText();
}

void frmBoringTestAnyPicInfo::SavePlacement() {
    if (m_placementSaved)
        return;
    m_placementSaved = true;
    const float tx = basScreen::TwipsPerPixelX(), ty = basScreen::TwipsPerPixelY();
    const bool maximized = isMaximized();
    const QRect normal = maximized ? normalGeometry() : geometry();
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kSection, QStringLiteral("State"),
                                QString::number(maximized ? 2 : 0));
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kSection, QStringLiteral("Left"),
                                QString::number(std::lround(normal.x() * tx)));
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kSection, QStringLiteral("Top"),
                                QString::number(std::lround(normal.y() * ty)));
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kSection, QStringLiteral("Width"),
                                QString::number(std::lround(normal.width() * tx)));
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kSection, QStringLiteral("Height"),
                                QString::number(std::lround(normal.height() * ty)));
}

void frmBoringTestAnyPicInfo::closeEvent(QCloseEvent* event) {
    // The title bar's close drops unsaved text.
    SavePlacement();
    QDialog::closeEvent(event);
}

}  // namespace DvD20
