#include "label/print/frmPageSet.h"

#include "common/PointerHourglass.h"
#include "common/basMoveForm.h"
#include "label/gdi/PrintDlg.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/TabPages.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace DvLBL2 {

namespace {

const QString kMarginDefault = QStringLiteral("12.7");
constexpr double kMarginMax = 100;

}  // namespace

// The sample page of the margin tab: a red line for the margin whose box has the focus.
class MarginSample : public QWidget {
public:
    explicit MarginSample(QWidget* parent) : QWidget(parent) { setFixedSize(110, 140); }
    // 0 none, else 1 top, 2 left, 3 right, 4 bottom.
    void SetLine(int line) {
        line_ = line;
        update();
    }
    int Line() const { return line_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect page = rect().adjusted(10, 5, -10, -5);
        p.fillRect(page, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(page.adjusted(0, 0, -1, -1));
        p.setPen(QPen(Qt::red, 1));
        const QRect in = page.adjusted(10, 12, -10, -12);
        switch (line_) {
        case 1: p.drawLine(page.left(), in.top(), page.right(), in.top()); break;
        case 2: p.drawLine(in.left(), page.top(), in.left(), page.bottom()); break;
        case 3: p.drawLine(in.right(), page.top(), in.right(), page.bottom()); break;
        case 4: p.drawLine(page.left(), in.bottom(), page.right(), in.bottom()); break;
        default: break;
        }
    }

private:
    int line_ = 0;
};

frmPageSet::frmPageSet(QWidget* parent) : QDialog(parent) {
    PointerHourglass hourglass;
    setWindowTitle(QStringLiteral("ページ設定"));
    setFont(QFont(QStringLiteral("MS UI Gothic"), 9));
    atbMain = new TabPages(this);

    auto* pageTab = new QWidget;
    cboPapar = new QComboBox(pageTab);
    cboBin = new QComboBox(pageTab);
    auto* paperBox = new QGroupBox(QStringLiteral("用紙 "), pageTab);
    auto* paperForm = new QFormLayout(paperBox);
    paperForm->addRow(QStringLiteral("サイズ(&Z):"), cboPapar);
    paperForm->addRow(QStringLiteral("給紙方法(&S):"), cboBin);
    auto* orientationBox = new QGroupBox(QStringLiteral("用紙の向き "), pageTab);
    auto* orientationLayout = new QHBoxLayout(orientationBox);
    optOrientation[0] = new QRadioButton(QStringLiteral("縦(&O)"), orientationBox);
    optOrientation[1] = new QRadioButton(QStringLiteral("横(&A)"), orientationBox);
    for (QRadioButton* b : optOrientation)
        orientationLayout->addWidget(b);
    auto* pageLayout = new QVBoxLayout(pageTab);
    pageLayout->addWidget(paperBox);
    pageLayout->addWidget(orientationBox);
    atbMain->AddPage(pageTab, QStringLiteral("ページ"));

    auto* marginTab = new QWidget;
    auto box = [marginTab](const char* name) {
        auto* b = new QLineEdit(marginTab);
        b->setObjectName(QString::fromLatin1(name));
        b->setMaxLength(5);
        return b;
    };
    txtMarginT = box("txtMarginT");
    txtMarginL = box("txtMarginL");
    txtMarginR = box("txtMarginR");
    txtMarginB = box("txtMarginB");
    sample_ = new MarginSample(marginTab);
    cmdMarginReset = new QPushButton(QStringLiteral("リセット(&E)..."), marginTab);
    auto* marginBox = new QGroupBox(QStringLiteral("余白 (mm) "), marginTab);
    auto* grid = new QGridLayout(marginBox);
    // Each caption is its box's buddy: its mnemonic is drawn and moves to the box.
    auto caption = [](const char* text, QLineEdit* box) {
        auto* label = new QLabel(QString::fromUtf8(text));
        label->setBuddy(box);
        return label;
    };
    grid->addWidget(caption("上(&T):", txtMarginT), 0, 1);
    grid->addWidget(txtMarginT, 0, 2);
    grid->addWidget(caption("左(&L):", txtMarginL), 1, 0);
    grid->addWidget(txtMarginL, 2, 0);
    grid->addWidget(sample_, 1, 1, 3, 2);
    grid->addWidget(caption("右(&R):", txtMarginR), 1, 3);
    grid->addWidget(txtMarginR, 2, 3);
    grid->addWidget(caption("下(&B):", txtMarginB), 4, 1);
    grid->addWidget(txtMarginB, 4, 2);
    auto* marginLayout = new QVBoxLayout(marginTab);
    marginLayout->addWidget(marginBox);
    marginLayout->addWidget(cmdMarginReset, 0, Qt::AlignRight);
    atbMain->AddPage(marginTab, QStringLiteral("余白"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(atbMain);
    layout->addLayout(buttons);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    DialogHelpers::SetInnerSizeTwips(this, 7200, sizeHint().height() * 15);
    for (QLineEdit* b : MarginBoxes())
        b->installEventFilter(this);
    basMoveForm::MoveForm(this, 2, 3);

    PrintDlg& dlg = DesignerPrintDlg();
    if (!dlg.PrintersReady())
        dlg.Initialize();
    PrinterSettingsRecord& s = dlg.PrinterSettings();
    auto fill = [](QComboBox* list, const QList<PaperEntry>& entries, qint16 current) {
        list->setEnabled(!entries.isEmpty());
        list->clear();
        for (const PaperEntry& e : entries)
            list->addItem(e.Name, int(e.Number));
        list->setCurrentIndex(-1);
        for (int i = 0; i < list->count(); ++i)
            if (list->itemData(i).toInt() == current)
                list->setCurrentIndex(i);
    };
    fill(cboPapar, s.Papers, s.PaperSize);
    fill(cboBin, s.Bins, s.DefaultSource);
    optOrientation[s.Orientation == 2 ? 1 : 0]->setChecked(true);

    connect(cmdOK, &QPushButton::clicked, this, &frmPageSet::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPageSet::reject);
    connect(cmdMarginReset, &QPushButton::clicked, this, &frmPageSet::OnMarginReset);
}

QList<QLineEdit*> frmPageSet::MarginBoxes() const { return {txtMarginT, txtMarginL, txtMarginR, txtMarginB}; }

bool frmPageSet::ValidateMargin(QLineEdit* box) {
    bool number = false;
    const double value = box->text().trimmed().toDouble(&number);
    if (!number) {
        box->setText(kMarginDefault);
        return true;
    }
    if (value < 0 || value > kMarginMax) {
        MsgBox::Show(QStringLiteral("余白の位置は ") + QString::number(0) + QStringLiteral(" ～ ") +
                         QString::number(kMarginMax) + QStringLiteral(" mm の範囲にしてください。"),
                     MsgBox::vbExclamation, windowTitle(), this);
        return false;
    }
    return true;
}

bool frmPageSet::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    const int line = static_cast<int>(MarginBoxes().indexOf(box)) + 1;
    if (box && line > 0) {
        if (event->type() == QEvent::FocusIn) {
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
            sample_->SetLine(line);
        } else if (event->type() == QEvent::FocusOut && DialogHelpers::IsRealLeave(static_cast<QFocusEvent*>(event))) {
            sample_->SetLine(0);
            if (!ValidateMargin(box))
                QTimer::singleShot(0, box, [box] { box->setFocus(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPageSet::OnOK() {
    PrinterSettingsRecord& s = DesignerPrintDlg().PrinterSettings();
    if (cboPapar->currentIndex() >= 0)
        DesignerPrintDlg().SetPaperSize(static_cast<qint16>(cboPapar->currentData().toInt()));
    if (cboBin->currentIndex() >= 0)
        s.DefaultSource = static_cast<qint16>(cboBin->currentData().toInt());
    DesignerPrintDlg().SetOrientation(optOrientation[0]->isChecked() ? 1 : 2);
    edit_ = true;
    accept();
}

void frmPageSet::OnMarginReset() {
    const int answer = MsgBox::Show(QStringLiteral("余白の設定を初期値に戻します。\r\nよろしいですか？"),
                                    MsgBox::vbYesNo | MsgBox::vbInformation, windowTitle(), this);
    if (answer != MsgBox::vbYes)
        return;
    for (QLineEdit* b : MarginBoxes())
        b->setText(kMarginDefault);
}

void frmPageSet::reject() {
    edit_ = false;
    QDialog::reject();
}

void frmPageSet::closeEvent(QCloseEvent* event) {
    // A close from the title bar is Cancel; the window is hidden, not unloaded.
    event->ignore();
    reject();
}

}  // namespace DvLBL2
