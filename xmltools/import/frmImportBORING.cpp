/*
 * Lays out the geology import wizard page by page and answers the base form's questions about
 * source, target and run. The constructor adds the pages in the order they are shown, hands the
 * labels to fill to the base, and ends by choosing the starting option. The checks and the import
 * itself are done by m_steps, which receives the paths typed into the form. The replace button's
 * state is shared by the target check, the summary and the run, so all three follow the same
 * choice.
 */
#include "xmltools/import/frmImportBORING.h"

#include "common/PathRule.h"
#include "common/basFileExist.h"
#include "common/mdlAppCommon.h"
#include "xmltools/import/CImportXMLBORING.h"
#include "platform/base/LineBreak.h"

#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace DvXMLD2 {

namespace {

// Each text becomes a word-wrapped label, stacked from the top, and the caller adds its own
// controls below them. Callers cast the page's layout to QVBoxLayout without a check, so the
// layout type set here must not change alone. An empty list gives a page without a heading.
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
    // The count is taken before the page is added, so the first page is titled 1 and the last of
    // the six is titled 6.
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
           QStringLiteral("地質データの読み込みは完了していません。") + kCrLf + QStringLiteral("作業を中止しますか？"),
           // A geology part without BORING.XML (a task without borings) is chosen by one of its lists.
           QStringLiteral("BORING.XML ファイル (BORING.XML)|BORING.XML|"
                          "BORING.XML のない地質データの管理ファイル|"
                          "OTHRFLS.XML;COREPIC.XML;GRNDTST.XML;STLIST.XML"),
           QStringLiteral("BORING.XML の選択"), QStringLiteral("BORING.XML"), QStringLiteral("OpenFileBoring")}) {
    // m_steps is a member and is constructed after the base form, so it can be given this form
    // only here in the body.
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
    txtBoringXML = AddSourceRow(page2, l2, "txtBoringXML");
    // The label stands above the row and so is made first, but it can be tied to the field only
    // once AddSourceRow has returned it. The tie makes Alt+F move the focus to the field.
    boringLabel->setBuddy(txtBoringXML);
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
    // In the order of the values the check reads.
    SetSourceLabels({lblBoringNameValue, lblBoringCommentValue, lblSoftwareNameValue, lblCommentValue});
    l2->addWidget(fraXml);
    // The stretch takes up the spare height, so the rows stay together at the top of the page.
    l2->addStretch();

    QWidget* page3 = AddPage(
        tabWizard,
        {QStringLiteral("データの保存先を選択してください。"),
         QStringLiteral("読み込んだデータをどこに保存するか選択してください。"),
         QStringLiteral("読み込んできた電子納品データから作成されるデータをどこへ保存するか指定してください。保存"
                        "先にはすべてのデータを読み込むための十分な空き容量が必要です。")});
    auto* l3 = static_cast<QVBoxLayout*>(page3->layout());
    // Both radio buttons have the page as parent, which makes them exclusive: checking one clears
    // the other. Moving one into another container would break that, and with it every test that
    // looks at just one of them.
    optReplace = new QRadioButton(QStringLiteral("現在、編集中の業務の地質データを置き換える(&R)"), page3);
    optReplace->setObjectName(QStringLiteral("optReplace"));
    optNewTask = new QRadioButton(QStringLiteral("新しい業務を作成して追加する(&C)"), page3);
    optNewTask->setObjectName(QStringLiteral("optNewTask"));
    l3->addWidget(optReplace);
    l3->addWidget(optNewTask);
    auto* saveToLabel = new QLabel(QStringLiteral("保存先(&T):"), page3);
    l3->addWidget(saveToLabel);
    AddTargetRow(page3, l3);
    saveToLabel->setBuddy(txtSaveTo);
    auto* fraMedia = new QGroupBox(QStringLiteral("メディア情報"), page3);
    auto* form3 = new QFormLayout(fraMedia);
    form3->setContentsMargins(8, 2, 8, 2);
    form3->setVerticalSpacing(0);
    lblMediaTypeValue = ValueLabel(fraMedia, "lblMediaTypeValue");
    lblMediaRequiredValue = ValueLabel(fraMedia, "lblMediaRequiredValue");
    // The kind comes first and the space second, as in ReadMediaInfo's results.
    SetMediaLabels(lblMediaTypeValue, lblMediaRequiredValue);
    form3->addRow(QStringLiteral("メディアの種類:"), lblMediaTypeValue);
    form3->addRow(QStringLiteral("必要な空き容量:"), lblMediaRequiredValue);
    l3->addWidget(fraMedia);
    l3->addStretch();

    QWidget* page4 = AddPage(tabWizard, {QStringLiteral("地質データの読み込み開始"),
                                         QStringLiteral("以下の内容の提出データを読み込みます。")});
    auto* l4 = static_cast<QVBoxLayout*>(page4->layout());
    AddSummary(page4, l4);
    l4->addWidget(new QLabel(QStringLiteral("続行するには、[次へ] をクリックしてください。"), page4));

    QWidget* page5 =
        AddPage(tabWizard, {QStringLiteral("提出データを読込んでいます"),
                            QStringLiteral("提出データを読み込んでいます。作業が終わるまでしばらくお待ちください。"),
                            QStringLiteral("提出データを読み込んでいます。中断する場合は、[キャンセル] "
                                           "をクリックしてください。")});
    AddProgress(page5, static_cast<QVBoxLayout*>(page5->layout()));

    QWidget* page6 = AddPage(tabWizard, {QStringLiteral("地質データ読み込みウィザードを完了しました")});
    auto* l6 = static_cast<QVBoxLayout*>(page6->layout());
    auto* detailLabel = new QLabel(QStringLiteral("詳細(&D):"), page6);
    l6->addWidget(detailLabel);
    AddResult(page6, l6);
    detailLabel->setBuddy(txtFinish);
    l6->addWidget(new QLabel(QStringLiteral("ウィザードを閉じるには、[完了] をクリックしてください。"), page6));

    FinishPages();
    // Listening to one button is enough, because choosing the new task clears this one and so
    // emits its signal too.
    connect(optReplace, &QRadioButton::toggled, this, &frmImportBORING::OptionChanged);
    // This has to follow all the pages: it touches both radio buttons, and through OptionChanged
    // the save field, its button and the check box. The form starts with an empty task path until
    // a caller sets one.
    SetCurrentKojiFile(QString());
}

// The replace option can be chosen only while the task file exists. Otherwise it is disabled and
// the new task is selected, so a replace is not left checked without a task to replace. Any choice
// the user made before the call is overridden.
void frmImportBORING::SetCurrentKojiFile(const QString& path) {
    m_currentKojiFile = path;
    const bool task = basFileExist::FileExists(path);
    optReplace->setEnabled(task);
    if (task)
        optReplace->setChecked(true);
    else
        optNewTask->setChecked(true);
    // Needed although the signal is connected: Qt emits toggled only on a change. In the
    // constructor the replace button is unchecked before and after, so without this call the
    // fields would not get their starting state.
    OptionChanged();
}

// The save folder and the check box can be edited for a new task only. The box is ticked again on
// each call, for either option, so a user who clears it, switches to replace and then back finds
// it ticked.
void frmImportBORING::OptionChanged() {
    const bool newTask = !optReplace->isChecked();
    txtSaveTo->setEnabled(newTask);
    cmdSaveTo->setEnabled(newTask);
    chkOpenThisFile->setEnabled(newTask);
    chkOpenThisFile->setChecked(true);
}

// The geology folder is worked out afresh from the source field, so a file changed on an earlier
// page is taken into account. A replace ignores the folder argument and checks the source against
// the open task. Mind the argument order: the source comes first in the replace check and second
// in the folder check.
bool frmImportBORING::CheckTarget(const QString& folder) {
    const QString geology = CImportXMLBORING::GeologyFolderOf(txtBoringXML->text().trimmed());
    if (optReplace->isChecked())
        return m_steps.CheckReplaceSource(geology, m_currentKojiFile);
    return m_steps.CheckSaveFolder(folder, geology);
}

bool frmImportBORING::TargetIsNewFolder() const { return optNewTask->isChecked(); }

void frmImportBORING::ReadMediaInfo(const QString& folder, QString& kind, QString& space) const {
    m_steps.ShowMediaInfo(folder, txtBoringXML->text(), kind, space);
}

QString frmImportBORING::TargetPrompt() const {
    return mdlAppCommon::GetFormalTitle() + QStringLiteral(" データの保存先を選択してください。");
}

// A replace shows the folder of the open task's file, since the save field is disabled then and
// its text is not the target.
QString frmImportBORING::Summary() const {
    const QString target = optReplace->isChecked() ? PathRule::FolderOf(m_currentKojiFile) : txtSaveTo->text();
    return m_steps.Summary(txtBoringXML->text(), target);
}

// Both possible targets are passed along with the flag that tells them apart. The outcome stays in
// m_steps, where Succeeded and RunLog read it after the run.
void frmImportBORING::RunSteps() {
    m_steps.RunImport(this, txtBoringXML->text(), optReplace->isChecked(), m_currentKojiFile, txtSaveTo->text());
}

}  // namespace DvXMLD2
