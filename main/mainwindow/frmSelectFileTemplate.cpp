#include "main/mainwindow/frmSelectFileTemplate.h"

#include "common/basMoveForm.h"
#include "main/mainwindow/mdlFileTemplate.h"
#include "platform/ui/ListView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace DvD20 {

frmSelectFileTemplate::frmSelectFileTemplate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSelectFileTemplate"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    lblTitle = new QLabel(this);
    lvwList = new ListView(this);
    lvwList->SetView(ListView::lvwReport);
    lvwList->SetFullRowSelect(true);
    lvwList->AddColumn(QStringLiteral("name"), QStringLiteral("名前"), 5400);
    lvwList->setMinimumSize(380, 180);
    cmdCreate = new QPushButton(QStringLiteral("作成(&C)"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCreate);
    buttons->addWidget(cmdCancel);
    layout->addWidget(lblTitle);
    layout->addWidget(lvwList);
    layout->addLayout(buttons);
    cmdCreate->setDefault(true);
    connect(cmdCreate, &QPushButton::clicked, this, &frmSelectFileTemplate::cmdCreate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSelectFileTemplate::cmdCancel_Click);
    connect(lvwList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (cmdCreate->isEnabled())
            cmdCreate_Click();
    });
    adjustSize();
    basMoveForm::CenterForm(this, 2, 3);
}

void frmSelectFileTemplate::LoadData(qint32 kind) {
    lvwList->ClearItems();
    if (kind == 1) {
        setWindowTitle(QStringLiteral("CD ラベル一覧"));
        lblTitle->setText(QStringLiteral("登録されている CD ラベル テンプレートの一覧です。"));
        qint32 count = 0;
        QVector<mdlFileTemplate::LabelTemplate> templates;
        mdlFileTemplate::GetLabelTemplates(count, templates);
        for (const mdlFileTemplate::LabelTemplate& entry : templates) {
            if (entry.Use != 1)
                continue;
            ListItem* item = lvwList->AddItem(QString(), entry.Name);
            item->SetTag(entry.FullPath);
        }
    } else {
        setWindowTitle(QStringLiteral("納品書一覧"));
        lblTitle->setText(QStringLiteral("登録されている納品書テンプレートの一覧です。"));
    }
    cmdCreate->setEnabled(lvwList->ItemCount() > 0);
}

void frmSelectFileTemplate::cmdCreate_Click() {
    ListItem* item = lvwList->SelectedItem();
    if (!item || !item->Selected())
        return;
    edit_ = true;
    fileTemplate_ = item->Tag();
    hide();
}

void frmSelectFileTemplate::cmdCancel_Click() {
    edit_ = false;
    fileTemplate_.clear();
    hide();
}

void frmSelectFileTemplate::reject() {
    cmdCancel_Click();
    QDialog::reject();
}

}  // namespace DvD20
