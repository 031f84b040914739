#include "main/items/frmSurveyDocFileInfo.h"

#include "common/basFileIO.h"
#include "common/basMoveForm.h"
#include "main/items/ItemSteps.h"
#include "platform/ui/DialogHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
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
    ItemSteps::AddFileNameRow(this, grid, QStringLiteral("ファイル名 :"), lblFileTitle, txtFileTitle, cmdOpen,
                              cmdProperties, [this] { return m_fileName; });
    lblSoftware = new QLabel(QStringLiteral("納品ファイルの種類(&S):"), this);
    cboDocType = new QComboBox(this);
    cboDocType->addItems({QStringLiteral("特記仕様書"), QStringLiteral("協議書"), QStringLiteral("実施報告書")});
    cboDocType->setCurrentIndex(1);
    lblSoftware->setBuddy(cboDocType);
    grid->addWidget(lblSoftware, 1, 0);
    grid->addWidget(cboDocType, 1, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    ItemSteps::AddDialogFoot(this, layout, nullptr, nullptr, cmdOK, cmdCancel);
    DialogHelpers::ApplyDialogStyle(this, cmdOK, cmdCancel);
    connect(cboDocType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_docType = index + 1;
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmSurveyDocFileInfo::OnOK);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSurveyDocFileInfo::OnCancel);
    DialogHelpers::SetInnerSizeTwips(this, 7575, 1545);
    basMoveForm::CenterForm(this, 2, 3);
}

void frmSurveyDocFileInfo::SetFileName(const QString& path) {
    m_fileName = path;
    txtFileTitle->setText(basFileIO::GetFileName(path));
}

void frmSurveyDocFileInfo::SetSurveyDocType(qint32 type) {
    if (type < 1 || type > cboDocType->count())
        return;
    m_docType = type;
    cboDocType->setCurrentIndex(type - 1);
}

void frmSurveyDocFileInfo::OnOK() {
    if (cboDocType->currentIndex() >= 0)
        m_docType = cboDocType->currentIndex() + 1;
    m_edit = true;
    hide();
}

void frmSurveyDocFileInfo::OnCancel() {
    if (cboDocType->currentIndex() >= 0)
        m_docType = cboDocType->currentIndex() + 1;
    m_edit = false;
    hide();
}

void frmSurveyDocFileInfo::closeEvent(QCloseEvent* event) {
    if (!ItemSteps::CloseBoxCancels(event, [this] { OnCancel(); }))
        QDialog::closeEvent(event);
}

}  // namespace DvD20
