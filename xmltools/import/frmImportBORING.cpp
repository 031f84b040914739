#include "xmltools/import/frmImportBORING.h"

#include "common/CSHBF.h"
#include "common/ComponentFactory.h"
#include "common/PathRule.h"
#include "common/basFileExist.h"
#include "common/basMoveForm.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/base/basScreen.h"
#include "platform/ui/FileDialogs.h"
#include "platform/base/LineBreak.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace DvXMLD2 {

namespace {

QWidget* AddPage(QTabWidget* tabs, const QStringList& lines) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(3);
    for (const QString& text : lines) {
        auto* label = new QLabel(text, page);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    // The first line heads the page.
    if (auto* heading = layout->count() ? qobject_cast<QLabel*>(layout->itemAt(0)->widget()) : nullptr) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    tabs->addTab(page, QString::number(tabs->count() + 1));
    return page;
}

}  // namespace

frmImportBORING::frmImportBORING(QWidget* parent)
    : ImportWizardForm(
          parent, QStringLiteral("frmImportBORING"), QStringLiteral("地質データ読み込みウィザード"), 5040,
          {QStringLiteral(
               "地質データの読み込みは完了していません。中断した場合は最初から読み込み直す必要があります。") +
               kCrLf + kCrLf + QStringLiteral("地質データの読み込みを中断しますか?"),
           QStringLiteral("ユーザーにより地質データの読み込みが中断されました。"),
           QStringLiteral("地質データの読み込みは完了していません。") + kCrLf +
               QStringLiteral("作業を中止しますか？")}) {
    m_steps.BoxOwner = this;

    QWidget* page1 =
        AddPage(tabWizard, {QStringLiteral("地質データの読み込みウィザードを始めます。"),
                            QStringLiteral("このウィザードに従って、地質調査資料整理要領（案）（国土交通省 "
                                           "）に準拠して作成されたXMLデータを読み込みましょう。"),
                            QStringLiteral("続行するには、[次へ] をクリックしてください。")});
    static_cast<QVBoxLayout*>(page1->layout())->addStretch();

    QWidget* page2 = AddPage(
        tabWizard, {QStringLiteral("メディアを挿入して、BORING.XMLを選択してください。"),
                    QStringLiteral("提出メディアを挿入して、地質情報が記録されたBORING.XMLを選択してください。"),
                    QStringLiteral("提出されたメディアを挿入してください。メディアが複数ある場合は1枚目を挿入してくださ"
                                   "い。［選択(S)...]をクリックして、提出メディアの中のBORING.XMLを選択して［開く］をク"
                                   "リックしてください。")});
    auto* l2 = static_cast<QVBoxLayout*>(page2->layout());
    auto* boringLabel = new QLabel(QStringLiteral("選択されたBORING.XML(&F):"), page2);
    l2->addWidget(boringLabel);
    auto* row2 = new QHBoxLayout;
    txtBoringXML = new QLineEdit(page2);
    txtBoringXML->setObjectName(QStringLiteral("txtBoringXML"));
    txtBoringXML->setReadOnly(true);
    boringLabel->setBuddy(txtBoringXML);
    cmdSelect = new QPushButton(QStringLiteral("選択(&S)..."), page2);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    row2->addWidget(txtBoringXML);
    row2->addWidget(cmdSelect);
    l2->addLayout(row2);
    auto* fraXml = new QGroupBox(QStringLiteral("XML情報"), page2);
    auto* form2 = new QFormLayout(fraXml);
    form2->setContentsMargins(8, 2, 8, 2);
    form2->setVerticalSpacing(0);
    lblBoringNameValue = ValueLabel(fraXml, "lblBoringNameValue");
    lblBoringCommentValue = ValueLabel(fraXml, "lblBoringCommentValue");
    lblSoftwareNameValue = ValueLabel(fraXml, "lblSoftwareNameValue");
    lblCommentValue = ValueLabel(fraXml, "lblCommentValue");
    form2->addRow(QStringLiteral("ボーリング名:"), lblBoringNameValue);
    form2->addRow(QStringLiteral("ﾎﾞｰﾘﾝｸﾞｺﾒﾝﾄ:"), lblBoringCommentValue);
    form2->addRow(QStringLiteral("ソフトウェア名:"), lblSoftwareNameValue);
    form2->addRow(QStringLiteral("コメント:"), lblCommentValue);
    l2->addWidget(fraXml);
    l2->addStretch();

    QWidget* page3 = AddPage(
        tabWizard,
        {QStringLiteral("データの保存先を選択してください。"),
         QStringLiteral("読み込んだデータをどこに保存するか選択してください。"),
         QStringLiteral("読み込んできた電子納品データから作成されるデータをどこへ保存するか指定してください。保存"
                        "先にはすべてのデータを読み込むための十分な空き容量が必要です。")});
    auto* l3 = static_cast<QVBoxLayout*>(page3->layout());
    optReplace = new QRadioButton(QStringLiteral("現在、編集中の業務の地質データを置き換える(&R)"), page3);
    optReplace->setObjectName(QStringLiteral("optReplace"));
    optNewTask = new QRadioButton(QStringLiteral("新しい業務を作成して追加する(&C)"), page3);
    optNewTask->setObjectName(QStringLiteral("optNewTask"));
    l3->addWidget(optReplace);
    l3->addWidget(optNewTask);
    auto* saveToLabel = new QLabel(QStringLiteral("保存先(&T):"), page3);
    l3->addWidget(saveToLabel);
    auto* row3 = new QHBoxLayout;
    txtSaveTo = new QLineEdit(page3);
    txtSaveTo->setObjectName(QStringLiteral("txtSaveTo"));
    saveToLabel->setBuddy(txtSaveTo);
    cmdSaveTo = new QPushButton(QStringLiteral("選択(&S)..."), page3);
    cmdSaveTo->setObjectName(QStringLiteral("cmdSaveTo"));
    row3->addWidget(txtSaveTo);
    row3->addWidget(cmdSaveTo);
    l3->addLayout(row3);
    auto* fraMedia = new QGroupBox(QStringLiteral("メディア情報"), page3);
    auto* form3 = new QFormLayout(fraMedia);
    form3->setContentsMargins(8, 2, 8, 2);
    form3->setVerticalSpacing(0);
    lblMediaTypeValue = ValueLabel(fraMedia, "lblMediaTypeValue");
    lblMediaRequiredValue = ValueLabel(fraMedia, "lblMediaRequiredValue");
    form3->addRow(QStringLiteral("メディアの種類:"), lblMediaTypeValue);
    form3->addRow(QStringLiteral("必要な空き容量:"), lblMediaRequiredValue);
    l3->addWidget(fraMedia);
    l3->addStretch();

    QWidget* page4 = AddPage(tabWizard, {QStringLiteral("地質データの読み込み開始"),
                                         QStringLiteral("以下の内容の提出データを読み込みます。")});
    txtConfirm = new QPlainTextEdit(page4);
    txtConfirm->setObjectName(QStringLiteral("txtConfirm"));
    txtConfirm->setReadOnly(true);
    page4->layout()->addWidget(txtConfirm);
    page4->layout()->addWidget(new QLabel(QStringLiteral("続行するには、[次へ] をクリックしてください。"), page4));

    QWidget* page5 =
        AddPage(tabWizard, {QStringLiteral("提出データを読込んでいます"),
                            QStringLiteral("提出データを読み込んでいます。作業が終わるまでしばらくお待ちください。"),
                            QStringLiteral("提出データを読み込んでいます。中断する場合は、[キャンセル] "
                                           "をクリックしてください。")});
    AddProgress(page5, static_cast<QVBoxLayout*>(page5->layout()));

    QWidget* page6 = AddPage(tabWizard, {QStringLiteral("地質データ読み込みウィザードを完了しました")});
    auto* detailLabel = new QLabel(QStringLiteral("詳細(&D):"), page6);
    page6->layout()->addWidget(detailLabel);
    txtFinish = new QPlainTextEdit(page6);
    txtFinish->setObjectName(QStringLiteral("txtFinish"));
    txtFinish->setReadOnly(true);
    detailLabel->setBuddy(txtFinish);
    chkOpenThisFile = new QCheckBox(QStringLiteral("読み込んだデータを開く(&O)"), page6);
    chkOpenThisFile->setObjectName(QStringLiteral("chkOpenThisFile"));
    chkOpenThisFile->setChecked(true);
    page6->layout()->addWidget(txtFinish);
    page6->layout()->addWidget(chkOpenThisFile);
    page6->layout()->addWidget(
        new QLabel(QStringLiteral("ウィザードを閉じるには、[完了] をクリックしてください。"), page6));

    WatchBoxes(txtBoringXML, txtSaveTo);
    connect(cmdBack, &QPushButton::clicked, this, &frmImportBORING::cmdBack_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmImportBORING::cmdNext_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportBORING::cmdCancel_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmImportBORING::cmdSelect_Click);
    connect(cmdSaveTo, &QPushButton::clicked, this, &frmImportBORING::cmdSaveTo_Click);
    connect(optReplace, &QRadioButton::toggled, this, &frmImportBORING::OptionChanged);
    connect(txtSaveTo, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (Page() != 3)
            return;
        cmdNext->setEnabled(!text.isEmpty());
        if (text.isEmpty()) {
            lblMediaTypeValue->clear();
            lblMediaRequiredValue->clear();
        }
    });
    SetCurrentKojiFile(QString());
}

void frmImportBORING::SetCurrentKojiFile(const QString& path) {
    m_currentKojiFile = path;
    const bool task = basFileExist::FileExists(path);
    optReplace->setEnabled(task);
    if (task)
        optReplace->setChecked(true);
    else
        optNewTask->setChecked(true);
    OptionChanged();
}

void frmImportBORING::OptionChanged() {
    const bool newTask = !optReplace->isChecked();
    txtSaveTo->setEnabled(newTask);
    cmdSaveTo->setEnabled(newTask);
    chkOpenThisFile->setEnabled(newTask);
    chkOpenThisFile->setChecked(true);
}

void frmImportBORING::SelectPage(int page) {
    switch (page) {
    case 1:
        cmdBack->hide();
        cmdNext->show();
        cmdNext->setEnabled(true);
        break;
    case 2:
        cmdBack->show();
        cmdNext->show();
        cmdNext->setEnabled(!txtBoringXML->text().isEmpty());
        break;
    case 3:
    case 4:
        cmdBack->show();
        cmdNext->show();
        cmdNext->setEnabled(page == 4 || optReplace->isChecked() || !txtSaveTo->text().isEmpty());
        break;
    case 5:
        if (!CheckBoringXML(txtBoringXML->text()))
            return;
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
    if (page == 4) {
        const QString target = optReplace->isChecked() ? PathRule::FolderOf(m_currentKojiFile) : txtSaveTo->text();
        txtConfirm->setPlainText(m_steps.Summary(txtBoringXML->text(), target));
    }
    if (page == 5)
        RunImport();
}

void frmImportBORING::cmdBack_Click() {
    if (!m_running && Page() > 1)
        SelectPage(Page() - 1);
}

void frmImportBORING::cmdNext_Click() {
    if (m_running)
        return;
    const int page = Page();
    if (page == 2) {
        if (!CheckBoringXML(txtBoringXML->text()))
            return;
        if (txtSaveTo->text().isEmpty()) {
            txtSaveTo->setText(m_steps.ProposeTarget());
            ShowMediaInfo(txtSaveTo->text());
        }
    } else if (page == 3 && optNewTask->isChecked()) {
        if (!m_steps.CheckSaveFolder(txtSaveTo->text()))
            return;
        ShowMediaInfo(txtSaveTo->text());
    }
    if (page < 6)
        SelectPage(page + 1);
}

void frmImportBORING::FileBoxEntered() { CheckBoringXML(txtBoringXML->text()); }

void frmImportBORING::FolderBoxEntered() { ShowMediaInfo(txtSaveTo->text()); }

void frmImportBORING::cmdCancel_Click() {
    CancelPressed(chkOpenThisFile->isChecked(), QStringLiteral("OpenFileBoring"));
}

bool frmImportBORING::CheckBoringXML(const QString& path) {
    const bool ok = m_steps.CheckBoringXML(path);
    ShowLabels();
    return ok;
}

void frmImportBORING::ShowLabels() {
    lblBoringNameValue->setText(m_steps.Labels[BoringImportSteps::BoringName]);
    lblBoringCommentValue->setText(m_steps.Labels[BoringImportSteps::BoringComment]);
    lblSoftwareNameValue->setText(m_steps.Labels[BoringImportSteps::SoftwareName]);
    lblCommentValue->setText(m_steps.Labels[BoringImportSteps::Comment]);
}

void frmImportBORING::ShowMediaInfo(const QString& folder) {
    QString kind;
    QString required;
    m_steps.ShowMediaInfo(folder, txtBoringXML->text(), kind, required);
    lblMediaTypeValue->setText(kind);
    lblMediaRequiredValue->setText(required);
}

void frmImportBORING::cmdSelect_Click() {
    // A geology part without BORING.XML (a task without borings) is chosen by one of its lists.
    const QString file = ChooseFile(QStringLiteral("BORING.XML ファイル (BORING.XML)|BORING.XML|"
                                                   "BORING.XML のない地質データの管理ファイル|"
                                                   "OTHRFLS.XML;COREPIC.XML;GRNDTST.XML;STLIST.XML"),
                                    QStringLiteral("BORING.XML の選択"), QStringLiteral("BORING.XML"));
    if (!file.isEmpty() && CheckBoringXML(file)) {
        txtBoringXML->setText(file);
        cmdNext->setEnabled(true);
    }
}

void frmImportBORING::cmdSaveTo_Click() {
    const QString chosen =
        BrowseFolder(txtSaveTo, mdlAppCommon::GetFormalTitle() + QStringLiteral(" データの保存先を選択してください。"));
    if (!chosen.isEmpty())
        ShowMediaInfo(chosen);
}

void frmImportBORING::RunImport() {
    RunBusy([this] {
        m_steps.RunImport(this, txtBoringXML->text(), optReplace->isChecked(), m_currentKojiFile, txtSaveTo->text());
    });
    txtFinish->setPlainText(m_steps.CreateLog);
    SelectPage(6);
}

}  // namespace DvXMLD2
