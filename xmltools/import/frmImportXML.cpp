#include "xmltools/import/frmImportXML.h"

#include "common/CSHBF.h"
#include "common/ComponentFactory.h"
#include "common/PathRule.h"
#include "common/basMoveForm.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/basScreen.h"
#include "platform/ui/FileDialogs.h"
#include "platform/base/LineBreak.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace DvXMLD2 {

frmImportXML::frmImportXML(QWidget* parent)
    : ImportWizardForm(
          parent, QStringLiteral("frmImportXML"), QStringLiteral("提出データ読み込みウィザード"), 5025,
          {QStringLiteral(
               "提出データの読み込みは完了していません。中断した場合は最初から読み込み直す必要があります。") +
               kCrLf + kCrLf + QStringLiteral("提出データの読み込みを中断しますか?"),
           QStringLiteral("ユーザーにより提出データの読み込みが中断されました。"),
           QStringLiteral("提出データの読み込みは完了していません。") + kCrLf +
               QStringLiteral("作業を中止しますか？")}) {
    m_steps.BoxOwner = this;

    // 1: welcome.
    auto* page1 = new QWidget;
    auto* l1 = new QVBoxLayout(page1);
    lblInfo = new QLabel(QStringLiteral("提出データの読み込みウィザードを始めます。"), page1);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    l1->addWidget(lblInfo);
    auto* notice = new QGroupBox(QStringLiteral("ご注意ください"), page1);
    auto* ln = new QVBoxLayout(notice);
    for (const QString& text :
         {QStringLiteral(
              "地質調査資料の提出データは『地質調査資料整理要領(案)　平成15年7月版』のみ読み込むことが可能です。"),
          QStringLiteral("『地質・土質調査成果電子納品要領(案)　平成16年6月版』以降の要領(案)"
                         "で作成された提出データは現バージョンでは対応しておりません。")}) {
        auto* label = new QLabel(text, notice);
        label->setWordWrap(true);
        ln->addWidget(label);
    }
    l1->addWidget(notice);
    l1->addStretch();
    tabWizard->addTab(page1, QStringLiteral("1"));

    // 2: the index file.
    auto* page2 = new QWidget;
    auto* l2 = new QVBoxLayout(page2);
    l2->addWidget(
        new QLabel(QStringLiteral("読み込む提出データの業務管理ファイル (INDEX_D.XML) を選択してください。"), page2));
    auto* row2 = new QHBoxLayout;
    txtIndexDXML = new QLineEdit(page2);
    txtIndexDXML->setObjectName(QStringLiteral("txtIndexDXML"));
    txtIndexDXML->setReadOnly(true);
    cmdSelect = new QPushButton(QStringLiteral("選択(&S)..."), page2);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    row2->addWidget(txtIndexDXML);
    row2->addWidget(cmdSelect);
    l2->addLayout(row2);
    auto* fraKoji = new QGroupBox(QStringLiteral("XML情報"), page2);
    fraKoji->setObjectName(QStringLiteral("fraKoji"));
    auto* form2 = new QFormLayout(fraKoji);
    lblGyomuNoValue = ValueLabel(fraKoji, "lblGyomuNoValue");
    lblGyomuCodeValue = ValueLabel(fraKoji, "lblGyomuCodeValue");
    lblGyomuNameValue = ValueLabel(fraKoji, "lblGyomuNameValue");
    lblOrderNameValue = ValueLabel(fraKoji, "lblOrderNameValue");
    lblCompNameValue = ValueLabel(fraKoji, "lblCompNameValue");
    form2->addRow(QStringLiteral("業務実績システム登録番号:"), lblGyomuNoValue);
    form2->addRow(QStringLiteral("設計書コード:"), lblGyomuCodeValue);
    form2->addRow(QStringLiteral("業務名称:"), lblGyomuNameValue);
    form2->addRow(QStringLiteral("発注機関:"), lblOrderNameValue);
    form2->addRow(QStringLiteral("受注者名:"), lblCompNameValue);
    l2->addWidget(fraKoji);
    l2->addStretch();
    tabWizard->addTab(page2, QStringLiteral("2"));

    // 3: the target folder.
    auto* page3 = new QWidget;
    auto* l3 = new QVBoxLayout(page3);
    l3->addWidget(new QLabel(QStringLiteral("読み込んだデータの保存先フォルダを指定してください。"), page3));
    auto* row3 = new QHBoxLayout;
    txtSaveTo = new QLineEdit(page3);
    txtSaveTo->setObjectName(QStringLiteral("txtSaveTo"));
    cmdSaveTo = new QPushButton(QStringLiteral("選択(&S)..."), page3);
    cmdSaveTo->setObjectName(QStringLiteral("cmdSaveTo"));
    row3->addWidget(txtSaveTo);
    row3->addWidget(cmdSaveTo);
    l3->addLayout(row3);
    auto* fraMedia = new QGroupBox(QStringLiteral("メディア情報"), page3);
    fraMedia->setObjectName(QStringLiteral("fraMedia"));
    auto* form3 = new QFormLayout(fraMedia);
    lblMediaTypeValue = ValueLabel(fraMedia, "lblMediaTypeValue");
    lblMediaFreeValue = ValueLabel(fraMedia, "lblMediaFreeValue");
    form3->addRow(QStringLiteral("種類:"), lblMediaTypeValue);
    form3->addRow(QStringLiteral("空き容量:"), lblMediaFreeValue);
    l3->addWidget(fraMedia);
    l3->addStretch();
    tabWizard->addTab(page3, QStringLiteral("3"));

    // 4: summary.
    auto* page4 = new QWidget;
    auto* l4 = new QVBoxLayout(page4);
    l4->addWidget(new QLabel(QStringLiteral("以下の内容の提出データを読み込みます。"), page4));
    txtConfirm = new QPlainTextEdit(page4);
    txtConfirm->setObjectName(QStringLiteral("txtConfirm"));
    txtConfirm->setReadOnly(true);
    l4->addWidget(txtConfirm);
    tabWizard->addTab(page4, QStringLiteral("4"));

    // 5: the run.
    auto* page5 = new QWidget;
    auto* l5 = new QVBoxLayout(page5);
    auto* running = new QLabel(
        QStringLiteral("提出データを読み込んでいます。中断する場合は、[キャンセル] をクリックしてください。"), page5);
    running->setWordWrap(true);
    l5->addWidget(running);
    AddProgress(page5, l5);
    tabWizard->addTab(page5, QStringLiteral("5"));

    // 6: result.
    auto* page6 = new QWidget;
    auto* l6 = new QVBoxLayout(page6);
    l6->addWidget(new QLabel(QStringLiteral("提出データ読み込みウィザードを完了しました"), page6));
    txtFinish = new QPlainTextEdit(page6);
    txtFinish->setObjectName(QStringLiteral("txtFinish"));
    txtFinish->setReadOnly(true);
    l6->addWidget(txtFinish);
    chkOpenThisFile = new QCheckBox(QStringLiteral("読み込んだデータを開く(&O)"), page6);
    chkOpenThisFile->setObjectName(QStringLiteral("chkOpenThisFile"));
    chkOpenThisFile->setChecked(true);
    l6->addWidget(chkOpenThisFile);
    tabWizard->addTab(page6, QStringLiteral("6"));

    WatchBoxes(txtIndexDXML, txtSaveTo);
    connect(cmdBack, &QPushButton::clicked, this, &frmImportXML::cmdBack_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmImportXML::cmdNext_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportXML::cmdCancel_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmImportXML::cmdSelect_Click);
    connect(cmdSaveTo, &QPushButton::clicked, this, &frmImportXML::cmdSaveTo_Click);
    connect(txtSaveTo, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (Page() != 3)
            return;
        cmdNext->setEnabled(!text.isEmpty());
        if (text.isEmpty()) {
            lblMediaTypeValue->clear();
            lblMediaFreeValue->clear();
        }
    });
}

void frmImportXML::SelectPage(int page) {
    // Before the change.
    switch (page) {
    case 1:
        cmdBack->hide();
        cmdNext->show();
        cmdNext->setEnabled(true);
        break;
    case 2:
        cmdBack->show();
        cmdNext->show();
        cmdNext->setEnabled(!txtIndexDXML->text().isEmpty());
        break;
    case 3:
    case 4:
        cmdBack->show();
        cmdNext->show();
        cmdNext->setEnabled(page == 4 || !txtSaveTo->text().isEmpty());
        break;
    case 5:
        if (!m_steps.CheckIndexFile(txtIndexDXML->text()))
            return;
        ShowLabels();
        cmdBack->hide();
        cmdNext->hide();
        break;
    case 6:
        cmdBack->hide();
        cmdNext->hide();
        cmdCancel->setText(QStringLiteral("完了(&F)"));
        break;
    default: return;
    }
    tabWizard->setCurrentIndex(page - 1);
    // After the change.
    if (page == 4)
        txtConfirm->setPlainText(m_steps.Summary(txtIndexDXML->text(), txtSaveTo->text()));
    if (page == 5)
        RunImport();
}

void frmImportXML::cmdBack_Click() {
    if (m_running)
        return;
    if (Page() > 1)
        SelectPage(Page() - 1);
}

void frmImportXML::cmdNext_Click() {
    if (m_running)
        return;
    const int page = Page();
    if (page == 2) {
        if (!CheckIndexFile(txtIndexDXML->text()))
            return;
        if (txtSaveTo->text().isEmpty()) {
            txtSaveTo->setText(m_steps.ProposeTarget());
            ShowMediaInfo(txtSaveTo->text());
        }
    } else if (page == 3) {
        if (!m_steps.CheckSaveFolder(txtSaveTo->text()))
            return;
        ShowMediaInfo(txtSaveTo->text());
    }
    if (page < 6)
        SelectPage(page + 1);
}

void frmImportXML::FileBoxEntered() { CheckIndexFile(txtIndexDXML->text()); }

void frmImportXML::FolderBoxEntered() { ShowMediaInfo(txtSaveTo->text()); }

void frmImportXML::cmdCancel_Click() { CancelPressed(chkOpenThisFile->isChecked(), QStringLiteral("OpenFile")); }

bool frmImportXML::CheckIndexFile(const QString& path) {
    const bool ok = m_steps.CheckIndexFile(path);
    ShowLabels();
    return ok;
}

void frmImportXML::ShowLabels() {
    lblGyomuNoValue->setText(m_steps.Labels[DeliveryImportSteps::GyomuNo]);
    lblGyomuCodeValue->setText(m_steps.Labels[DeliveryImportSteps::GyomuCode]);
    lblGyomuNameValue->setText(m_steps.Labels[DeliveryImportSteps::GyomuName]);
    lblOrderNameValue->setText(m_steps.Labels[DeliveryImportSteps::OrderName]);
    lblCompNameValue->setText(m_steps.Labels[DeliveryImportSteps::CompName]);
}

void frmImportXML::ShowMediaInfo(const QString& path) {
    QString kind;
    QString free;
    m_steps.MediaInfo(path, kind, free);
    lblMediaTypeValue->setText(kind);
    lblMediaFreeValue->setText(free);
}

void frmImportXML::cmdSelect_Click() {
    const QString file =
        ChooseFile(QStringLiteral("土木設計業務用 提出データ　(INDEX_D.XML)|INDEX_D.XML|電気通信設備用 "
                                  "提出データ　(INDEX_ED.XML)|INDEX_ED.XML"),
                   QStringLiteral("INDEX_D.XMLの選択"));
    if (!file.isEmpty() && CheckIndexFile(file)) {
        txtIndexDXML->setText(file);
        cmdNext->setEnabled(true);
    }
}

void frmImportXML::cmdSaveTo_Click() {
    const QString chosen =
        BrowseFolder(txtSaveTo, mdlAppCommon::GetTitle() + QStringLiteral(" データの保存先を選択してください。"));
    if (!chosen.isEmpty())
        ShowMediaInfo(chosen);
}

void frmImportXML::RunImport() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RunBusy([this] { m_steps.RunImport(this, txtIndexDXML->text(), txtSaveTo->text()); });
    QApplication::restoreOverrideCursor();
    txtFinish->setPlainText(m_steps.CreateLog);
    SelectPage(6);
}

}  // namespace DvXMLD2
