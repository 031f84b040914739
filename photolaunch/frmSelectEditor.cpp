/*
 * Builds the dialog in which the user picks one of several installed products. The constructor
 * does all the work: it lays out the controls, searches for the products itself and fills the
 * list, so the dialog is ready to show once made. OK and Cancel record the outcome in edit_ and
 * end the modal loop. The caller then reads Edit first, and the chosen path and the check box only
 * after OK, while the object still exists.
 */
#include "photolaunch/frmSelectEditor.h"

#include "common/CString.h"
#include "common/basDeviceBits.h"
#include "common/basMoveForm.h"
#include "photolaunch/mdlIVStart.h"
#include "platform/ui/DialogHelpers.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <memory>

namespace DvIVED2 {

namespace {

// Our own picture of a camera: full colour for deep screens, four flat colours otherwise.
QIcon CameraIcon(int size, bool fullColour) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, fullColour);
    // The picture is drawn on a 16-unit grid scaled to the size asked for. At 32 pixels u is 2, so
    // the body's 14 by 10 units become 28 by 20 pixels.
    const qreal u = size / 16.0;
    const QColor body = fullColour ? QColor(70, 90, 120) : QColor(Qt::darkBlue);
    const QColor lens = fullColour ? QColor(170, 210, 240) : QColor(Qt::cyan);
    // No outline is drawn, so body and top piece, filled with the same brush, merge into one
    // shape.
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(1 * u, 4 * u, 14 * u, 10 * u), 2 * u, 2 * u);
    painter.drawRect(QRectF(5 * u, 2 * u, 6 * u, 3 * u));
    painter.setBrush(lens);
    painter.drawEllipse(QPointF(8 * u, 9 * u), 3.2 * u, 3.2 * u);
    painter.setBrush(fullColour ? QColor(255, 210, 80) : QColor(Qt::yellow));
    painter.drawRect(QRectF(12 * u, 5 * u, 2 * u, 1.5 * u));
    return QIcon(picture);
}

}  // namespace

frmSelectEditor::frmSelectEditor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectEditor"));
    setWindowTitle(QStringLiteral("アプリケーションの選択"));
    ilstIcon = new ImageList(this);
    // The two keys must match those picked by colour depth further down.
    ilstIcon->Add(QStringLiteral("c256"), CameraIcon(32, true));
    ilstIcon->Add(QStringLiteral("c16"), CameraIcon(32, false));
    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    DialogHelpers::PlaceTwips(imgIcon, 120, 120, 480, 480);
    lblInfo1 = new QLabel(QStringLiteral("写真管理に使用するアプリケーションを選択して下さい。"), this);
    lblInfo1->setObjectName(QStringLiteral("lblInfo1"));
    DialogHelpers::PlaceTwips(lblInfo1, 780, 180, 4995, 240);
    lvwAppList = new ListView(this);
    lvwAppList->setObjectName(QStringLiteral("lvwAppList"));
    DialogHelpers::PlaceTwips(lvwAppList, 780, 480, 4545, 1290);
    chkDefaultValue = new QCheckBox(QStringLiteral("今後、この選択画面を表示しない(&I)"), this);
    chkDefaultValue->setObjectName(QStringLiteral("chkDefaultValue"));
    DialogHelpers::PlaceTwips(chkDefaultValue, 780, 1860, 4545, 270);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    DialogHelpers::PlaceTwips(cmdOK, 3000, 2280, 1230, 345);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    DialogHelpers::PlaceTwips(cmdCancel, 4350, 2280, 1230, 345);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    // The outer size less our frame would cut the bottom buttons off: the inner height holds them.
    DialogHelpers::SetInnerSizeTwips(this, 5970 - 90, 2280 + 345 + 90);
    setFixedSize(size());
    connect(cmdOK, &QPushButton::clicked, this, &frmSelectEditor::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectEditor::cmdCancel_Click);
    // A double click counts as OK, but it does not pass through the button, so the enabled state
    // has to be tested here.
    connect(lvwAppList, &ListView::DblClick, this, [this] {
        if (cmdOK->isEnabled())
            cmdOK_Click();
    });

    // Loading.
    const QString image = basDeviceBits::GetColorDepth() > 8 ? QStringLiteral("c256") : QStringLiteral("c16");
    // A depth above 8 bits takes the full-colour picture; 8 bits or fewer takes the flat one.
    imgIcon->setPixmap(ilstIcon->Icon(image).pixmap(32, 32));
    edit_ = false;
    chkDefaultValue->setChecked(false);
    lvwAppList->SetView(ListView::lvwReport);
    lvwAppList->ClearColumns();
    lvwAppList->AddColumn(QStringLiteral("App"), QString(), 4200);
    lvwAppList->SetHideSelection(false);
    lvwAppList->SetBorderStyle(0);
    // The search result is owned here and freed when the constructor ends. Each row keeps its full
    // path as the tag, because the visible text comes from RowTextOf and AppExe needs the path
    // itself.
    std::unique_ptr<CString> found(mdlIVStart::FindProductExes());
    for (const QString& path : *found)
        if (ListItem* row = lvwAppList->AddItem(QString(), mdlIVStart::RowTextOf(path)))
            row->SetTag(path);
    // The first row is selected when the list is filled, so OK is enabled whenever a product is listed.
    if (ListItem* first = lvwAppList->Item(1))
        lvwAppList->SetSelectedItem(first);
    // With an empty list nothing is selected and OK stays disabled, leaving Cancel as the way out.
    cmdOK->setEnabled(lvwAppList->SelectedItem() != nullptr);
    basMoveForm::CenterForm(this, 2, 3);
}

// Reads the selection at the time of the call, so it must be asked before the dialog is destroyed.
QString frmSelectEditor::AppExe() const {
    const ListItem* selected = lvwAppList->SelectedItem();
    return selected ? selected->Tag() : QString();
}

bool frmSelectEditor::DefaultValue() const { return chkDefaultValue->isChecked(); }

void frmSelectEditor::cmdOK_Click() {
    // Set before done, which ends the modal loop, so that the caller finds the outcome in place.
    edit_ = true;
    done(QDialog::Accepted);
}

// Ends through done and not reject: reject is overridden to call this method, and the two would
// call each other without end. Escape arrives here by that override.
void frmSelectEditor::cmdCancel_Click() {
    edit_ = false;
    done(QDialog::Rejected);
}

void frmSelectEditor::closeEvent(QCloseEvent* event) {
    // The close box acts as Cancel; the form stays loaded (hidden).
    event->ignore();
    cmdCancel_Click();
}

}  // namespace DvIVED2
