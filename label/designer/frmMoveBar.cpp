#include "label/designer/frmMoveBar.h"

#include "label/state/DesignerPictures.h"
#include "label/designer/DesignerState.h"
#include "label/designer/frmDesign.h"
#include "label/state/LibraryState.h"
#include "label/designer/basCtrlForm.h"
#include "platform/base/VbVal.h"
#include "platform/ui/EntryFilter.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

namespace DvLBL2 {

namespace {

const char* const kArrows[] = {"up", "dn", "lt", "rt"};

}  // namespace

frmMoveBar::frmMoveBar(frmDesign* owner) : QWidget(owner, Qt::Tool), owner_(owner) {
    setObjectName(QStringLiteral("frmMoveBar"));
    setWindowTitle(QStringLiteral("移動ツールバー"));
    for (int i = 0; i < 4; ++i) {
        imgMove[i] = new QLabel(this);
        imgMove[i]->setObjectName(QStringLiteral("imgMove%1").arg(i));
        imgMove[i]->setPixmap(DesignerPictures::Arrow(QString::fromLatin1(kArrows[i])));
        imgMove[i]->installEventFilter(this);
    }
    txt = new QLineEdit(QStringLiteral("10.00"), this);
    txt->setObjectName(QStringLiteral("txt"));
    txt->setMaxLength(5);
    txt->installEventFilter(this);
    EntryFilter::AttachKeyFilter(txt, [](QWidget*, int& key) {
        if (!((key >= '0' && key <= '9') || key == 8 || key == '.'))
            key = 0;
    });
    auto* grid = new QGridLayout(this);
    grid->addWidget(imgMove[0], 0, 1);
    grid->addWidget(imgMove[2], 1, 0);
    grid->addWidget(imgMove[3], 1, 2);
    grid->addWidget(imgMove[1], 2, 1);
    auto* distance = new QLabel(QStringLiteral("移動距離(&M)"), this);
    distance->setBuddy(txt);
    grid->addWidget(distance, 3, 0, 1, 3);
    grid->addWidget(txt, 4, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("mm"), this), 4, 2);
    DesignerState::MovePaletteShown = true;
}

frmMoveBar::~frmMoveBar() { DesignerState::MovePaletteShown = false; }

bool frmMoveBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txt && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txt, &QLineEdit::selectAll);
    for (int i = 0; i < 4; ++i) {
        if (watched != imgMove[i])
            continue;
        const QString key = QString::fromLatin1(kArrows[i]);
        if (event->type() == QEvent::MouseButtonPress)
            imgMove[i]->setPixmap(DesignerPictures::Arrow(key + QLatin1Char('2')));
        else if (event->type() == QEvent::MouseButtonRelease) {
            imgMove[i]->setPixmap(DesignerPictures::Arrow(key));
            if (imgMove[i]->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
                imgMove_Click(i);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmMoveBar::imgMove_Click(int index) {
    double d = VbVal::Val(txt->text());
    if (d >= 100)
        d = 99.99;
    txt->setText(QString::number(d, 'f', 2));
    txt->selectAll();
    const double move = d * 56.7;
    const double dx = index == 2 ? -move : index == 3 ? move : 0;
    const double dy = index == 0 ? -move : index == 1 ? move : 0;
    LayoutChanged = true;
    if (!owner_)
        return;
    const float z = owner_->ViewZoomFactor();
    owner_->MoveControl(owner_->SelCtrlRgn(), dx * z, dy * z, owner_->Movexmax(), owner_->Moveymax(), 0, 0);
    owner_->CalcSelCtrlRgn();
    owner_->Repaint();
    if (DesignerState::PropertyWindowShown)
        basCtrlForm::ShowPropertyForm();
}

}  // namespace DvLBL2
