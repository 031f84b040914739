/*
 * Runs a six-page wizard that brings photo data into a task, from a submitted PHOTO.XML
 * (m_readType 0) or a Photo.ivg data file (1). GoNext and GoBack go through SelectPage, where
 * BeforePage may refuse a page and sets the buttons, and AfterPage does the page's work. Reaching
 * page 5 runs the import to its end inside that call and then moves on to page 6. The importer
 * gets the form as its owner; while it works, the Cancel button just sets a flag, which
 * QuestionCancel turns into a question.
 */
#include "xmltools/photoimport/frmImportPHOTO.h"

#include "common/CSHBF.h"
#include "common/ComponentFactory.h"
#include "common/PathRule.h"
#include "common/StringTable.h"
#include "common/basFileIO.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"
#include "platform/xml/DvXml.h"
#include "taskdb/mdlAppDataFolder.h"
#include "xmltools/photoimport/CImportPHOTOXML.h"
#include "xmltools/photoimport/PhotoDataImport.h"
#include "xmltools/photoimport/PhotoXmlReader.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskFiles.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QVBoxLayout>
#include <memory>

namespace DvXMLD2 {

namespace {

// Pages are numbered from 1 throughout the form, while the QStackedWidget counts from 0;
// SelectPage converts, so page 3 is index 2.
constexpr int kPageCount = 6;
const QString kStringTableName = QStringLiteral("DvXMLD2");
// The characters a folder name may not hold (besides ":"), and the list the message shows.
const QString kRefusedCharacters = QStringLiteral("\\:,;*\"<>|");

// Many labels are made with no text: ApplyCaptions writes those whose wording changes with the
// kind of source, and the checks of file and folder fill the values.
QLabel* Label(const QString& text, QWidget* parent, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

// The text of an element found by a path of string-table ids below the root; "" when missing.
// The text of the element at the path of names (string-table ids) from the first element below the
// root named by the first of them; empty when there is none.
QString ElementText(const QHash<QString, DvXml::Node>& firstBelowRoot, std::initializer_list<long> ids) {
    // node is null only until the first name is matched, as a miss returns at once. So the first
    // id is looked up in the hash of elements below the root, and each later one among the
    // children of the node before it: {20003, 20061, 20082} goes three levels down and gives the
    // text of the last.
    DvXml::Node node;
    for (long id : ids) {
        const QString name = StringTable::Text(kStringTableName, id);
        DvXml::Node found;
        if (node.isNull()) {
            found = firstBelowRoot.value(name);
        } else {
            for (const DvXml::Node& child : node.childNodes())
                if (child.nodeType() == DvXml::NODE_ELEMENT && child.nodeName() == name) {
                    found = child;
                    break;
                }
        }
        if (!found)
            return QString();
        node = found;
    }
    return node.text();
}

}  // namespace

// BuildPages has to come first, since the rest of the constructor touches the widgets it makes.
// The empty path given to SetCurrentKojiFile leaves a new task as the one choice until a caller
// names an open task file. BeforePage(1) sets the buttons of the first page without going through
// SelectPage.
frmImportPHOTO::frmImportPHOTO(QWidget* parent) : QDialog(parent) {
    // CustomizeWindowHint with just the title hint asks for a title bar without a close button, so
    // the usual ways out are Cancel and Escape, which both end in OnCancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    BuildPages();
    m_canceled = false;
    for (QLabel* l : lblKojiInfoValue)
        l->clear();
    lblMediaTypeValue->clear();
    lblMediaFreeValue->clear();
    lblStatus1->clear();
    lblStatus2->clear();
    SetReadType(0);
    SetCurrentKojiFile(QString());
    pages->setCurrentIndex(0);
    BeforePage(1);
}

frmImportPHOTO::~frmImportPHOTO() = default;

// The order in which the pages are added fixes their numbers. Handlers connected here reach
// widgets that are made further down, such as cmdNext and chkOpenThisFile, so no field with a
// handler may get a text, and no target option may be checked, before the method is done.
void frmImportPHOTO::BuildPages() {
    // At 15 twips to the pixel, 8670 by 5040 gives 578 by 336. The last line of the method lets
    // the dialog grow beyond this when the layout asks for more, but not shrink below it.
    resize(578, 336);  // 8670 x 5040 twips
    auto* outer = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    outer->addWidget(pages, 1);
    auto page = [&]() {
        auto* w = new QWidget(pages);
        auto* l = new QVBoxLayout(w);
        pages->addWidget(w);
        return std::make_pair(w, l);
    };
    {  // 1 welcome
        auto [w, l] = page();
        lblInfo[0] = Label(QString(), w, true);
        lblInfo[1] = Label(QString(), w);
        l->addWidget(lblInfo[0]);
        l->addWidget(lblInfo[1]);
        l->addStretch();
        l->addWidget(Label(QStringLiteral("続行するには、[次へ] をクリックしてください。"), w));
    }
    {  // 2 source file
        auto [w, l] = page();
        for (int i : {0, 1, 2}) {
            lblKoji[i] = Label(QString(), w, i == 0);
            l->addWidget(lblKoji[i]);
        }
        lblKoji[3] = Label(QString(), w);
        l->addWidget(lblKoji[3]);
        auto* row = new QHBoxLayout();
        txtIndexCXML = new QLineEdit(w);
        txtIndexCXML->setObjectName(QStringLiteral("txtIndexCXML"));
        txtIndexCXML->setReadOnly(true);
        txtIndexCXML->installEventFilter(this);
        cmdSelect = new QPushButton(QStringLiteral("選択(&S)..."), w);
        lblKoji[3]->setBuddy(txtIndexCXML);
        row->addWidget(txtIndexCXML, 1);
        row->addWidget(cmdSelect);
        l->addLayout(row);
        fraKoji = new QGroupBox(w);
        auto* grid = new QVBoxLayout(fraKoji);
        for (int i = 0; i < 4; ++i) {
            auto* r = new QHBoxLayout();
            lblKojiInfo[i] = Label(QString(), fraKoji);
            lblKojiInfoValue[i] = Label(QString(), fraKoji);
            r->addWidget(lblKojiInfo[i]);
            r->addWidget(lblKojiInfoValue[i], 1);
            grid->addLayout(r);
        }
        lblKojiInfo[0]->setText(QStringLiteral("工事番号:"));
        lblKojiInfo[1]->setText(QStringLiteral("工事名称:"));
        l->addWidget(fraKoji);
        connect(cmdSelect, &QPushButton::clicked, this, &frmImportPHOTO::OnSelectFile);
        // The field is read-only and OnSelectFile fills it just with a file that passed the check,
        // so a text here is enough to let page 2 go on. On other pages an empty field does not
        // block Next.
        connect(txtIndexCXML, &QLineEdit::textChanged, this,
                [this](const QString& t) { cmdNext->setEnabled(CurrentPage() != 2 || !t.isEmpty()); });
    }
    {  // 3 target
        auto [w, l] = page();
        l->addWidget(Label(QStringLiteral("データの保存先を選択してください。"), w, true));
        l->addWidget(Label(QStringLiteral("読み込んだデータをどこに保存するか選択してください。"), w));
        lblKoji[5] = Label(QString(), w);
        l->addWidget(lblKoji[5]);
        const char* const options[] = {"現在、編集中の業務の写真データを置き換える(&R)",
                                       "現在、編集中の業務の写真データに追加する(&A)",
                                       "新しい業務を作成して追加する(&C)"};
        for (int i = 0; i < 3; ++i) {
            optKoji[i] = new QRadioButton(QString::fromUtf8(options[i]), w);
            l->addWidget(optKoji[i]);
            // A change of option sends toggled from the button switched off as well as from the
            // one switched on; acting on the second alone runs OnTargetOption once per choice.
            connect(optKoji[i], &QRadioButton::toggled, this, [this](bool on) {
                if (on)
                    OnTargetOption();
            });
        }
        auto* row = new QHBoxLayout();
        QLabel* saveToLabel = Label(QStringLiteral("保存先(&T):"), w);
        row->addWidget(saveToLabel);
        txtSaveTo = new QLineEdit(w);
        saveToLabel->setBuddy(txtSaveTo);
        txtSaveTo->setObjectName(QStringLiteral("txtSaveTo"));
        txtSaveTo->setEnabled(false);
        txtSaveTo->installEventFilter(this);
        cmdSaveTo = new QPushButton(QStringLiteral("選択(&S)..."), w);
        row->addWidget(txtSaveTo, 1);
        row->addWidget(cmdSaveTo);
        l->addLayout(row);
        auto* media = new QGroupBox(QStringLiteral("メディア情報"), w);
        auto* ml = new QVBoxLayout(media);
        auto* r1 = new QHBoxLayout();
        r1->addWidget(Label(QStringLiteral("メディアの種類:"), media));
        lblMediaTypeValue = Label(QString(), media);
        r1->addWidget(lblMediaTypeValue, 1);
        auto* r2 = new QHBoxLayout();
        r2->addWidget(Label(QStringLiteral("必要な空き容量:"), media));
        lblMediaFreeValue = Label(QString(), media);
        r2->addWidget(lblMediaFreeValue, 1);
        ml->addLayout(r1);
        ml->addLayout(r2);
        l->addWidget(media);
        chkImportKoji = new QCheckBox(w);
        chkImportKoji->setChecked(true);
        l->addWidget(chkImportKoji);
        connect(cmdSaveTo, &QPushButton::clicked, this, &frmImportPHOTO::OnSelectFolder);
        // An emptied field also drops the media values, as they belonged to the former path. Next
        // is touched only while page 3 is shown, because GoNext fills this field from page 2,
        // where the button follows another rule.
        connect(txtSaveTo, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (t.isEmpty()) {
                lblMediaTypeValue->clear();
                lblMediaFreeValue->clear();
            }
            if (CurrentPage() == 3)
                cmdNext->setEnabled(!t.isEmpty());
        });
    }
    {  // 4 confirm
        auto [w, l] = page();
        lblConfirm[0] = Label(QString(), w, true);
        lblConfirm[1] = Label(QString(), w);
        txtConfirm = new QPlainTextEdit(w);
        txtConfirm->setReadOnly(true);
        l->addWidget(lblConfirm[0]);
        l->addWidget(lblConfirm[1]);
        l->addWidget(txtConfirm, 1);
        l->addWidget(Label(QStringLiteral("続行するには、[次へ] をクリックしてください。"), w));
    }
    {  // 5 progress
        auto [w, l] = page();
        for (int i = 0; i < 3; ++i) {
            lblAction[i] = Label(QString(), w, i == 0);
            l->addWidget(lblAction[i]);
        }
        lblStatus1 = Label(QString(), w);
        lblStatus2 = Label(QString(), w);
        pbrStatus = new QProgressBar(w);
        pbrStatus->setRange(0, 100);
        l->addWidget(lblStatus1);
        l->addWidget(lblStatus2);
        l->addWidget(pbrStatus);
        l->addStretch();
    }
    {  // 6 finish
        auto [w, l] = page();
        lblFinish0 = Label(QString(), w, true);
        l->addWidget(lblFinish0);
        QLabel* detailLabel = Label(QStringLiteral("詳細(&D):"), w);
        l->addWidget(detailLabel);
        txtFinish = new QPlainTextEdit(w);
        detailLabel->setBuddy(txtFinish);
        txtFinish->setReadOnly(true);
        l->addWidget(txtFinish, 1);
        chkOpenThisFile = new QCheckBox(QStringLiteral("読み込んだデータを開く(&O)"), w);
        chkOpenThisFile->setChecked(true);
        l->addWidget(chkOpenThisFile);
        l->addWidget(Label(QStringLiteral("ウィザードを閉じるには、[完了] をクリックしてください。"), w));
    }
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    cmdBack = new QPushButton(QStringLiteral("< 戻る(&B)"), this);
    cmdNext = new QPushButton(QStringLiteral("次へ(&N) >"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdBack->setVisible(false);
    cmdNext->setDefault(true);
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);
    connect(cmdBack, &QPushButton::clicked, this, &frmImportPHOTO::GoBack);
    connect(cmdNext, &QPushButton::clicked, this, &frmImportPHOTO::GoNext);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportPHOTO::OnCancel);
    resize(size().expandedTo(sizeHint()));
}

QString frmImportPHOTO::KindText() const {
    return m_readType == 1 ? QStringLiteral("Imvaraデータ") : QStringLiteral("写真提出データ");
}

// Besides the wording, the meaning of the third and fourth value rows changes with the kind:
// software name and media note for PHOTO.XML, start and end date for Photo.ivg. The methods that
// fill the rows and BuildConfirmText go by these positions, so a change here has to be made there
// too.
void frmImportPHOTO::ApplyCaptions() {
    const bool ivg = m_readType == 1;
    const QString kind = ivg ? QStringLiteral("Imvara データ") : QStringLiteral("写真提出データ");
    setWindowTitle(kind + QStringLiteral("読み込みウィザード"));
    lblInfo[0]->setText(kind + QStringLiteral("の読み込みウィザードを始めます。"));
    lblKoji[5]->setText(QStringLiteral("読み込んできた") + kind +
                        QStringLiteral("から作成されるデータをどこへ保存するか指定してください。保存先にはすべてのデー"
                                       "タを読み込むための十分な空き容量が必要です。"));
    lblConfirm[0]->setText(kind + QStringLiteral("の読み込み開始"));
    lblConfirm[1]->setText(QStringLiteral("以下の内容の") + kind + QStringLiteral("を読み込みます。"));
    lblAction[0]->setText(kind + QStringLiteral("を読み込んでいます"));
    lblAction[1]->setText(kind + QStringLiteral("を読み込んでいます。作業が終るまでしばらくお待ちください。"));
    lblAction[2]->setText(kind +
                          QStringLiteral("を読み込んでいます。中断する場合は、[キャンセル] をクリックしてください。"));
    lblFinish0->setText(kind + QStringLiteral("読み込みウィザードを完了しました"));
    lblInfo[1]->setText(ivg ? QStringLiteral("このウィザードに従って、Imvara で作成した写真データを読み込みましょう。")
                            : QStringLiteral("このウィザードに従って、デジタル写真管理情報基準（案）に準拠して作成、提"
                                             "出されたXMLデータを読み込みましょう。"));
    lblKoji[0]->setText(ivg ? QStringLiteral("読み込むImvaraデータを選択してください。")
                            : QStringLiteral("メディアを挿入して、PHOTO.XMLを選択してください。"));
    lblKoji[1]->setText(
        ivg ? QStringLiteral("Imvara で作成したPhoto.ivgを選択してください。")
            : QStringLiteral("提出メディアを挿入して、写真の情報が記録されたPHOTO.XMLを選択してください。"));
    lblKoji[2]->setText(
        ivg ? QStringLiteral(
                  "［選択(S)...]をクリックして、Imvara で作成したPhoto.ivgを選択して［開く］をクリックしてください。")
            : QStringLiteral(
                  "提出されたメディアを挿入してください。メディアが複数ある場合は1枚目を挿入してください。［選択(S)...]"
                  "をクリックして、提出メディアの中のPHOTO.XMLを選択して［開く］をクリックしてください。"));
    lblKoji[3]->setText(ivg ? QStringLiteral("選択されたPhoto.ivg(&F):") : QStringLiteral("選択されたPHOTO.XML(&F):"));
    chkImportKoji->setText(ivg ? QStringLiteral("Imvaraデータに工事情報がある場合には読み込む(&K)")
                               : QStringLiteral("PHOTO.XMLに工事情報がある場合には読み込む(&K)"));
    fraKoji->setTitle(ivg ? QStringLiteral("工事情報") : QStringLiteral("XML情報"));
    lblKojiInfo[2]->setText(ivg ? QStringLiteral("工事開始日:") : QStringLiteral("ソフトウェア名:"));
    lblKojiInfo[3]->setText(ivg ? QStringLiteral("工事終了日:") : QStringLiteral("媒体情報予備:"));
}

// The captions are rewritten only when the kind changes. The chosen file and the values shown stay
// as they are, so the kind has to be set before a file is picked.
void frmImportPHOTO::SetReadType(qint32 type) {
    if (type == m_readType)
        return;
    m_readType = type;
    ApplyCaptions();
}

// Replacing and adding need an existing task file, so without one both options are disabled and
// the new task is picked. OnTargetOption is also called directly, since setChecked sends no signal
// when the option was already on.
void frmImportPHOTO::SetCurrentKojiFile(const QString& path) {
    m_currentKojiFile = path;
    const bool open = !path.isEmpty() && QFileInfo(path).isFile();
    optKoji[0]->setEnabled(open);
    optKoji[1]->setEnabled(open);
    (open ? optKoji[0] : optKoji[2])->setChecked(true);
    OnTargetOption();
}

// Only a new task has a folder to choose, and only there may the user decide whether the data is
// opened at the end. For an existing task the tick is set and locked, so OnCancel stores True for
// it.
void frmImportPHOTO::OnTargetOption() {
    const bool newTask = optKoji[2]->isChecked();
    txtSaveTo->setEnabled(newTask);
    cmdSaveTo->setEnabled(newTask);
    chkOpenThisFile->setEnabled(newTask);
    chkOpenThisFile->setChecked(true);
}

// ---- Owner ------------------------------------------------------------------------------------------

void frmImportPHOTO::UpdateProgress(double percentage) {
    // percentage runs from 0 to 100 and the result is cut to a whole number, so 49.9 shows as 49;
    // anything outside the bar's range is clamped. repaint draws at once, because the import
    // occupies the thread and a plain update would wait for the event loop.
    const int range = pbrStatus->maximum() - pbrStatus->minimum();
    const int value = int(range * percentage / 100);
    pbrStatus->setValue(std::clamp(value, pbrStatus->minimum(), pbrStatus->maximum()));
    repaint();
}

void frmImportPHOTO::UpdateStatus(const QString& status1, const QString& status2) {
    // An empty string means that the line keeps its text, so a caller can change one line without
    // knowing the other.
    if (!status1.isEmpty())
        lblStatus1->setText(status1);
    if (!status2.isEmpty())
        lblStatus2->setText(status2);
    repaint();
}

// Tells the run whether it has to stop. OnCancel just sets m_canceled, so the question is put
// here, at a point where the run can be left. The flag is cleared first: after a No the import
// goes on, and it takes another click to be asked again. A Yes adds a line to the log and marks
// the run as failed for BuildFinishText.
bool frmImportPHOTO::QuestionCancel() {
    if (!m_canceled)
        return false;
    m_canceled = false;
    const int answer =
        MsgBox::Show(QStringLiteral("ウィザードは完了していません。中断した場合は最初からやり直す必要があります。"
                                    "\r\nデータの読み込みを中断しますか?"),
                     MsgBox::vbYesNo | MsgBox::vbQuestion | MsgBox::vbDefaultButton2, windowTitle(), this);
    if (answer != MsgBox::vbYes)
        return false;
    const QString line = QStringLiteral("ユーザーにより") + KindText() + QStringLiteral("の読み込みが中断されました。");
    m_createLog = m_createLog.isEmpty() ? line : m_createLog + QStringLiteral("\r\n") + line;
    m_errorFlag = true;
    return true;
}

// ---- Pages ------------------------------------------------------------------------------------------

bool frmImportPHOTO::BeforePage(int page) {
    // A false result keeps the wizard where it is, as SelectPage then switches nothing. That is
    // why page 5 does its check before it hides the buttons: after a refusal page 4 still has
    // them.
    switch (page) {
    case 1:
        cmdBack->setVisible(false);
        cmdNext->setVisible(true);
        cmdNext->setEnabled(true);
        return true;
    case 2:
        cmdBack->setVisible(true);
        cmdNext->setVisible(true);
        cmdNext->setEnabled(!txtIndexCXML->text().isEmpty());
        return true;
    case 3:
    case 4:
        cmdBack->setVisible(true);
        cmdNext->setVisible(true);
        // Page 4 can go on in any case. Page 3 needs a folder only for a new task; for an existing
        // one the target is the folder of the task file, and the field may be empty.
        cmdNext->setEnabled(page == 4 || !txtSaveTo->text().isEmpty() || !optKoji[2]->isChecked());
        return true;
    case 5:
        // The source is checked once more right before the run, as the medium may have been taken
        // out or the file changed since page 2.
        if (!CheckSourceFile(txtIndexCXML->text().trimmed()))
            return false;
        cmdBack->setVisible(false);
        cmdNext->setVisible(false);
        return true;
    case 6:
        cmdBack->setVisible(false);
        cmdNext->setVisible(false);
        // From here on the same button finishes the wizard; OnCancel tells its roles apart by the
        // page.
        cmdCancel->setText(QStringLiteral("完了(&F)"));
        return true;
    default: return false;
    }
}

// The import runs inside this call and holds it until the end. The nested SelectPage(6) then shows
// the result, so the SelectPage(5) made by GoNext returns with the wizard already on page 6.
// BuildFinishText comes before that step and after the run, since it reads the log and the flags
// the run has left.
void frmImportPHOTO::AfterPage(int page) {
    if (page == 4) {
        BuildConfirmText();
    } else if (page == 5) {
        m_cutFlag = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (m_readType == 0)
            ImportPhotoXml();
        else
            CreateTaskFromPhotoData();
        QApplication::restoreOverrideCursor();
        BuildFinishText();
        SelectPage(6);
    }
}

// The order counts: BeforePage may still refuse, then the page is shown, and AfterPage works last,
// so that the progress page is the current one while the import runs.
bool frmImportPHOTO::SelectPage(int page) {
    if (page < 1 || page > kPageCount || !BeforePage(page))
        return false;
    pages->setCurrentIndex(page - 1);
    AfterPage(page);
    return true;
}

// Checks the page being left and moves on if it passes. The dialog is disabled meanwhile, so a
// second click cannot start another step. Override cursors form a stack in Qt, so each
// setOverrideCursor here needs its own restore.
void frmImportPHOTO::GoNext() {
    const int page = CurrentPage();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    bool go = true;
    if (page == 2) {
        if (m_readType == 0 && !CheckPhotoXmlFile(txtIndexCXML->text().trimmed()))
            go = false;
        // A folder is proposed only while the field is empty, so one the user chose survives going
        // back and forth. The proposal uses the construction name, which the check of the source
        // file has put into its label; it must therefore come after that check.
        if (go && txtSaveTo->text().isEmpty()) {
            txtSaveTo->setText(ProposedFolder());
            ShowSaveToMediaInfo(txtSaveTo->text());
        }
    } else if (page == 3) {
        // The checks below may ask whether to make the folder, so the dialog and the normal cursor
        // are given back for that time and taken away again afterwards. CheckSourceApart comes
        // first because CheckSaveToFolder can create folders, and none should be made for a target
        // that is refused anyway.
        setEnabled(true);
        QApplication::restoreOverrideCursor();
        go = CheckSourceApart() && (!optKoji[2]->isChecked() || CheckSaveToFolder(txtSaveTo->text()));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setEnabled(false);
        if (go && optKoji[2]->isChecked())
            ShowSaveToMediaInfo(txtSaveTo->text());
    }
    setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (go && page < kPageCount)
        SelectPage(page + 1);
}

void frmImportPHOTO::GoBack() {
    if (CurrentPage() >= 2)
        SelectPage(CurrentPage() - 1);
}

// ---- Source file ------------------------------------------------------------------------------------

void frmImportPHOTO::OnSelectFile() {
    const QString expected = m_readType == 0 ? QStringLiteral("PHOTO.XML") : QStringLiteral("Photo.ivg");
    FileDialogs::Request request;
    request.DialogTitle = expected + QStringLiteral("の選択");
    // The filter ignores case: the pattern in both spellings.
    request.Filter = expected + QStringLiteral(" ファイル (") + expected + QStringLiteral(")|") + expected +
                     QLatin1Char(';') + expected.toLower() + QLatin1Char(';') + expected.toUpper();
    // FileName works both ways: it goes in as the proposed name and comes back as the path the
    // user picked.
    request.FileName = expected;
    request.InitDir = m_lastBrowseFolder.isEmpty() ? QDir::homePath() : m_lastBrowseFolder;
    request.Flags = FileDialogs::cdlOFNFileMustExist | FileDialogs::cdlOFNHideReadOnly | FileDialogs::cdlOFNLongNames;
    if (!FileDialogs::ShowOpen(request, this))
        return;
    // The folder is remembered even if the file is then refused, so the next try starts in the
    // same place.
    m_lastBrowseFolder = QFileInfo(request.FileName).absolutePath() + QLatin1Char('/');
    if (CheckSourceFile(request.FileName))
        txtIndexCXML->setText(request.FileName);
}

// Checks the name and the content of the file and fills the four value rows. They are emptied
// first, so a refused file leaves no values behind. The name is compared without regard to case:
// photo.xml passes, photo2.xml does not.
bool frmImportPHOTO::CheckPhotoXmlFile(const QString& path) {
    for (QLabel* l : lblKojiInfoValue)
        l->clear();
    if (!QFileInfo(path).isFile()) {
        MsgBox::Show(QStringLiteral("ファイルが見つかりません。"), MsgBox::vbExclamation, windowTitle(), this);
        return false;
    }
    const QString expected = QStringLiteral("PHOTO.XML");
    if (QFileInfo(path).fileName().compare(expected, Qt::CaseInsensitive) != 0) {
        MsgBox::Show(QStringLiteral("ファイルは ") + expected + QStringLiteral(" ではありません。\r\n") + expected +
                         QStringLiteral("を選択してください。"),
                     MsgBox::vbExclamation, windowTitle(), this);
        return false;
    }
    // Read a record at a time, so that a large file is never held whole: the first element of each
    // name below the root is kept for the values shown. The reader the import would make for the
    // file's edition looks at each record: a file it would refuse is refused here.
    QHash<QString, DvXml::Node> firstBelowRoot;
    // made owns the reader object and edition merely points to it, so made has to live until
    // EndFault has been asked after the read. onRecord uses edition without a test, relying on
    // onRoot having set it or stopped the read.
    QString version;
    std::unique_ptr<QObject> made;
    PhotoXmlReader* edition = nullptr;
    QString fault;
    DvXml::RecordReader reader;
    reader.onRoot = [&](const DvXml::Node& element) {
        version = PhotoXmlReader::VersionOf(element);
        made.reset(ComponentFactory::Create(PhotoXmlReader::ReaderClassFor(version)));
        edition = qobject_cast<PhotoXmlReader*>(made.get());
        if (!edition) {
            fault = PhotoXmlReader::FileFault(Err::Description());
            Err::Clear();  // told in the box below
            return false;
        }
        edition->SetRequirePhotos(true);
        fault = edition->RootFault(element);
        return fault.isEmpty();
    };
    reader.onRecord = [&](const DvXml::Node& record) {
        if (!firstBelowRoot.contains(record.nodeName()))
            firstBelowRoot.insert(record.nodeName(), record);
        fault = edition->RecordFault(record);
        return fault.isEmpty();
    };
    // A file read to its end is still asked for faults that show only then. A read stopped by one
    // of the callbacks keeps the fault that callback gave; for other failures the parser's own
    // reason is shown.
    if (reader.read(path))
        fault = edition ? edition->EndFault() : QString();
    else if (fault.isEmpty() || !reader.stopped())
        fault = reader.parseError().reason;
    if (!fault.isEmpty()) {
        MsgBox::Show(fault, MsgBox::vbExclamation, windowTitle(), this);
        return false;
    }
    // This edition carries no construction data. The first row says so, and the tick is removed
    // and locked, which ImportPhotoXml takes as a no. The name row stays empty, so ProposedFolder
    // uses its default name.
    if (version == QLatin1String("03")) {
        lblKojiInfoValue[0]->setText(
            QStringLiteral("（選択したファイルの適用基準には、工事情報は含まれていません。）"));
        chkImportKoji->setChecked(false);
        chkImportKoji->setEnabled(false);
    } else if (version == QLatin1String("02")) {
        chkImportKoji->setEnabled(true);
        // The rows mean the same in both branches and just the element ids differ: row 0 is the
        // construction number, row 1 the name, row 2 two elements joined by a space for the
        // software, row 3 the media note.
        lblKojiInfoValue[0]->setText(ElementText(firstBelowRoot, {20003, 20061, 20082}));
        lblKojiInfoValue[1]->setText(ElementText(firstBelowRoot, {20003, 20061, 20084}));
        lblKojiInfoValue[2]->setText(ElementText(firstBelowRoot, {20002, 20041}) + QLatin1Char(' ') +
                                     ElementText(firstBelowRoot, {20002, 20042}));
        lblKojiInfoValue[3]->setText(ElementText(firstBelowRoot, {20001, 20024}));
    } else {
        chkImportKoji->setEnabled(true);
        lblKojiInfoValue[2]->setText(ElementText(firstBelowRoot, {20501, 20504}) + QLatin1Char(' ') +
                                     ElementText(firstBelowRoot, {20501, 20505}));
        lblKojiInfoValue[3]->setText(ElementText(firstBelowRoot, {20501, 20506}));
        lblKojiInfoValue[0]->setText(ElementText(firstBelowRoot, {20502, 20542}));
        lblKojiInfoValue[1]->setText(ElementText(firstBelowRoot, {20502, 20544}));
    }
    return true;
}

// The importer's check delivers the values in the order of the rows, so they are copied by index;
// a refusal blanks all four.
bool frmImportPHOTO::CheckPhotoDataFile(const QString& path) {
    PhotoDataImport::FileInfo info;
    const bool accepted = PhotoDataImport::CheckPhotoDataFile(path, windowTitle(), &info);
    for (int i = 0; i < 4; ++i)
        lblKojiInfoValue[i]->setText(accepted ? info.values[i] : QString());
    return accepted;
}

// ---- Target -----------------------------------------------------------------------------------------

QString frmImportPHOTO::ProposedFolder() const {
    // The stored folder is used only if it is still there; otherwise the data folder of the
    // application takes its place.
    QString base = basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Recentd"),
                                              QStringLiteral("Folder1"), QString())
                       .toString();
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = DvD20::mdlAppDataFolder::GetDataFolder(true);
    base = PathRule::RemoveTrailingSeparators(base);
    // The construction name as one path component.
    QString name = lblKojiInfoValue[1]->text();
    // The slash is replaced along with the refused characters, since it would split the name into
    // two folders: A/B:1 becomes A_B_1.
    for (QChar& c : name)
        if (c == QLatin1Char('/') || kRefusedCharacters.contains(c))
            c = QLatin1Char('_');
    // A name made of dots alone is treated like an empty one, because "." and ".." stand for the
    // folder itself and its parent.
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size())
        name = QStringLiteral("業務");
    QString path = base + QLatin1Char('/') + name;
    if (QFileInfo::exists(path)) {
        // The number is counted up until a free name is found: with NAME and NAME1 on the disk the
        // result is NAME2. Nothing is created here; that is left to CheckSaveToFolder.
        for (int n = 1;; ++n)
            if (!QFileInfo::exists(path + QString::number(n)))
                return path + QString::number(n);
    }
    return path;
}

// Accepts the folder for a new task and, after a question, makes it when it does not exist. fail
// shows its message and gives false, so a refusal takes a single return; a No to the question is
// the one refusal without a message.
bool frmImportPHOTO::CheckSaveToFolder(const QString& text) {
    auto fail = [&](const QString& message) {
        MsgBox::Show(message, MsgBox::vbExclamation, windowTitle(), this);
        return false;
    };
    if (text.trimmed().isEmpty())
        return fail(QStringLiteral("フォルダ名が入力されていません。"));
    for (const QChar c : text)
        if (kRefusedCharacters.contains(c))
            return fail(QStringLiteral("フォルダ名には次の文字は使えません。\r\n \\ : , ; * \" < > |"));
    QString path = text.trimmed();
    // One closing slash is dropped, but a lone "/" stays, as it would otherwise turn into an empty
    // path.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!QDir::isAbsolutePath(path))
        return fail(path + QStringLiteral(" は有効なフォルダではありません。"));
    if (QDir(path).exists()) {
        // What a run killed before it made anything left is no task's file; anything else is the user's.
        const QString refusal = DvD20::ImportJournal::NewTaskFolderRefusal(path);
        return refusal.isEmpty() || fail(refusal);
    }
    if (MsgBox::Show(QStringLiteral("'") + path + QStringLiteral("' は存在しません。新しくフォルダを作成しますか？"),
                     MsgBox::vbYesNo | MsgBox::vbInformation, windowTitle(), this) != MsgBox::vbYes)
        return false;
    // The levels made are noted in m_madeFolders. A run that fails or is cancelled passes them to
    // RemoveEmptyLevels, so that a folder made just for the import can go again.
    if (DvD20::ImportJournal::MakeFolderLevels(path, &m_madeFolders))
        return true;
    return fail(QStringLiteral("フォルダを作成できませんでした。"));
}

// Asks the importer in charge whether it refuses this pair of source and target. The XML import is
// given the folder of the source, the data import the file itself. The mode is 0 for replace, 1
// for add and 2 for a new task, the same numbers ImportPhotoXml passes on.
bool frmImportPHOTO::CheckSourceApart() {
    const bool newTask = optKoji[2]->isChecked();
    const QString target = newTask ? PathRule::RemoveTrailingSeparators(txtSaveTo->text().trimmed())
                                   : QFileInfo(m_currentKojiFile).absolutePath();
    if (newTask && !QDir::isAbsolutePath(target))
        return true;  // the folder's own check says what is wrong with it
    const QString source = txtIndexCXML->text().trimmed();
    const int mode = optKoji[0]->isChecked() ? 0 : optKoji[1]->isChecked() ? 1 : 2;
    const QString refusal = m_readType == 0
                                ? CImportPHOTOXML::OwnSourceRefusal(QFileInfo(source).absolutePath(), target, mode)
                                : PhotoDataImport::OwnSourceRefusal(source, target, mode);
    if (refusal.isEmpty())
        return true;
    MsgBox::Show(refusal, MsgBox::vbExclamation, windowTitle(), this);
    return false;
}

QString frmImportPHOTO::DriveKindText(const QString& path) {
    switch (basFileIO::GetDriveType(path)) {
    // The drive type does not separate floppies from other removable media, so the name of the
    // mount point decides.
    case 1: {
        const QString root = basFileIO::GetDriveRoot(path);
        return root.startsWith(QLatin1String("/media/fd")) || root.startsWith(QLatin1String("/mnt/floppy"))
                   ? QStringLiteral("フロッピー ディスク")
                   : QStringLiteral("リムーバブル ディスク");
    }
    case 2: return QStringLiteral("ハード ディスク");
    case 3: return QStringLiteral("ネットワーク ドライブ");
    case 4: return QStringLiteral("CD-ROM");
    case 5: return QStringLiteral("RAM ディスク");
    default: return QStringLiteral("不明");
    }
}

// Estimates the space the data needs. For PHOTO.XML it adds up the files lying directly in PIC and
// DRA beside it, with 4096 bytes on top of each: three files of 100,000 bytes give 312,288. For
// Photo.ivg it takes the data file itself and the existing pictures and drawings of the
// photographs marked for export.
qint64 frmImportPHOTO::RequiredBytes() const {
    const QString source = txtIndexCXML->text().trimmed();
    const QString folder = QFileInfo(source).absolutePath();
    qint64 total = 0;
    if (m_readType == 0) {
        for (const char* sub : {"PIC", "DRA"}) {
            const QString dir = PathRule::FindPath(folder + QLatin1Char('/') + QLatin1String(sub));
            if (dir.isEmpty())
                continue;
            for (const QFileInfo& fi : QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
                total += fi.size() + 4096;
        }
        return total;
    }
    total = QFileInfo(source).size();
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(source, false, true);
    // Without the database the picture names cannot be read, so the estimate is the size of the
    // data file alone.
    if (!db)
        return total;
    QList<QVariantList> rows, drawings;
    db.Execute(QStringLiteral("SELECT PicInfoID, PicFileName FROM tPicInfo WHERE FlagsXMLExport <> 0"), {},
               dao::dbFailOnError, &rows);
    // Each table read once, each folder listed once: a data file's tables have no index, and a query
    // or a listing a photograph would make the page wait with the square of its photographs.
    db.Execute(QStringLiteral("SELECT PicInfoID, DraFileName FROM tPicInfoDra"), {}, dao::dbFailOnError, &drawings);
    // Drawings are grouped by photograph: the rows (7, a) and (7, b) give key 7 the list a, b. The
    // last loop looks up just the photographs of the first query, so drawings of the others are
    // not counted.
    QHash<qint32, QStringList> drawingsOf;
    for (const QVariantList& d : std::as_const(drawings))
        drawingsOf[d.value(0).toInt()] << d.value(1).toString();
    // This has to be a named object: it then lives to the end of the function and covers the calls
    // of add, while a temporary would be gone after its own line.
    const PathRule::ListingScope listings;
    auto add = [&](const QString& sub, const QString& name) {
        // An empty name, a missing folder, a name for which JoinInside gives no path and a file
        // that is not on the disk all add nothing. A file named by two rows is counted twice.
        const QString base = PathRule::FindPath(folder + QStringLiteral("/PHOTO/") + sub);
        const QString file = base.isEmpty() || name.isEmpty() ? QString() : PathRule::JoinInside(base, name);
        if (!file.isEmpty() && QFileInfo(file).isFile())
            total += QFileInfo(file).size();
    };
    for (const QVariantList& row : rows) {
        add(QStringLiteral("PIC"), row.value(1).toString());
        for (const QString& drawing : drawingsOf.value(row.value(0).toInt()))
            add(QStringLiteral("DRA"), drawing);
    }
    ws.Close();
    return total;
}

// Shows the kind of drive and the space needed, and warns when the space looks short. It is advice
// only: no result is given back, and the user may go on.
void frmImportPHOTO::ShowSaveToMediaInfo(const QString& path) {
    if (!QDir::isAbsolutePath(path))
        return;
    QString existing = path;
    // The target may not exist yet, while the drive is asked about a path that does, so the loop
    // climbs to the nearest existing parent: /data/a/b with just /data present gives /data. It
    // relies on the test for an absolute path above, which makes the climb end at "/".
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/"))
        existing = QFileInfo(existing).path();
    lblMediaTypeValue->setText(DriveKindText(existing));
    // A drive that is not ready counts as having no free space, so the warning comes up for any
    // source that needs more than 0 bytes.
    const qint64 free = basFileIO::IsDriveReady(existing) ? qint64(basFileIO::GetDiskFreeBytes(existing)) : 0;
    const qint64 required = RequiredBytes();
    const QString exact = QLocale(QLocale::English).toString(required) + QStringLiteral(" バイト");
    const QString size = basFileIO::FormatByteSize(double(required));
    // The exact number comes first with the short form in brackets; when FormatByteSize gives the
    // very same text, it is shown once.
    lblMediaFreeValue->setText(size == exact ? exact : exact + QStringLiteral(" (") + size + QLatin1Char(')'));
    if (free < required)
        MsgBox::Show(QStringLiteral("空き容量が足りない可能性があります。"), MsgBox::vbExclamation, windowTitle(),
                     this);
}

void frmImportPHOTO::OnSelectFolder() {
    CSHBF browse;
    browse.SetTitle(mdlAppCommon::GetFormalTitle() + QStringLiteral(" データの保存先を選択してください。"));
    browse.SetFlags(65);
    browse.SetNewFolderButton(true);
    browse.SetPath(txtSaveTo->text());
    const QString chosen = browse.Show(this);
    // An empty result means that no folder was chosen, and the field keeps its former text.
    if (chosen.isEmpty())
        return;
    txtSaveTo->setText(chosen);
    ShowSaveToMediaInfo(chosen);
}

// ---- The run ----------------------------------------------------------------------------------------

void frmImportPHOTO::BuildConfirmText() {
    // The values come from the labels and not from the source, so the page repeats what the last
    // check of the file has put there. For an existing task the target shown is the folder of its
    // file, whatever the folder field holds.
    QString text = QStringLiteral("工事番号: ") + lblKojiInfoValue[0]->text() + QLatin1Char('\n') +
                   QStringLiteral("工事名称: ") + lblKojiInfoValue[1]->text() + QLatin1Char('\n');
    if (m_readType == 1)
        text += QStringLiteral("工事開始日: ") + lblKojiInfoValue[2]->text() + QLatin1Char('\n') +
                QStringLiteral("工事終了日: ") + lblKojiInfoValue[3]->text() + QLatin1Char('\n');
    else
        text +=
            QLatin1Char('\n') + QStringLiteral("ソフトウェア名: ") + lblKojiInfoValue[2]->text() + QLatin1Char('\n');
    text += QLatin1Char('\n') + QStringLiteral("読込元 : ") + txtIndexCXML->text() + QLatin1Char('\n');
    text += QStringLiteral("保存先 : ") +
            (optKoji[2]->isChecked() ? txtSaveTo->text() : QFileInfo(m_currentKojiFile).absolutePath()) +
            QLatin1Char('\n');
    txtConfirm->setPlainText(text);
}

// Runs the XML import and gathers what the finish page needs. The importer's SetReadType takes the
// target here (0 replace, 1 add, 2 new task) and must not be mixed up with m_readType of the form,
// which tells the kind of source. The tick for construction data counts only while its box is
// enabled.
void frmImportPHOTO::ImportPhotoXml() {
    CImportPHOTOXML import;
    m_mediaDir = QFileInfo(txtIndexCXML->text().trimmed()).absolutePath();
    const QString target = optKoji[2]->isChecked() ? PathRule::RemoveTrailingSeparators(txtSaveTo->text().trimmed())
                                                   : QFileInfo(m_currentKojiFile).absolutePath();
    import.SetOwner(this);
    import.SetMediaDir(m_mediaDir);
    import.SetSaveFolder(target);
    import.SetFoldersMadeForRun(m_madeFolders);
    import.SetReadKoji(chkImportKoji->isEnabled() && chkImportKoji->isChecked());
    import.SetReadType(optKoji[0]->isChecked() ? 0 : optKoji[1]->isChecked() ? 1 : 2);
    // Waiting clicks are delivered first, so a Cancel pressed while the page came up is seen by
    // QuestionCancel below before ImportXML is called.
    QApplication::processEvents();
    m_folderSaveTo.clear();
    if (QuestionCancel()) {
        DvD20::ImportJournal::RemoveEmptyLevels(m_madeFolders);
        return;
    }
    if (import.ImportXML()) {
        m_folderSaveTo = target;
        m_fileName = DvD20::TaskFiles::DatabaseIn(target);
        m_photoFileName = DvD20::TaskFiles::PhotoDatabaseIn(target);
    } else {
        m_fileName.clear();
        m_photoFileName.clear();
        m_errorFlag = true;
        // The folder page's folder goes with a run that did not make its task, stopped before it
        // took the folder too.
        DvD20::ImportJournal::RemoveEmptyLevels(m_madeFolders);
    }
    // QuestionCancel may have added its line to m_createLog during the import. The line is set
    // aside and put back last, so the log reads errors first, then notes, then the interruption.
    const QString interruption = m_createLog;
    m_createLog.clear();
    // The collection counts from 1, so the loop includes Count(). A single entry sets the error
    // flag, even when ImportXML succeeded and the paths of the new files were kept.
    for (qint32 i = 1; i <= import.ErrorLogs().Count(); ++i) {
        const auto record = import.ErrorLogs().Item(i);
        m_createLog += QStringLiteral("\r\n") + record->ShownMessage();
        m_errorFlag = true;
    }
    for (const QString& note : import.Notes())
        m_createLog += QStringLiteral("\r\n") + note;
    if (!interruption.isEmpty())
        m_createLog += QStringLiteral("\r\n") + interruption;
    m_cutFlag = import.CutString();
}

// The counterpart of ImportPhotoXml for Photo.ivg. The importer is given both the current task
// file and the typed folder, with a constant telling which target is meant, and names the
// resulting folder itself once the run has completed.
void frmImportPHOTO::CreateTaskFromPhotoData() {
    PhotoDataImport run;
    run.SetOwner(this);
    run.SetDataFile(txtIndexCXML->text());
    run.SetTarget(optKoji[0]->isChecked() ? kTargetReplace : optKoji[1]->isChecked() ? kTargetAdd : kTargetNewTask);
    run.SetCurrentKojiFile(m_currentKojiFile);
    run.SetSaveTo(txtSaveTo->text());
    run.SetFoldersMadeForRun(m_madeFolders);
    run.SetReadKoji(chkImportKoji->isChecked());
    m_mediaDir = QFileInfo(txtIndexCXML->text().trimmed()).absolutePath();
    const bool completed = run.CreateTaskFromPhotoData();
    m_folderSaveTo = completed ? run.FolderSaveTo() : QString();
    if (!completed)
        DvD20::ImportJournal::RemoveEmptyLevels(m_madeFolders);
    // A completed run may still have met errors, and one that did not complete counts as failed
    // whatever its own flag says.
    if (run.ErrorFlag() || !completed)
        m_errorFlag = true;
}

void frmImportPHOTO::BuildFinishText() {
    QString log = m_createLog;
    // ImportPhotoXml puts a line break before each entry, so the breaks at the start are taken
    // off, two characters at a time.
    while (log.startsWith(QStringLiteral("\r\n")))
        log = log.mid(2);
    QString text;
    // An error outranks the cut flag. With the cut flag alone the success line is left out and the
    // log stands by itself; with neither, the success line comes before the log.
    if (m_errorFlag)
        text = QStringLiteral("データの読み込み中にエラーが発生しました。\r\n\r\n") + log;
    else if (!m_cutFlag)
        text = QStringLiteral("データの読み込みは正常に終了しました。\r\n") + log;
    else
        text = log;
    txtFinish->setPlainText(text);
}

// ---- Cancel and close -------------------------------------------------------------------------------

void frmImportPHOTO::OnCancel() {
    // The button has three roles, chosen by page. On page 6 it stores the tick for opening the
    // data and closes with Accepted. On page 5 it just sets the flag, since the import is still on
    // the call stack and can end only when it asks QuestionCancel. On the other pages it asks
    // before closing with Rejected.
    const int page = CurrentPage();
    if (page == 6) {
        m_finished = true;
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Import"), QStringLiteral("OpenFile"),
                                    chkOpenThisFile->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
        done(QDialog::Accepted);
    } else if (page == 5) {
        m_canceled = true;
    } else if (AskClose()) {
        // Set before done, so that a close event coming from it is accepted without asking a
        // second time.
        m_closing = true;
        done(QDialog::Rejected);
    }
}

// Gives true without a question when the wizard is finished or not on screen. No is the default
// button, so a stray Enter keeps the wizard open.
bool frmImportPHOTO::AskClose() {
    if (m_finished || !isVisible())
        return true;
    return MsgBox::Show(KindText() + QStringLiteral("の読み込みは完了していません。\r\n作業を中止しますか？"),
                        MsgBox::vbYesNo | MsgBox::vbInformation | MsgBox::vbDefaultButton2, windowTitle(),
                        this) == MsgBox::vbYes;
}

// QDialog calls reject on Escape. Passing it on as a click gives Escape the rules Cancel has on
// the current page, and click does nothing while GoNext keeps the dialog disabled.
void frmImportPHOTO::reject() { cmdCancel->click(); }

// During the import the window refuses to close, since the import runs inside one of the form's
// own methods and has the form as its owner. On the other pages the question used for Cancel
// decides, unless OnCancel has already settled the matter.
void frmImportPHOTO::closeEvent(QCloseEvent* event) {
    if (m_closing || m_finished)
        event->accept();
    else if (CurrentPage() != 5 && AskClose())
        event->accept();
    else
        event->ignore();
}

// Serves the two line edits it is installed on. Enter is held back there, as it would otherwise
// press the default button, Next; instead it checks the source file again or refreshes the media
// values. Other events go on to the base class.
bool frmImportPHOTO::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == txtIndexCXML)
                CheckSourceFile(txtIndexCXML->text());
            else if (watched == txtSaveTo)
                ShowSaveToMediaInfo(txtSaveTo->text());
            return true;  // Enter produces no character
        }
    } else if (event->type() == QEvent::FocusIn && watched == txtIndexCXML) {
        // The call is queued so that it runs after the line edit has dealt with the focus event
        // itself, which could change the selection again.
        QMetaObject::invokeMethod(txtIndexCXML, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace DvXMLD2
