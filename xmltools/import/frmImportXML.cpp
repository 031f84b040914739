/*
 * Lays out the wizard that imports a whole delivery and connects the base form to the steps that
 * do the work. The constructor adds six pages in the order they are shown and registers the labels
 * that the base fills from the source check and the media query. The remaining methods read the
 * index path and the save folder from their fields when called and pass them to m_steps. There is
 * no replace option here: the target is the folder in the save field.
 */
#include "xmltools/import/frmImportXML.h"

#include "common/PathRule.h"
#include "common/mdlAppCommon.h"
#include "platform/base/LineBreak.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace DvXMLD2 {

// The file filter is a list of caption and pattern pairs separated by bars. It has two pairs, so
// either INDEX_D.XML or INDEX_ED.XML can be picked, although the dialog title and page 2 name only
// the first.
frmImportXML::frmImportXML(QWidget* parent)
    : ImportWizardForm(
          parent, QStringLiteral("frmImportXML"), QStringLiteral("提出データ読み込みウィザード"), 5025,
          {QStringLiteral(
               "提出データの読み込みは完了していません。中断した場合は最初から読み込み直す必要があります。") +
               kCrLf + kCrLf + QStringLiteral("提出データの読み込みを中断しますか?"),
           QStringLiteral("ユーザーにより提出データの読み込みが中断されました。"),
           QStringLiteral("提出データの読み込みは完了していません。") + kCrLf + QStringLiteral("作業を中止しますか？"),
           QStringLiteral("土木設計業務用 提出データ　(INDEX_D.XML)|INDEX_D.XML|電気通信設備用 "
                          "提出データ　(INDEX_ED.XML)|INDEX_ED.XML"),
           QStringLiteral("INDEX_D.XMLの選択"), QString(), QStringLiteral("OpenFile")}) {
    // Set in the body because m_steps does not exist yet while the base form is being constructed.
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
        // Without wrapping, a label asks for the full width of its text, and these long notices
        // would force the page wider.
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
    // The returned field is the single source of the index path: the target check, the summary and
    // the run all read it from here.
    txtIndexDXML = AddSourceRow(page2, l2, "txtIndexDXML");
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
    // In the order of the values the check reads.
    SetSourceLabels({lblGyomuNoValue, lblGyomuCodeValue, lblGyomuNameValue, lblOrderNameValue, lblCompNameValue});
    l2->addWidget(fraKoji);
    l2->addStretch();
    tabWizard->addTab(page2, QStringLiteral("2"));

    // 3: the target folder.
    auto* page3 = new QWidget;
    auto* l3 = new QVBoxLayout(page3);
    l3->addWidget(new QLabel(QStringLiteral("読み込んだデータの保存先フォルダを指定してください。"), page3));
    AddTargetRow(page3, l3);
    auto* fraMedia = new QGroupBox(QStringLiteral("メディア情報"), page3);
    fraMedia->setObjectName(QStringLiteral("fraMedia"));
    auto* form3 = new QFormLayout(fraMedia);
    lblMediaTypeValue = ValueLabel(fraMedia, "lblMediaTypeValue");
    lblMediaFreeValue = ValueLabel(fraMedia, "lblMediaFreeValue");
    // The order matters: the first label takes the kind and the second the space, matching
    // ReadMediaInfo.
    SetMediaLabels(lblMediaTypeValue, lblMediaFreeValue);
    form3->addRow(QStringLiteral("種類:"), lblMediaTypeValue);
    form3->addRow(QStringLiteral("空き容量:"), lblMediaFreeValue);
    l3->addWidget(fraMedia);
    l3->addStretch();
    tabWizard->addTab(page3, QStringLiteral("3"));

    // 4: summary.
    auto* page4 = new QWidget;
    auto* l4 = new QVBoxLayout(page4);
    l4->addWidget(new QLabel(QStringLiteral("以下の内容の提出データを読み込みます。"), page4));
    AddSummary(page4, l4);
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
    AddResult(page6, l6);
    tabWizard->addTab(page6, QStringLiteral("6"));

    // Called once the sixth page is in place, so that the base finds the tab control complete.
    FinishPages();
}

QString frmImportXML::TargetPrompt() const {
    return mdlAppCommon::GetTitle() + QStringLiteral(" データの保存先を選択してください。");
}

// The folder holding the index file is the source that the save folder is checked against. It is
// taken from the field at each call, so going back and choosing another index file changes the
// result. Blanks around the typed path are cut off first.
bool frmImportXML::CheckTarget(const QString& folder) {
    return m_steps.CheckSaveFolder(folder, PathRule::FolderOf(txtIndexDXML->text().trimmed()));
}

// Built from the fields as they stand at the call, so the text matches what RunSteps would pass if
// nothing is edited in between.
QString frmImportXML::Summary() const { return m_steps.Summary(txtIndexDXML->text(), txtSaveTo->text()); }

// The import runs inside this call, and its outcome is left in m_steps for Succeeded and RunLog.
// Qt keeps override cursors on a stack, so each one set must be restored exactly once. A return
// added between the two calls would leave the wait cursor showing over the whole application.
void frmImportXML::RunSteps() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_steps.RunImport(this, txtIndexDXML->text(), txtSaveTo->text());
    QApplication::restoreOverrideCursor();
}

}  // namespace DvXMLD2
