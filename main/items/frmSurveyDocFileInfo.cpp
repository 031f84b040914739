#include "main/items/frmSurveyDocFileInfo.h"

#include "common/basFileIO.h"
#include "common/basMoveForm.h"
#include "main/items/mdlItemSteps.h"
#include "platform/ui/DialogHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvD20 {

frmSurveyDocFileInfo::frmSurveyDocFileInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSurveyDocFileInfo"));
    setWindowTitle(QStringLiteral("オリジナルファイル情報"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    lblFileTitle = new QLabel(QStringLiteral("ファイル名 :"), this);
    txtFileTitle = new QLineEdit(this);
    txtFileTitle->setReadOnly(true);
    txtFileTitle->setMaxLength(254);
    txtFileTitle->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    cmdOpen = new QPushButton(QStringLiteral("開く(&O)"), this);
    cmdProperties = new QPushButton(QStringLiteral("プロパティ(&R)"), this);
    grid->addWidget(lblFileTitle, 0, 0);
    grid->addWidget(txtFileTitle, 0, 1);
    grid->addWidget(cmdOpen, 0, 2);
    grid->addWidget(cmdProperties, 0, 3);
    lblSoftware = new QLabel(QStringLiteral("納品ファイルの種類(&S):"), this);
    cboDocType = new QComboBox(this);
    cboDocType->addItems({QStringLiteral("特記仕様書"), QStringLiteral("協議書"), QStringLiteral("実施報告書")});
    cboDocType->setCurrentIndex(1);
    lblSoftware->setBuddy(cboDocType);
    grid->addWidget(lblSoftware, 1, 0);
    grid->addWidget(cboDocType, 1, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    connect(cboDocType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) m_docType = index + 1;
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmSurveyDocFileInfo::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSurveyDocFileInfo::OnCancel);
    connect(cmdOpen, &QPushButton::clicked, this, [this] { mdlItemSteps::OpenFileOrWarn(m_fileName, this); });
    connect(cmdProperties, &QPushButton::clicked, this, [this] { mdlItemSteps::ShowPropertiesOrWarn(m_fileName, this); });
    DialogHelpers::SetInnerSizeTwips(this, 7575, 1545);
    basMoveForm::CenterForm(this, 2, 3);
}

void frmSurveyDocFileInfo::SetFileName(const QString& path) {
    m_fileName = path;
    txtFileTitle->setText(basFileIO::GetFileName(path));
}

void frmSurveyDocFileInfo::SetSurveyDocType(qint32 type) {
    if (type < 1 || type > cboDocType->count()) return;
    m_docType = type;
    cboDocType->setCurrentIndex(type - 1);
}

void frmSurveyDocFileInfo::OnOK() {
    if (cboDocType->currentIndex() >= 0) m_docType = cboDocType->currentIndex() + 1;
    m_edit = true;
    hide();
}

void frmSurveyDocFileInfo::OnCancel() {
    if (cboDocType->currentIndex() >= 0) m_docType = cboDocType->currentIndex() + 1;
    m_edit = false;
    hide();
}

void frmSurveyDocFileInfo::closeEvent(QCloseEvent* event) {
    if (DialogHelpers::UnloadModeOf(event) == DialogHelpers::vbFormControlMenu) {
        event->ignore();
        OnCancel();
        return;
    }
    QDialog::closeEvent(event);
}


}  // namespace DvD20
