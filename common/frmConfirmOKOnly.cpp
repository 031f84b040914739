#include "common/frmConfirmOKOnly.h"

#include "platform/ui/ImageList.h"
#include "common/basMoveForm.h"
#include "platform/base/basScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

const char* const kIconKeys[] = {"Critical", "Question", "Exclamation", "Information"};

// Design positions are in twips; a screen that cannot say counts 15 twips to the pixel.
int Px(int twips) {
    const float perPixel = basScreen::TwipsPerPixelX();
    return qRound(twips / (perPixel > 0 ? perPixel : 15.0f));
}

QRect TwipsRect(int left, int top, int width, int height) { return QRect(Px(left), Px(top), Px(width), Px(height)); }

}  // namespace

frmConfirmOKOnly::frmConfirmOKOnly(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("メッセージ"));
    setFixedSize(Px(6675), Px(1740) - Px(405));  // designed outer height less a title bar

    ilstIcons = new ImageList(this);
    QStyle* style = QApplication::style();
    ilstIcons->Add(QString::fromLatin1(kIconKeys[0]), style->standardIcon(QStyle::SP_MessageBoxCritical));
    ilstIcons->Add(QString::fromLatin1(kIconKeys[1]), style->standardIcon(QStyle::SP_MessageBoxQuestion));
    ilstIcons->Add(QString::fromLatin1(kIconKeys[2]), style->standardIcon(QStyle::SP_MessageBoxWarning));
    ilstIcons->Add(QString::fromLatin1(kIconKeys[3]), style->standardIcon(QStyle::SP_MessageBoxInformation));

    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setGeometry(TwipsRect(225, 195, 480, 480));

    lblTitle = new QLabel(QStringLiteral("メッセージタイトル"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(TwipsRect(915, 165, 5565, 735));
    lblTitle->setWordWrap(true);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    chkNeverVisibleFlag = new QCheckBox(QStringLiteral("今後このダイアログを表示しない(&P)"), this);
    chkNeverVisibleFlag->setObjectName(QStringLiteral("chkNeverVisibleFlag"));
    chkNeverVisibleFlag->move(Px(915), Px(915));
    chkNeverVisibleFlag->adjustSize();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(TwipsRect(5265, 855, 1215, 375));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    SetMessageIcon(3);
    SetNeverVisibleFlag(0);
    basMoveForm::CenterForm(this, 2, 3);
}

QString frmConfirmOKOnly::MessageTitle() const { return lblTitle->text(); }
void frmConfirmOKOnly::SetMessageTitle(const QString& text) {
    lblTitle->setText(text);
    // A message longer than the designed lines grows the window, so that it is read whole.
    const int needed = lblTitle->heightForWidth(lblTitle->width());
    const int more = needed - lblTitle->height();
    if (more <= 0)
        return;
    lblTitle->resize(lblTitle->width(), needed);
    for (QWidget* below : {static_cast<QWidget*>(chkNeverVisibleFlag), static_cast<QWidget*>(cmdOK)})
        below->move(below->x(), below->y() + more);
    setFixedSize(width(), height() + more);
    basMoveForm::CenterForm(this, 2, 3);
}

QString frmConfirmOKOnly::MessageCaption() const { return windowTitle(); }
void frmConfirmOKOnly::SetMessageCaption(const QString& text) { setWindowTitle(text); }

void frmConfirmOKOnly::SetMessageIcon(qint32 icon) {
    messageIcon_ = (icon >= 0 && icon <= 2) ? icon : 3;
    const QIcon picture = ilstIcons->Icon(QString::fromLatin1(kIconKeys[messageIcon_]));
    imgIcon->setPixmap(picture.pixmap(imgIcon->size()));
}

qint16 frmConfirmOKOnly::NeverVisibleFlag() const { return chkNeverVisibleFlag->isChecked() ? 1 : 0; }
void frmConfirmOKOnly::SetNeverVisibleFlag(qint16 state) { chkNeverVisibleFlag->setChecked(state != 0); }

void frmConfirmOKOnly::reject() { done(QDialog::Accepted); }
