#include "label/stylefile/frmCreateLayout.h"

#include "common/PointerHourglass.h"
#include "common/basMoveForm.h"
#include "label/state/LabelStrings.h"
#include "label/state/LibraryState.h"
#include "label/state/CPrintPositions.h"
#include "label/print/basPrintPosition.h"
#include "label/stylefile/TaskStyleFile.h"
#include "label/stylefile/basDesignFileIO.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/DialogHelpers.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace DvLBL2 {

namespace {

const QString kTitle = QStringLiteral("新規レイアウト作成");

}  // namespace

frmCreateLayout::frmCreateLayout(QWidget* parent) : QDialog(parent) {
    PointerHourglass hourglass;
    setObjectName(QStringLiteral("frmCreateLayout"));
    setWindowTitle(kTitle);
    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    auto* caption = new QLabel(QStringLiteral("作成するレイアウトの情報を設定します。"), this);
    txtLayout = new QLineEdit(this);
    txtLayout->setObjectName(QStringLiteral("txtLayout"));
    txtLayout->setMaxLength(50);
    cboSheet = new QComboBox(this);
    cboSheet->setObjectName(QStringLiteral("cboSheet"));
    txtComment = new QLineEdit(this);
    txtComment->setObjectName(QStringLiteral("txtComment"));
    txtComment->setMaxLength(50);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* nameLabel = new QLabel(QStringLiteral("レイアウト名(&N):"), this);
    nameLabel->setBuddy(txtLayout);
    auto* kindLabel = new QLabel(QStringLiteral("レイアウト種類(&S):"), this);
    kindLabel->setBuddy(cboSheet);
    auto* commentLabel = new QLabel(QStringLiteral("コメント(&C):"), this);
    commentLabel->setBuddy(txtComment);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* grid = new QGridLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(picture);
    head->addWidget(caption, 1);
    grid->addLayout(head, 0, 0, 1, 2);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(txtLayout, 1, 1);
    grid->addWidget(kindLabel, 2, 0);
    grid->addWidget(cboSheet, 2, 1);
    grid->addWidget(commentLabel, 3, 0);
    grid->addWidget(txtComment, 3, 1);
    grid->addWidget(line, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 5, 0, 1, 2);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    DialogHelpers::SetInnerSizeTwips(this, 5250, 2610);
    basMoveForm::MoveForm(this, 2, 3);

    txtLayout->setText(DesignSheets->CreateName());
    for (int i = 0; i < 4; ++i) {
        QString text = LabelStrings::Text(3450 + i);
        if (text.isEmpty()) {
            static const char* const kinds[] = {"CD-Rラベル", "CD-Rラベルシール", "MOラベルシール",
                                                "ケースラベルシール"};
            text = QString::fromUtf8(kinds[i]);
        }
        cboSheet->addItem(text);
    }
    cboSheet->setCurrentIndex(0);
    txtComment->clear();
    txtLayout->installEventFilter(this);
    txtComment->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmCreateLayout::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmCreateLayout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

frmCreateLayout::Answer frmCreateLayout::Ask(QWidget* owner) {
    frmCreateLayout dialog(owner);
    DialogHelpers::ShowModal(&dialog, owner);
    return {dialog.LayoutName(), dialog.Comment(), dialog.SheetType()};
}

QString frmCreateLayout::Comment() const { return txtComment->text(); }
qint32 frmCreateLayout::SheetType() const { return cboSheet->currentIndex(); }

void frmCreateLayout::cmdOK_Click() {
    const QString name = txtLayout->text().trimmed();
    if (name.isEmpty()) {
        MsgBox::Show(QStringLiteral("レイアウト名を入力してください。"), MsgBox::vbExclamation, kTitle, this);
        return;
    }
    if (DesignSheets->HasName(name)) {
        MsgBox::Show(name + QStringLiteral("は既に存在します。違うレイアウト名にしてください"), MsgBox::vbExclamation,
                     kTitle, this);
        return;
    }
    layoutName_ = name;
    accept();
}

void frmCreateLayout::AddNewLayout(const QString& name, const QString& comment, qint32 sheetType) {
    const QString templ = TaskStyleFile::TemplateFile();
    // A template that cannot be used gives a blank layout: an earlier import must not decide it.
    if (templ.isEmpty() || !basDesignFileIO::CheckStyleFile(templ) || !basDesignFileIO::Load_ReferStyle_File(templ)) {
        Err::Clear();
        ReferSheets->Clear();
    }
    std::shared_ptr<CDesignSheet> base = ReferSheets->Item(sheetType + 1);
    if (base)
        ReferSheets->Remove(sheetType + 1);
    else
        base = std::make_shared<CDesignSheet>();
    auto sheet = DesignSheets->Add(base, 0, name, name);
    if (!sheet)
        return;
    sheet->Name = name;
    sheet->Comment = comment;
    sheet->ShType = sheetType;
    sheet->PosName = basPrintPosition::kStandardName;
    if (PrintPositions && PrintPositions->Count() > 0)
        if (auto first = PrintPositions->Item(1)) {
            sheet->Margin->X = first->Margin->X;
            sheet->Margin->y = first->Margin->y;
        }
    LayoutChanged = true;
}

}  // namespace DvLBL2
