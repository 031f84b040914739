#include "label/designer/frmFukusha.h"

#include "label/designer/DesignUnits.h"
#include "common/PointerHourglass.h"
#include "common/basMoveForm.h"
#include "label/designer/frmDesign.h"
#include "label/state/LibraryState.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/EntryFilter.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace DvLBL2 {

namespace {

QString Mm(double value) { return QString::number(value, 'f', 2); }

}  // namespace

void FukushaPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Dark));
    p.fillRect(Sheet, Qt::white);
    p.fillRect(Center, QColor(0xC0, 0xC0, 0xC0));
    p.fillRect(AfterMove, QColor(0, 0, 255));
}

frmFukusha::frmFukusha(frmDesign* owner) : QDialog(owner), owner_(owner) {
    PointerHourglass hourglass;
    setObjectName(QStringLiteral("frmFukusha"));
    setWindowTitle(QStringLiteral("複写"));
    auto* fra = new QGroupBox(QStringLiteral("複写先"), this);
    auto* grid = new QGridLayout(fra);
    const char* captions[] = {"X方向(&X):", "Y方向(&Y):"};
    for (int i = 0; i < 2; ++i) {
        txt[i] = new QLineEdit(fra);
        txt[i]->setObjectName(QStringLiteral("txt%1").arg(i));
        txt[i]->setAlignment(Qt::AlignRight);
        txt[i]->setMaxLength(5);
        txt[i]->setText(QStringLiteral("0.00"));
        txt[i]->installEventFilter(this);
        EntryFilter::AttachKeyFilter(txt[i], [this, i](QWidget*, int& key) {
            if (key == 13)
                ApplyField(i);
            const bool ok = (key >= '0' && key <= '9') || key == 8 || key == '-' || key == '.';
            if (!ok)
                key = 0;
        });
        auto* label = new QLabel(QString::fromUtf8(captions[i]), fra);
        label->setBuddy(txt[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(txt[i], i, 1);
        grid->addWidget(new QLabel(QStringLiteral("mm"), fra), i, 2);
    }
    picBack = new FukushaPreview(fra);
    picBack->setObjectName(QStringLiteral("picBack"));
    picBack->setMinimumSize(100, 80);
    grid->addWidget(picBack, 0, 3, 3, 1);
    grid->setColumnStretch(3, 1);
    cmdAction = new QPushButton(QStringLiteral("実行(&A)"), this);
    cmdAction->setObjectName(QStringLiteral("cmdAction"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fra, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAction);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    DialogHelpers::ApplyDialogStyle(this, nullptr, cmdCancel);
    DialogHelpers::SetInnerSizeTwips(this, 5205, 3180);
    basMoveForm::MoveForm(this, 2, 3);
    connect(cmdAction, &QPushButton::clicked, this, &frmFukusha::cmdAction_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        cancel_ = true;
        reject();
    });
    DrawPreview();
}

bool frmFukusha::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        if (watched != txt[i])
            continue;
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, txt[i], &QLineEdit::selectAll);
        if (event->type() == QEvent::FocusOut) {
            if (txt[i]->text().isEmpty()) {
                // An empty field keeps the focus.
                QTimer::singleShot(0, txt[i], [this, i] { txt[i]->setFocus(); });
                return false;
            }
            ApplyField(i);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFukusha::ApplyField(int index) {
    bool ok = false;
    double v = txt[index]->text().trimmed().toDouble(&ok);
    if (ok) {
        if (v > 90)
            v = 90;
        if (v < -90)
            v = -90;
        offset_[index] = static_cast<float>(v * kTwipsPerMm);
    }
    txt[index]->setText(Mm(offset_[index] / kTwipsPerMm));
    DrawPreview();
}

void frmFukusha::DrawPreview() {
    auto sheet = DesignSheets->Item(CurrentLayoutName);
    const double b = 0.9 * picBack->height();
    if (!sheet || b <= 0) {
        picBack->update();
        return;
    }
    const double cx = sheet->SIZE.cx, cy = sheet->SIZE.cy;
    const double c = std::max(cx, cy) / b;
    if (!(c > 0))
        return;
    const double w = cx / c, h = cy / c;
    picBack->Sheet = QRectF((picBack->width() - w) / 2, (picBack->height() - h) / 2, w, h);
    const double side = 300 / c;
    picBack->Center =
        QRectF(picBack->Sheet.center().x() - side / 2, picBack->Sheet.center().y() - side / 2, side, side);
    picBack->AfterMove = picBack->Center.translated(offset_[0] / c, offset_[1] / c);
    picBack->update();
}

void frmFukusha::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    DrawPreview();
}

void frmFukusha::cmdAction_Click() {
    cancel_ = false;
    const float x = static_cast<float>(txt[0]->text().trimmed().toDouble() * kTwipsPerMm);
    const float y = static_cast<float>(txt[1]->text().trimmed().toDouble() * kTwipsPerMm);
    if (!owner_)
        return;
    owner_->fncCopy();
    owner_->fncFukusha(x, y);
    owner_->Repaint();
}

}  // namespace DvLBL2
