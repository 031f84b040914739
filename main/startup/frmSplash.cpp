/*
 * Builds a frameless window that serves as the start-up splash and, after a mode switch, as a
 * modal version box with buttons and live links. The constructor lays out the labels in twips
 * converted to pixels, widens lines to fit their text and ends in splash mode. The first window
 * event in that mode queues a one-time show that raises and paints the splash. Mouse presses reach
 * the code either through the event filter on the labels or through the form itself, and both
 * paths hide the window only in splash mode. The mode flag also decides whether the links react.
 */
#include "main/startup/frmSplash.h"

#include "main/services/TwipsUnits.h"
#include "common/basMSSysInfo.h"
#include "common/basMoveForm.h"
#include "common/basOptimizeForm.h"
#include "common/basShell.h"
#include "main/startup/mdlMain.h"

#include <algorithm>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace DvD20 {

namespace {
// Form size in twips, 1440 to the inch. At 15 twips per pixel this is 487 by 314 pixels.
constexpr double kFormWidth = 7305;
constexpr double kFormHeight = 4710;

// The stored values hold blue in the high byte and red in the low one, so 444433 reads as red 33,
// green 44, blue 44.
const QColor kTextColor(0x33, 0x44, 0x44);     // stored value &H00444433&
const QColor kVersionColor(0x22, 0x33, 0x33);  // stored value &H00333322&

// Left and width use the horizontal scale, top and height the vertical one. At 15 twips per pixel
// a left of 4095 and a width of 3060 become 273 and 204.
QRect TwRect(double left, double top, double width, double height) {
    return QRect(TwipsUnits::ToPixelsX(left), TwipsUnits::ToPixelsY(top), TwipsUnits::ToPixelsX(width),
                 TwipsUnits::ToPixelsY(height));
}

// The parent owns the label, so the pointers kept in the fields must not be deleted separately.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& rect, const QColor& color) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

QFont JpFont(int points, bool bold, bool underline = false) {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSize(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QPixmap BackgroundPicture(const QSize& size) {
    // QPainter cannot paint on a null pixmap, so an empty size is replaced by one pixel.
    QPixmap pixmap(size.isEmpty() ? QSize(1, 1) : size);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, pixmap.height());
    gradient.setColorAt(0, QColor(236, 240, 246));
    gradient.setColorAt(1, QColor(206, 218, 232));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(QColor(51, 68, 102));
    QFont font(QStringLiteral("Sans"), 26, QFont::Bold);
    painter.setFont(font);
    // The title sits in a band from one eighth of the height down, a quarter high, with a
    // twentieth of the width free on the right. For 487 by 314 the band starts at 39, is 78 high
    // and ends at 463.
    painter.drawText(QRect(0, pixmap.height() / 8, pixmap.width() - pixmap.width() / 20, pixmap.height() / 4),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Tallora Delvane"));
    return pixmap;
}
}  // namespace

QColor frmSplash::LinkColor() { return QColor(51, 51, 204); }
QColor frmSplash::LinkHoverColor() { return QColor(204, 51, 51); }

frmSplash::frmSplash(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Tallora Delvane"));

    // Must be created before the other labels: later siblings stack above earlier ones, and this
    // one fills the form.
    imgBackground = new QLabel(this);
    imgBackground->setGeometry(TwRect(0, 0, kFormWidth, kFormHeight));
    imgBackground->setScaledContents(true);
    // The picture is drawn at the label's own size, so the geometry has to be set first.
    imgBackground->setPixmap(BackgroundPicture(imgBackground->size()));

    lblVersion = MakeLabel(this, QStringLiteral("Version 2.0.100 Included Service Pack 0"),
                           TwRect(4095, 1935, 3060, 180), kVersionColor);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSystemType = MakeLabel(this, QString(), TwRect(5010, 2175, 2145, 240), kTextColor);
    lblSystemType->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSystemType->setFont(JpFont(12, true));
    lblCorporation =
        MakeLabel(this, QStringLiteral("Tallora Delvane 開発チーム"), TwRect(4515, 2850, 1545, 180), kTextColor);
    lblCorporation->setFont(JpFont(9, true));
    lblCorporation->adjustSize();
    lblURL = MakeLabel(this, QStringLiteral("URL:"), TwRect(4515, 3090, 700, 180), kTextColor);
    const QString url = QStringLiteral("https://tallora.example.org/");
    const QString mail = QStringLiteral("support@tallora.example.org");
    // Each link exists twice at the same spot: a plain copy for the splash and a clickable panel
    // for the version box. SetVersionInfoMode shows one and hides the other, so both need the same
    // text, font and position.
    lblURLDammy = MakeLabel(this, url, TwRect(5235, 3090, 1710, 180), LinkColor());
    lblURLDammy->setFont(JpFont(9, false, true));
    pnlURL = MakeLabel(this, url, TwRect(5235, 3090, 1710, 180), LinkColor());
    pnlURL->setFont(JpFont(9, false, true));
    pnlURL->setCursor(Qt::PointingHandCursor);
    lblEMail = MakeLabel(this, QStringLiteral("E-Mail:"), TwRect(4515, 3315, 700, 180), kTextColor);
    lblEMailDammy = MakeLabel(this, mail, TwRect(5235, 3315, 1125, 180), LinkColor());
    lblEMailDammy->setFont(JpFont(9, false, true));
    pnlEMail = MakeLabel(this, mail, TwRect(5235, 3315, 1125, 180), LinkColor());
    pnlEMail->setFont(JpFont(9, false, true));
    pnlEMail->setCursor(Qt::PointingHandCursor);
    for (QLabel* link : {lblURLDammy, pnlURL, lblEMailDammy, pnlEMail})
        link->adjustSize();
    // The designed lines are lower (and the version line narrower) than the text in the font on
    // screen: each grows to its text, a right-aligned one to the left.
    for (QLabel* line : {lblVersion, lblSystemType, lblURL, lblEMail}) {
        const QSize need = line->sizeHint();
        QRect g = line->geometry();
        if (need.width() > g.width()) {
            // right() is the last pixel inside the rectangle, hence the +1. A line at 273 with
            // width 204 has right() 476; if it needs 230, its left becomes 247 and the right edge
            // stays put.
            if (line->alignment() & Qt::AlignRight)
                g.setLeft(g.right() - need.width() + 1);
            else
                g.setWidth(need.width());
        }
        g.setHeight(std::max(g.height(), need.height()));
        line->setGeometry(g);
    }
    lblCopyright = MakeLabel(this, QStringLiteral("Copyright (C) Tallora Delvane 開発チーム"),
                             TwRect(150, 3810, 5325, 180), kTextColor);
    lblDisclaimer =
        MakeLabel(this,
                  QStringLiteral("本ソフトウェアは利用許諾契約の条件のもとで提供されています。"
                                 "許諾を得ずに本ソフトウェアの全部または一部を複製・配布することを禁じます。"),
                  TwRect(150, 4050, 5325, 555), kTextColor);
    // The address block keeps inside the window: it moves left as far as its widest line needs.
    {
        // Both copies of each link are in the block, so they still coincide after the move.
        const QList<QLabel*> block{lblCorporation, lblURL, lblURLDammy, pnlURL, lblEMail, lblEMailDammy, pnlEMail};
        int right = 0;
        for (QLabel* line : block)
            right = std::max(right, line->geometry().right() + 1);
        // Pixels by which the block passes a right margin of 150 twips. With a 487 pixel form and
        // a 10 pixel margin the limit is 477, so a line ending at 500 moves the whole block left
        // by 23.
        const int overflow = right - (TwipsUnits::ToPixelsX(kFormWidth) - TwipsUnits::ToPixelsX(150));
        if (overflow > 0)
            for (QLabel* line : block)
                line->move(line->x() - overflow, line->y());
    }
    lblCopyright->resize(lblCopyright->width(), std::max(lblCopyright->height(), lblCopyright->sizeHint().height()));
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    scmdOK = new QPushButton(QStringLiteral("OK"), this);
    scmdOK->setGeometry(TwRect(5520, 3885, 1680, 345));
    scmdSysInfo = new QPushButton(QStringLiteral("システム情報(&S)..."), this);
    scmdSysInfo->setGeometry(TwRect(5520, 4275, 1680, 345));
    scmdOK->hide();
    scmdSysInfo->hide();
    // The Accepted result is what a caller running the dialog with exec() gets back.
    connect(scmdOK, &QPushButton::clicked, this, [this] {
        hide();
        done(QDialog::Accepted);
    });
    connect(scmdSysInfo, &QPushButton::clicked, this, [] { basMSSysInfo::StartSysInfo(); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { RepaintControls(); });

    for (QWidget* w : std::initializer_list<QWidget*>{imgBackground, lblVersion, lblDisclaimer, lblURL, lblEMail,
                                                      lblCorporation, lblCopyright, pnlURL, pnlEMail})
        w->installEventFilter(this);
    // These labels take no clicks: without a filter a press would reach the form and hide it.
    for (QWidget* w : std::initializer_list<QWidget*>{lblSystemType, lblURLDammy, lblEMailDammy})
        w->installEventFilter(this);
    // Hover events arrive in addition to Enter and Leave. The filter treats both kinds alike, and
    // setting the same colour twice does no harm.
    pnlURL->setAttribute(Qt::WA_Hover);
    pnlEMail->setAttribute(Qt::WA_Hover);

    // Loading.
    setWindowState(Qt::WindowNoState);
    // The size has to be fixed before SetVersionInfoMode below, which derives the disclaimer's
    // width from width().
    setFixedSize(TwipsUnits::ToPixelsX(kFormWidth), TwipsUnits::ToPixelsY(kFormHeight));
    basOptimizeForm::FitClientSize(this, kFormWidth, kFormHeight);
    basMoveForm::CenterForm(this, 2, 3);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Timer1->stop();
    SetVersionInfoMode(false);
    lblVersion->setText(
        mdlMain::VersionText(mdlMain::kVersionMajor, mdlMain::kVersionMinor, mdlMain::kVersionRevision));
    lblSystemType->setText(QStringLiteral("[ ヨルム編 ]"));
}

// Swaps the plain link copies for the clickable panels and shows or hides the buttons. Switching
// on can hide a window that is already visible, because Qt hides a window when its flags change,
// so show it afterwards.
void frmSplash::SetVersionInfoMode(bool on) {
    versionInfoMode_ = on;
    scmdOK->setVisible(on);
    scmdSysInfo->setVisible(on);
    pnlURL->setVisible(on);
    pnlEMail->setVisible(on);
    lblURLDammy->setVisible(!on);
    lblEMailDammy->setVisible(!on);
    const double inner = width();
    // In version mode the disclaimer has to stop short of the buttons. With a 487 pixel form it
    // gets 355 pixels, ending at 365 while the buttons start at 368; as a splash it gets 467.
    lblDisclaimer->resize(static_cast<int>(inner * (on ? 0.73 : 0.96)), lblDisclaimer->height());
    if (on) {
        // The version box is an ordinary modal dialog over the main window.
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        scmdOK->setDefault(true);
    }
}

// Runs from the queued calls made in event(). Several may be waiting by then, so the flags are
// tested again and only the first call has an effect.
void frmSplash::ApplyFirstShow() {
    if (versionInfoMode_ || shownOnce_)
        return;
    SetVersionInfoMode(false);
    // Set before showing and painting, since the events these raise pass through event() and would
    // queue further calls.
    shownOnce_ = true;
    setVisible(true);
    raise();
    RepaintControls();
}

// repaint() draws at once instead of waiting for the event loop, so the window's content is on
// screen when this returns.
void frmSplash::RepaintControls() {
    repaint();
    scmdOK->repaint();
    scmdSysInfo->repaint();
    pnlURL->repaint();
    pnlEMail->repaint();
}

void frmSplash::HideOnClick() {
    if (!versionInfoMode_)
        hide();
}

// The link panels are hidden in splash mode, so their colour changes only in the version box.
void frmSplash::SetLinkHover(QLabel* panel, bool hover) {
    if (!versionInfoMode_)
        return;
    QPalette pal = panel->palette();
    pal.setColor(QPalette::WindowText, hover ? LinkHoverColor() : LinkColor());
    panel->setPalette(pal);
}

bool frmSplash::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::Paint:
    case QEvent::FocusIn:
    case QEvent::Show:
        // Deferred with a zero timer so that the current event finishes first; showing and
        // repainting from inside a paint event would recurse.
        if (!versionInfoMode_ && !shownOnce_)
            QTimer::singleShot(0, this, [this] { ApplyFirstShow(); });
        break;
    default: break;
    }
    return QDialog::event(event);
}

// Gets presses on the bare form and those the link panels let through. In the version box
// HideOnClick does nothing, so pressing a link does not close it.
void frmSplash::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        HideOnClick();
    QDialog::mousePressEvent(event);
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pnlURL || watched == pnlEMail) {
        auto* panel = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter)
            SetLinkHover(panel, true);
        if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave)
            SetLinkHover(panel, false);
        // The link opens on release, using the panel's text as the address, so changing that text
        // also changes the target.
        if (event->type() == QEvent::MouseButtonRelease && versionInfoMode_) {
            if (panel == pnlURL)
                basShell::OpenUrl(pnlURL->text(), this, true);
            else
                basShell::SendMail(pnlEMail->text(), this, true);
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched != lblSystemType && watched != lblURLDammy && watched != lblEMailDammy)
            HideOnClick();
        // Consuming the press keeps it from travelling on to mousePressEvent, which would hide the
        // splash even for the three labels exempted above.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace DvD20
