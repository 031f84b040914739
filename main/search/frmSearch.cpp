#include "main/search/frmSearch.h"

#include "common/basMoveForm.h"
#include "main/services/TwipsUnits.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTabBar>
#include <QStyle>
#include <QTimer>

namespace DvD20 {

namespace {
void Place(QWidget* w, double left, double top, double width, double height) {
    w->setGeometry(TwipsUnits::ToPixelsX(left), TwipsUnits::ToPixelsY(top), TwipsUnits::ToPixelsX(width),
                   TwipsUnits::ToPixelsY(height));
}
}  // namespace

frmSearch::frmSearch(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("検索"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setFixedSize(TwipsUnits::ToPixelsX(7305 - 120), TwipsUnits::ToPixelsY(2685 - 400));

    tabSearch = new QTabWidget(this);
    Place(tabSearch, 75, 90, 7155 - 120, 2055 - 120);
    auto* page = new QWidget;
    tabSearch->addTab(page, QStringLiteral("検索(&D)"));
    tabSearch->addTab(new QWidget, QStringLiteral("置換(&P)"));

    lblSearchText = new QLabel(QStringLiteral("検索する文字列(&N):"), page);
    Place(lblSearchText, 165, 240, 1700, 255);
    cboSearchText = new QComboBox(page);
    cboSearchText->setEditable(true);
    cboSearchText->setInsertPolicy(QComboBox::NoInsert);
    Place(cboSearchText, 1875, 180, 4755, 330);
    lblSearchText->setBuddy(cboSearchText);
    fraSearchTarget = new QGroupBox(QStringLiteral("対象"), page);
    Place(fraSearchTarget, 165, 615, 2625, 945);
    optSearchTarget[0] = new QRadioButton(QStringLiteral("すべてのフォルダ(&A)"), fraSearchTarget);
    Place(optSearchTarget[0], 150, 270, 2400, 270);
    optSearchTarget[1] = new QRadioButton(QStringLiteral("現在のフォルダのみ(&C)"), fraSearchTarget);
    Place(optSearchTarget[1], 150, 570, 2400, 270);
    chkCaseType = new QCheckBox(QStringLiteral("大文字と小文字を区別する(&W)"), page);
    chkIdentical = new QCheckBox(QStringLiteral("完全に一致する内容のみ検索する(&O)"), page);
    chkDoubleByte = new QCheckBox(QStringLiteral("半角と全角を区別する(&B)"), page);
    for (QCheckBox* box : {chkCaseType, chkIdentical, chkDoubleByte})
        box->hide();

    cmdSearchNext = new QPushButton(QStringLiteral("次を検索(&F)"), this);
    Place(cmdSearchNext, 4470 - 60, 2235 - 400, 1275, 345);
    cmdSearchNext->setDefault(true);
    cmdSearchNext->setAutoDefault(true);
    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    Place(cmdClose, 5850 - 60, 2235 - 400, 1275, 345);
    cmdClose->setAutoDefault(false);
    // The buttons sit on the page area of the first tab, as the dialog was laid out.
    cmdSearchNext->raise();
    cmdClose->raise();
    // The page under the taller tabs of the font on screen is lower than designed: the dialog grows
    // until the target frame shows whole.
    const int pageHeight = tabSearch->height() - tabSearch->tabBar()->sizeHint().height() -
                           2 * tabSearch->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int growth = fraSearchTarget->geometry().bottom() + 4 - pageHeight;
    if (growth > 0) {
        tabSearch->resize(tabSearch->width(), tabSearch->height() + growth);
        for (QPushButton* button : {cmdSearchNext, cmdClose})
            button->move(button->x(), button->y() + growth);
        setFixedSize(width(), height() + growth);
    }

    connect(cboSearchText, &QComboBox::editTextChanged, this, [this] { TextChanged(); });
    for (QRadioButton* option : optSearchTarget)
        connect(option, &QRadioButton::clicked, this, [this] { flagUpdate_ = true; });
    connect(cmdSearchNext, &QPushButton::clicked, this, &frmSearch::cmdSearchNext_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSearch::cmdClose_Click);
    cboSearchText->lineEdit()->installEventFilter(this);

    // A new dialog: empty text, button off, the current folder only.
    TextChanged();
    optSearchTarget[1]->setChecked(true);
    basMoveForm::CenterForm(this, 2, 4);
}

QString frmSearch::SearchText() const { return cboSearchText->currentText(); }
void frmSearch::SetSearchText(const QString& text) { cboSearchText->setEditText(text); }

qint32 frmSearch::SearchTarget() const {
    for (int i = 0; i < 2; ++i)
        if (optSearchTarget[i]->isChecked())
            return i;
    return 0;
}

void frmSearch::SetSearchTarget(qint32 target) { optSearchTarget[std::clamp(target, 0, 1)]->setChecked(true); }

qint32 frmSearch::CaseType() const { return chkCaseType->isChecked() ? 1 : 0; }
void frmSearch::SetCaseType(qint32 value) { chkCaseType->setChecked(value != 0); }
qint32 frmSearch::Identical() const { return chkIdentical->isChecked() ? 1 : 0; }
void frmSearch::SetIdentical(qint32 value) { chkIdentical->setChecked(value != 0); }
qint32 frmSearch::DoubleByte() const { return chkDoubleByte->isChecked() ? 1 : 0; }
void frmSearch::SetDoubleByte(qint32 value) { chkDoubleByte->setChecked(value != 0); }

QStringList frmSearch::History() const {
    QStringList items;
    for (int i = 0; i < cboSearchText->count(); ++i)
        items << cboSearchText->itemText(i);
    return items;
}

void frmSearch::TextChanged() {
    cmdSearchNext->setEnabled(!cboSearchText->currentText().isEmpty());
    flagUpdate_ = true;
}

void frmSearch::cmdSearchNext_Click() {
    if (!cmdSearchNext->isEnabled())
        return;
    const QString text = cboSearchText->currentText();
    int found = -1;
    for (int i = 0; i < cboSearchText->count(); ++i)
        if (cboSearchText->itemText(i) == text) {
            found = i;
            break;
        }
    if (found != 0) {
        const bool flag = flagUpdate_;
        if (found > 0)
            cboSearchText->removeItem(found);
        cboSearchText->insertItem(0, text);
        cboSearchText->setCurrentIndex(-1);
        cboSearchText->setEditText(text);
        flagUpdate_ = flag;  // putting the text back is no change of the request
    }
    cboSearchText->lineEdit()->selectAll();
    if (flagUpdate_) {
        flagUpdate_ = false;
        emit SearchNext(1);
    } else {
        emit SearchNext(0);
    }
}

void frmSearch::cmdClose_Click() {
    hide();
    flagUpdate_ = true;
    mFocusSet = false;
    emit HideForm();
}

void frmSearch::reject() { cmdClose_Click(); }

void frmSearch::closeEvent(QCloseEvent* event) {
    // The close box only hides: text, history and target survive.
    event->ignore();
    cmdClose_Click();
}

void frmSearch::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!mFocusSet) {
        mFocusSet = true;
        cboSearchText->setFocus();
    }
}

bool frmSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboSearchText->lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            cboSearchText->lineEdit()->selectAll();
            cmdSearchNext_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace DvD20
