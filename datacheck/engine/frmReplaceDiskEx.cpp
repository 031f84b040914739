/*
 * Builds the disc-replacement prompt at fixed positions and turns each way of leaving it into
 * flags and a dialog result. The caller sets path and message, shows the form, then reads the
 * flags and Path(). The button slots hide the form instead of destroying it, so those values stay
 * readable. Escape and the window system's close request are led into the cancel slot, so they
 * leave the same state as the cancel button.
 */
#include "datacheck/engine/frmReplaceDiskEx.h"

#include "common/CSHBF.h"
#include "common/ComponentFactory.h"
#include "platform/base/ErrObject.h"
#include "common/basDeviceBits.h"
#include "common/basMoveForm.h"
#include "platform/base/basScreen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <memory>

namespace DvDCD2 {

namespace {

// Positions are given in twips and converted with the screen's own ratio, cut to whole pixels. At
// 15 twips per pixel the form width 8910 becomes 594. When the screen reports no usable ratio, the
// same 15 is assumed, which also avoids a division by zero.
int ToPixels(int twips, bool horizontal) {
    const float perPixel = horizontal ? basScreen::TwipsPerPixelX() : basScreen::TwipsPerPixelY();
    return perPixel > 0 ? static_cast<int>(twips / perPixel) : twips / 15;
}

}  // namespace

frmReplaceDiskEx::frmReplaceDiskEx(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmReplaceDiskEx"));
    setWindowTitle(QStringLiteral("ディスクの交換"));
    setModal(true);
    setFixedSize(ToPixels(8910, true), ToPixels(2445, false));

    // Displays with fewer than 9 bits of colour get the 16-pixel icon, others the 32-pixel one.
    const bool lowColour = basDeviceBits::GetColorDepth() < 9;
    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    const int iconSize = lowColour ? 16 : 32;
    imgIcon->setPixmap(style()->standardIcon(QStyle::SP_DriveCDIcon).pixmap(iconSize, iconSize));
    PlaceAt(imgIcon, 120, 120, 600, 600);

    lblFileName = new QLabel(QStringLiteral("ファイル名"), this);
    PlaceAt(lblFileName, 840, 120, 1000, 255);
    txtFileMsg = new QLineEdit(this);
    txtFileMsg->setObjectName(QStringLiteral("txtFileMsg"));
    txtFileMsg->setReadOnly(true);
    txtFileMsg->setFrame(false);
    QFont underlined = txtFileMsg->font();
    underlined.setUnderline(true);
    txtFileMsg->setFont(underlined);
    txtFileMsg->setStyleSheet(QStringLiteral("background: transparent;"));
    PlaceAt(txtFileMsg, 1920, 120, 6870, 255);

    lblMessage = new QLabel(QStringLiteral("メディアを交換してください。"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceAt(lblMessage, 840, 420, 7950, 1020);

    // Part of the design, never shown.
    auto* lblHint = new QLabel(QStringLiteral("読み込み元が異なる場合は場所を指定してください。"), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->hide();

    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    // Lets eventFilter see the field gain focus without a subclass of QLineEdit.
    txtPath->installEventFilter(this);
    PlaceAt(txtPath, 840, 1500, 7470, 300);

    cmdFolder = new QPushButton(this);
    cmdFolder->setObjectName(QStringLiteral("cmdFolder"));
    cmdFolder->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    PlaceAt(cmdFolder, 8370, 1500, 420, 300);

    cmdResume = new QPushButton(QStringLiteral("続行(&C)"), this);
    cmdResume->setObjectName(QStringLiteral("cmdResume"));
    cmdResume->setDefault(true);
    cmdIgnore = new QPushButton(QStringLiteral("無視(&I)"), this);
    cmdIgnore->setObjectName(QStringLiteral("cmdIgnore"));
    cmdIgnoreAll = new QPushButton(QStringLiteral("全て無視(&A)"), this);
    cmdIgnoreAll->setObjectName(QStringLiteral("cmdIgnoreAll"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    PlaceAt(cmdIgnoreAll, 6210, 1950, 1200, 375);
    PlaceAt(cmdCancel, 7500, 1950, 1200, 375);
    // Also gives cmdResume and cmdIgnore their first position, so it must come after all the
    // buttons exist.
    SetUseIgnoreAll(false);

    connect(cmdFolder, &QPushButton::clicked, this, &frmReplaceDiskEx::cmdFolder_Click);
    connect(cmdResume, &QPushButton::clicked, this, &frmReplaceDiskEx::cmdResume_Click);
    connect(cmdIgnore, &QPushButton::clicked, this, &frmReplaceDiskEx::cmdIgnore_Click);
    connect(cmdIgnoreAll, &QPushButton::clicked, this, &frmReplaceDiskEx::cmdIgnoreAll_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmReplaceDiskEx::cmdCancel_Click);

    // Load: the result flags start clear (IgnoreAll keeps its value), the pointer is the default.
    m_cancel = false;
    m_ignore = false;
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    basMoveForm::CenterForm(this, 2, 3);
}

void frmReplaceDiskEx::PlaceAt(QWidget* widget, int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    widget->setGeometry(ToPixels(leftTwips, true), ToPixels(topTwips, false), ToPixels(widthTwips, true),
                        ToPixels(heightTwips, false));
}

QString frmReplaceDiskEx::Path() const { return txtPath->text(); }

// Fills both fields, but only txtPath can be edited: txtFileMsg goes on showing the file asked for
// while the user types or browses for another place.
void frmReplaceDiskEx::SetPath(const QString& path) {
    txtPath->setText(path);
    txtFileMsg->setText(path);
}

QString frmReplaceDiskEx::Message() const { return lblMessage->text(); }

void frmReplaceDiskEx::SetMessage(const QString& message) { lblMessage->setText(message); }

// Keeps the button row closed up. With ignore-all shown, the lefts run 3630, 4920, 6210, 7500, a
// step of 1290; without it, resume and ignore each move one step right and ignore takes the free
// place at 6210.
void frmReplaceDiskEx::SetUseIgnoreAll(bool use) {
    cmdIgnoreAll->setVisible(use);
    cmdIgnoreAll->setEnabled(use);
    PlaceAt(cmdResume, use ? 3630 : 4920, 1950, 1200, 375);
    PlaceAt(cmdIgnore, use ? 4920 : 6210, 1950, 1200, 375);
}

void frmReplaceDiskEx::cmdFolder_Click() {
    // The folder-browse component; when it cannot be made, the path stays as it is.
    CSHBF::RegisterClass();
    // The unique_ptr owns the component, so it is released on each way out of the slot.
    std::unique_ptr<CSHBF> browse(ComponentFactory::CreateAs<CSHBF>(QString::fromLatin1(CSHBF::kClassId)));
    if (!browse) {
        Err::Clear();
        return;
    }
    browse->SetFlags(65);
    browse->SetNewFolderButton(true);
    browse->SetPath(txtPath->text());
    const QString chosen = browse->Show(this);
    // An empty result means no folder was chosen, and the path already typed must survive that.
    if (!chosen.isEmpty())
        txtPath->setText(chosen);
}

// Resume and both ignore slots give Accepted, so only the flags tell them apart. Setting the
// result after hide() still works under exec(), which reads it once its event loop has returned.
void frmReplaceDiskEx::cmdResume_Click() {
    m_ignore = false;
    m_ignoreAll = false;
    m_cancel = false;
    hide();
    setResult(QDialog::Accepted);
}

void frmReplaceDiskEx::cmdIgnore_Click() {
    m_ignore = true;
    m_ignoreAll = false;
    m_cancel = false;
    hide();
    setResult(QDialog::Accepted);
}

void frmReplaceDiskEx::cmdIgnoreAll_Click() {
    m_ignore = false;
    m_ignoreAll = true;
    m_cancel = false;
    hide();
    setResult(QDialog::Accepted);
}

// Leaves the two ignore flags as they were, so Cancel() has to be tested before them.
void frmReplaceDiskEx::cmdCancel_Click() {
    m_cancel = true;
    hide();
    setResult(QDialog::Rejected);
}

// Escape arrives here. The base method would hide the form without setting m_cancel.
void frmReplaceDiskEx::reject() { cmdCancel_Click(); }

// A spontaneous event comes from the window system and is handled as a cancel; the event itself is
// ignored because the slot already hides the form. A close() from program code is accepted and
// leaves the flags alone.
void frmReplaceDiskEx::closeEvent(QCloseEvent* event) {
    if (event->spontaneous()) {
        event->ignore();
        cmdCancel_Click();
        return;
    }
    event->accept();
}

bool frmReplaceDiskEx::eventFilter(QObject* watched, QEvent* event) {
    // The selection waits for the next turn of the event loop, because the mouse press that brings
    // focus would otherwise place the caret afterwards and clear it. The event is still passed on,
    // so the field takes focus as usual.
    if (watched == txtPath && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtPath, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

}  // namespace DvDCD2
