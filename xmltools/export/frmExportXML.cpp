#include "xmltools/export/frmExportXML.h"

#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FileDialogs.h"
#include "common/CSHBF.h"
#include "common/ComponentFactory.h"
#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basMoveForm.h"
#include "common/basRegCtrl2.h"
#include "common/basShell.h"
#include "common/mdlAppCommon.h"
#include "common/mdlStringConv.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBAccess.h"
#include "taskdb/TaskFiles.h"
#include "xmltools/export/CExportXML.h"
#include "xmltools/export/TaskDataCheck.h"
#include "xmltools/export/frmExportDivide.h"
#include "xmltools/shared/mdlDBAccess.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QStandardPaths>
#include <QTextStream>
#include <QVBoxLayout>

#include <cmath>

namespace DvXMLD2 {

namespace StandardCode = DvD20::StandardCode;
using mdlDBAccess::FieldText;

namespace {

const QString kCaption = QStringLiteral("提出データ作成ウィザード");

struct DivideEntry {
    const char* text;
    int size;
    int sector;
};
const DivideEntry kDivide[] = {{"CD-R (650MB) 形式", 640, 2048}, {"CD-R (700MB) 形式", 690, 2048},
                               {"MO (1.3GB) 形式", 1280, 2048},  {"MO (640MB) 形式", 620, 2048},
                               {"MO (540MB) 形式", 520, 512},    {"MO (230MB) 形式", 220, 512},
                               {"MO (128MB) 形式", 118, 512},    {"カスタマイズ", 0, 0}};
const int kCustomDivideIndex = 7;

// A database of the chosen task, read-only, in the engine's first workspace; the engine's error is
// left pending when it does not open.
dao::Database OpenTaskFile(const QString& path) {
    return dao::DBEngine::DefaultWorkspace().OpenDatabase(
        path, false, true, QStringLiteral("MS Access;DATABASE=") + path + QStringLiteral(";pwd="));
}

// Whether the task database is one of this program's, of the release the export writes: its system
// record names the program and version 1.0.
bool IsTaskOfThisRelease(dao::Database& db) {
    dao::Recordset info =
        db.OpenRecordset(QStringLiteral("SELECT UseAppName, Major, Minor FROM tSYSINFO"), {}, dao::dbOpenSnapshot);
    return info && !info.Eof() &&
           FieldText(info, QStringLiteral("UseAppName")) == QLatin1String("Delvane for Design") &&
           FieldText(info, QStringLiteral("Major")) == QLatin1String("1") &&
           FieldText(info, QStringLiteral("Minor")) == QLatin1String("0");
}

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    label->setFont(font);
    return label;
}

// A wrapped text of a page.
QLabel* WizardNote(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

}  // namespace

frmExportXML::frmExportXML(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmExportXML"));
    setWindowTitle(kCaption);
    BuildPages();
    // 8670 x 5040 twips at 15 twips a pixel.
    resize(578, 336 + cmdNext->sizeHint().height() + 24);
    basMoveForm::CenterForm(this, 2, 3);

    for (const DivideEntry& e : kDivide)
        cboDivide->addItem(QString::fromUtf8(e.text));
    cboDivide->setCurrentIndex(0);
    OnDivideList(0);
    optDivide->setChecked(true);
    OnDivideChoice();
    const QVariant open = basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"),
                                                     QStringLiteral("ExportFolderOpen"), 1);
    chkOpenFolder->setChecked(open.toInt() != 0);
    for (QCheckBox* box : chkPart)
        box->setChecked(true);
    chkStyleSheet->setChecked(true);
    lblWorkName->clear();
    lblOrderName->clear();
    lblBegin->clear();
    lblEnd->clear();
    lblMediaKind->clear();
    lblFreeSpace->clear();
    lblStatus1->clear();
    lblStatus2->clear();
    installEventFilter(this);
    ActivatePage(1);
}

frmExportXML::~frmExportXML() { ReleaseTask(); }

// The wizard's eight pages, one after the other, then its buttons: the controls are made in the order
// the focus moves through them.
void frmExportXML::BuildPages() {
    pages = new QStackedWidget(this);
    BuildWelcomePage();
    BuildTaskPage();
    BuildPartsPage();
    BuildTargetPage();
    BuildDividePage();
    BuildSummaryPage();
    BuildRunPage();
    BuildResultPage();
    BuildButtons();
}

// A new page of the wizard under its heading; its layout.
QVBoxLayout* frmExportXML::AddPage(const QString& heading) {
    auto* w = new QWidget(pages);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(Heading(heading, w));
    pages->addWidget(w);
    return layout;
}

// 1: the welcome.
void frmExportXML::BuildWelcomePage() {
    QVBoxLayout* p1 = AddPage(QStringLiteral("提出データ作成ウィザードを始めます。"));
    p1->addWidget(WizardNote(QStringLiteral("このウィザードを使うと、土木設計業務等の電子納品要領(案)"
                                            "に準拠した提出用のデータを作成することができます。"),
                             pages));
    p1->addStretch(1);
    p1->addWidget(WizardNote(QStringLiteral("続行するには、[次へ] をクリックしてください。"), pages));
}

// 2: the task: the one being edited or another, with its work information.
void frmExportXML::BuildTaskPage() {
    QVBoxLayout* p2 = AddPage(QStringLiteral("提出する業務データの選択"));
    const QString title = mdlAppCommon::GetTitle();
    optCurrentTask = new QRadioButton(QStringLiteral("現在、編集中の業務データを選択する(&T)"), pages);
    optOtherTask = new QRadioButton(QStringLiteral("提出する業務データを選択する(&U)"), pages);
    txtTaskFile = new QLineEdit(pages);
    txtTaskFile->setReadOnly(true);
    cmdSelectTask = new QPushButton(QStringLiteral("選択(&S)..."), pages);
    p2->addWidget(
        WizardNote(QStringLiteral("どの ") + title + QStringLiteral(" データを提出するのか選んでください。"), pages));
    p2->addWidget(optCurrentTask);
    p2->addWidget(optOtherTask);
    p2->addWidget(WizardNote(QStringLiteral("提出する ") + title +
                                 QStringLiteral(" データを選んでください。作成するデータが編集中でない場合は、[選択] "
                                                "をクリックして工事データを選んでください。"),
                             pages));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("工事データ:"), pages));
    fileRow->addWidget(txtTaskFile, 1);
    fileRow->addWidget(cmdSelectTask);
    p2->addLayout(fileRow);
    auto* info = new QGroupBox(QStringLiteral("業務情報"), pages);
    auto* infoGrid = new QGridLayout(info);
    lblWorkName = new QLabel(info);
    lblOrderName = new QLabel(info);
    lblBegin = new QLabel(info);
    lblEnd = new QLabel(info);
    infoGrid->addWidget(new QLabel(QStringLiteral("業務名称:"), info), 0, 0);
    infoGrid->addWidget(lblWorkName, 0, 1, 1, 3);
    infoGrid->addWidget(new QLabel(QStringLiteral("発注機関:"), info), 1, 0);
    infoGrid->addWidget(lblOrderName, 1, 1, 1, 3);
    infoGrid->addWidget(new QLabel(QStringLiteral("履行期間 着手:"), info), 2, 0);
    infoGrid->addWidget(lblBegin, 2, 1);
    infoGrid->addWidget(new QLabel(QStringLiteral("完了:"), info), 2, 2);
    infoGrid->addWidget(lblEnd, 2, 3);
    infoGrid->setColumnStretch(1, 1);
    infoGrid->setColumnStretch(3, 1);
    p2->addWidget(info);
    p2->addStretch(1);
    connect(optCurrentTask, &QRadioButton::toggled, this, [this](bool on) {
        cmdSelectTask->setEnabled(!on);
        if (on && !m_initialising)
            cmdNext->setEnabled(LoadTaskInfo(m_currentEditDvFile));
    });
    connect(optOtherTask, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_initialising)
            cmdNext->setEnabled(LoadTaskInfo(txtTaskFile->text()));
    });
    connect(cmdSelectTask, &QPushButton::clicked, this, &frmExportXML::OnSelectTask);
}

// 3: the parts delivered and the style sheets.
void frmExportXML::BuildPartsPage() {
    QVBoxLayout* p3 = AddPage(QStringLiteral("提出データに含める管理項目の種類を選択"));
    const char* const parts[6] = {"業務情報 < &INDEX_D.XML >", "報告書 < &REPORT.XML >",   "図面管理 < &DRAWING.XML >",
                                  "写真管理 < &PHOTO.XML >",   "測量管理 < &SURVEY.XML >", "地質管理 < &BORING.XML >"};
    auto* partGrid = new QGridLayout;
    for (int i = 0; i < 6; ++i) {
        chkPart[i] = new QCheckBox(QString::fromUtf8(parts[i]), pages);
        partGrid->addWidget(chkPart[i], i % 3, i / 3);
    }
    chkPart[0]->setEnabled(false);
    p3->addLayout(partGrid);
    cmdSelectAll = new QPushButton(QStringLiteral("すべて選択(&E)"), pages);
    cmdClearAll = new QPushButton(QStringLiteral("すべて解除(&U)"), pages);
    auto* allRow = new QHBoxLayout;
    allRow->addWidget(cmdSelectAll);
    allRow->addWidget(cmdClearAll);
    allRow->addStretch(1);
    p3->addLayout(allRow);
    chkStyleSheet = new QCheckBox(QStringLiteral("提出データを見やすくするためのスタイルシートを含める(&Y)"), pages);
    chkStyleSheetEx = new QCheckBox(QStringLiteral("スタイルシートをより便利にするための拡張機能を含める(&Z)"), pages);
    lblStyleNote =
        WizardNote(QStringLiteral("※スタイルシートは平成16年6月以降の要領・基準(案)に含めることができます。"), pages);
    p3->addWidget(chkStyleSheet);
    p3->addWidget(chkStyleSheetEx);
    p3->addWidget(lblStyleNote);
    p3->addStretch(1);
    auto tickAll = [this](bool on) {
        for (int i = 1; i < 6; ++i)
            if (chkPart[i]->isEnabled())
                chkPart[i]->setChecked(on);
    };
    connect(cmdSelectAll, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(cmdClearAll, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    connect(chkStyleSheet, &QCheckBox::toggled, this,
            [this](bool on) { chkStyleSheetEx->setEnabled(on && chkStyleSheet->isEnabled()); });
}

// 4: the target folder and what is known of its medium.
void frmExportXML::BuildTargetPage() {
    QVBoxLayout* p4 = AddPage(QStringLiteral("提出データの保存先の選択"));
    p4->addWidget(WizardNote(
        QStringLiteral("提出データの保存先を指定して下さい。保存先のドライブまたはフォルダは空である必要があります"
                       "。CD-R メディアなど直接保存できないメディアで提出する場合には、保存先にハードディスク "
                       "ドライブを指定してください。データを分割して保存することが可能です。"),
        pages));
    txtSaveFolder = new QLineEdit(pages);
    cmdSelectFolder = new QPushButton(QStringLiteral("選択(&S)..."), pages);
    auto* targetRow = new QHBoxLayout;
    auto* targetLabel = new QLabel(QStringLiteral("保存先(&T):"), pages);
    targetLabel->setBuddy(txtSaveFolder);
    targetRow->addWidget(targetLabel);
    targetRow->addWidget(txtSaveFolder, 1);
    targetRow->addWidget(cmdSelectFolder);
    p4->addLayout(targetRow);
    auto* media = new QGroupBox(QStringLiteral("メディア情報"), pages);
    auto* mediaGrid = new QGridLayout(media);
    lblMediaKind = new QLabel(media);
    lblFreeSpace = new QLabel(media);
    lblNeedSpace = new QLabel(media);
    txtMediaInfo = new QLineEdit(media);
    lblMediaInfo = new QLabel(QStringLiteral("媒体情報予備(&R):"), media);
    lblMediaInfo->setBuddy(txtMediaInfo);
    chkPhoto04 = new QCheckBox(QStringLiteral("PHOTO04.DTDファイルで出力する(&D)"), media);
    cmdPhoto04Note = new QPushButton(QStringLiteral("※（お読みください）PHOTO04.DTDファイルの出力について"), media);
    cmdPhoto04Note->setFlat(true);
    mediaGrid->addWidget(new QLabel(QStringLiteral("メディアの種類:"), media), 0, 0);
    mediaGrid->addWidget(lblMediaKind, 0, 1);
    mediaGrid->addWidget(new QLabel(QStringLiteral("空き容量:"), media), 1, 0);
    mediaGrid->addWidget(lblFreeSpace, 1, 1);
    mediaGrid->addWidget(new QLabel(QStringLiteral("必要な容量:"), media), 2, 0);
    mediaGrid->addWidget(lblNeedSpace, 2, 1);
    mediaGrid->addWidget(lblMediaInfo, 3, 0);
    mediaGrid->addWidget(txtMediaInfo, 3, 1);
    mediaGrid->addWidget(chkPhoto04, 4, 0, 1, 2);
    mediaGrid->addWidget(cmdPhoto04Note, 5, 0, 1, 2, Qt::AlignLeft);
    mediaGrid->setColumnStretch(1, 1);
    p4->addWidget(media);
    p4->addStretch(1);
    connect(cmdSelectFolder, &QPushButton::clicked, this, &frmExportXML::OnSelectFolder);
    connect(txtSaveFolder, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (pages->currentIndex() != 3)
            return;
        cmdNext->setEnabled(!text.isEmpty());
        if (text.isEmpty()) {
            lblMediaKind->clear();
            lblFreeSpace->clear();
        }
    });
    connect(txtMediaInfo, &QLineEdit::editingFinished, this, &frmExportXML::TakeMediaInfoText);
    connect(cmdPhoto04Note, &QPushButton::clicked, this, [this] {
        MsgBox::Show(
            QStringLiteral(
                "［PHOTO04.DTD］ファイルにつきましては、平成19年4月以降契約の直轄工事･業務から適用します。　\r\n\r\n"
                "【 重 要 "
                "】\r\n平成19年4月以降契約の直轄工事・業務の場合や、発注機関より［PHOTO04.DTD］ファイルの提出が　\r\n"
                "求められた場合は、チェックをつけてください。\r\n\r\n※チェックをつけなければ、［PHOTO03."
                "DTD］で作成されます。"),
            MsgBox::vbInformation, kCaption, this);
    });
    txtSaveFolder->installEventFilter(this);
    txtMediaInfo->installEventFilter(this);
}

// 5: division over several media.
void frmExportXML::BuildDividePage() {
    QVBoxLayout* p5 = AddPage(QStringLiteral("提出するデータの分割保存"));
    p5->addWidget(WizardNote(
        QStringLiteral("保存先にハードディスク "
                       "ドライブが指定されている場合は、データを分割して保存することができます。分割する場合にはその分"
                       "割方法も指定してください。MOなどのメディアを保存先に指定した場合は自動的に分割されます。"),
        pages));
    optNoDivide = new QRadioButton(QStringLiteral("データを分割しない(&E)"), pages);
    optDivide = new QRadioButton(QStringLiteral("データを分割して保存する(&Y)"), pages);
    p5->addWidget(optNoDivide);
    p5->addWidget(optDivide);
    cboDivide = new QComboBox(pages);
    lblDivide = new QLabel(QStringLiteral("分割方法(&D):"), pages);
    lblDivide->setBuddy(cboDivide);
    cmdDivideSettings = new QPushButton(QStringLiteral("高度な設定(&S)..."), pages);
    auto* divideRow = new QHBoxLayout;
    divideRow->addSpacing(20);
    divideRow->addWidget(lblDivide);
    divideRow->addWidget(cboDivide, 1);
    divideRow->addWidget(cmdDivideSettings);
    p5->addLayout(divideRow);
    p5->addStretch(1);
    connect(optNoDivide, &QRadioButton::toggled, this, &frmExportXML::OnDivideChoice);
    connect(optDivide, &QRadioButton::toggled, this, &frmExportXML::OnDivideChoice);
    connect(cboDivide, &QComboBox::currentIndexChanged, this, &frmExportXML::OnDivideList);
    connect(cmdDivideSettings, &QPushButton::clicked, this, [this] {
        frmExportDivide dialog(this);
        dialog.SetDiskSize(m_mediaSize);
        dialog.SetSectorSize(m_sectorSize);
        if (!MsgBox::IsHeadless())
            dialog.exec();
        if (dialog.Edit()) {
            m_mediaSize = dialog.DiskSize();
            m_sectorSize = dialog.SectorSize();
            if (cmdNext->isEnabled() && cmdNext->isVisible())
                cmdNext->setFocus();
        }
    });
}

// 6: the settings, confirmed before the export.
void frmExportXML::BuildSummaryPage() {
    QVBoxLayout* p6 = AddPage(QStringLiteral("提出データの作成開始"));
    p6->addWidget(WizardNote(QStringLiteral("次の設定で提出データを作成します。"), pages));
    txtSummary = new QPlainTextEdit(pages);
    txtSummary->setReadOnly(true);
    p6->addWidget(txtSummary, 1);
    p6->addWidget(WizardNote(QStringLiteral("続行するには、[次へ] をクリックしてください。"), pages));
}

// 7: the export under way.
void frmExportXML::BuildRunPage() {
    QVBoxLayout* p7 = AddPage(QStringLiteral("提出データの作成"));
    p7->addWidget(WizardNote(QStringLiteral("指定された設定で提出データを作成します。"), pages));
    p7->addWidget(WizardNote(
        QStringLiteral("提出データを作成しています。中断する場合は、[キャンセル] をクリックしてください。"), pages));
    lblStatus1 = new QLabel(pages);
    lblStatus2 = new QLabel(pages);
    prgExport = new QProgressBar(pages);
    prgExport->setRange(0, 100);
    p7->addWidget(lblStatus1);
    p7->addWidget(lblStatus2);
    p7->addWidget(prgExport);
    p7->addStretch(1);
}

// 8: the result.
void frmExportXML::BuildResultPage() {
    QVBoxLayout* p8 = AddPage(QStringLiteral("提出データ作成ウィザードを終了しました"));
    auto* detail = new QLabel(QStringLiteral("詳細(&D):"), pages);
    p8->addWidget(detail);
    txtResult = new QPlainTextEdit(pages);
    detail->setBuddy(txtResult);
    txtResult->setReadOnly(true);
    p8->addWidget(txtResult, 1);
    chkOpenFolder = new QCheckBox(QStringLiteral("ウィザードを閉じた後に提出データの作成先を開く(&O)"), pages);
    p8->addWidget(chkOpenFolder);
    p8->addWidget(WizardNote(QStringLiteral("ウィザードを閉じるには、[完了] をクリックしてください。"), pages));
}

// Back, next and cancel below the pages.
void frmExportXML::BuildButtons() {
    cmdBack = new QPushButton(QStringLiteral("< 戻る(&B)"), this);
    cmdNext = new QPushButton(QStringLiteral("次へ(&N) >"), this);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    for (QPushButton* b : {cmdBack, cmdNext, cmdCancel})
        b->setAutoDefault(false);
    connect(cmdBack, &QPushButton::clicked, this, &frmExportXML::GoBack);
    connect(cmdNext, &QPushButton::clicked, this, &frmExportXML::GoNext);
    connect(cmdCancel, &QPushButton::clicked, this, &frmExportXML::PressCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdNext);
    buttons->addSpacing(8);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
}

// ---- Task ----------------------------------------------------------------------------------------------

bool frmExportXML::Initialize() {
    m_initialising = true;
    if (LoadTaskInfo(m_currentEditDvFile)) {
        optCurrentTask->setEnabled(true);
        optCurrentTask->setChecked(true);
        optOtherTask->setEnabled(true);
    } else {
        optCurrentTask->setEnabled(false);
        optOtherTask->setEnabled(true);
        optOtherTask->setChecked(true);
    }
    cmdSelectTask->setEnabled(optOtherTask->isChecked());
    m_initialising = false;
    return true;
}

QString frmExportXML::ShowDate(const QString& text) {
    if (text.size() != 8)
        return QString();
    bool y = false, m = false, d = false;
    const int year = text.left(4).toInt(&y), month = text.mid(4, 2).toInt(&m), day = text.mid(6, 2).toInt(&d);
    QDate date = QDate::currentDate();
    if (y && m && d)
        date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

bool frmExportXML::LoadTaskInfo(const QString& designPath) {
    // The task read again (page 2 after Initialize) is read through the open already held.
    if (!m_taskDb || m_taskDatabase != designPath)
        ReleaseTask();
    bool ok = false;
    QString work, order, begin, end;
    DvD20::AppliedStandards codes;
    const QString taskFolder = QFileInfo(designPath).path();
    // A task whose import into a new task never ended is no task yet: the export's open refuses it.
    if (basFileExist::FileExists(designPath) && !DvD20::ImportJournal::IsIncomplete(taskFolder)) {
        if (!m_taskDb) {
            m_taskDb = OpenTaskFile(designPath);
            if (!m_taskDb)
                basErrTrap::ShowErrorMessage();  // as the reading of its standards shows its own failure
        }
        if (m_taskDb)
            codes = DvD20::mdlDBAccess::ReadTaskStandards(m_taskDb);
        Err::Clear();  // the reading shows its own failure
        // An index edition the task names and the export does not write is refused; a task that names
        // none yet (one an import or the test driver made and the program has not opened since) is
        // exported in the editions its open gives it, as the export itself takes them.
        const bool exported = codes.IndexD == 0 || StandardCode::IsIndexBefore2004(codes.IndexD) ||
                              StandardCode::IsIndex2004(codes.IndexD);
        codes = StandardCode::Normalized(codes);
        if (exported && m_taskDb && IsTaskOfThisRelease(m_taskDb)) {
            ok = true;
            // A task without a work record (the geology import's new task, a task of the test driver)
            // is taken with its work information empty, as the export writes it; a field an older
            // layout lacks reads as empty.
            dao::Recordset rs = m_taskDb.OpenRecordset(QStringLiteral("SELECT * FROM tGYOMU"), {}, dao::dbOpenSnapshot);
            if (rs && !rs.Eof()) {
                work = FieldText(rs, QStringLiteral("GyomuName"));
                order = FieldText(rs, QStringLiteral("OrderName"));
                begin = ShowDate(FieldText(rs, QStringLiteral("GyomuBegin")));
                end = ShowDate(FieldText(rs, QStringLiteral("GyomuEnd")));
            }
        }
        Err::Clear();  // a task that cannot be read is refused below; a work record that cannot be, shown empty
    }
    if (!ok) {
        ReleaseTask();
        lblWorkName->clear();
        lblOrderName->clear();
        lblBegin->clear();
        lblEnd->clear();
        txtTaskFile->clear();
        txtTaskFile->setToolTip(QString());
        m_taskDatabase.clear();
        m_taskFolder.clear();
        return false;
    }
    lblWorkName->setText(work);
    lblOrderName->setText(order);
    lblBegin->setText(begin);
    lblEnd->setText(end);
    txtTaskFile->setText(designPath);
    txtTaskFile->setToolTip(designPath);
    m_taskDatabase = designPath;
    m_taskFolder = taskFolder;

    const bool edition2004 = StandardCode::IsIndex2004(codes.IndexD);
    chkStyleSheet->setEnabled(edition2004);
    chkStyleSheet->setChecked(edition2004);
    chkStyleSheetEx->setChecked(false);
    chkStyleSheetEx->setEnabled(edition2004);
    lblStyleNote->setVisible(!edition2004);
    // The 2002 photograph writer, which serves the codes below the 2004 edition, carries the text.
    const bool mediaInfo = codes.Photo >= 1 && codes.Photo < StandardCode::Photo2004;
    lblMediaInfo->setVisible(mediaInfo);
    txtMediaInfo->setVisible(mediaInfo);
    txtMediaInfo->setEnabled(mediaInfo);
    const bool photo04 = codes.Photo == StandardCode::Photo2006;
    chkPhoto04->setVisible(photo04);
    chkPhoto04->setEnabled(photo04);
    cmdPhoto04Note->setVisible(photo04);
    cmdPhoto04Note->setEnabled(photo04);
    chkPhoto04->setChecked(photo04 && !begin.isEmpty() &&
                           QDate::fromString(begin, QStringLiteral("yyyy/MM/dd")) >= QDate(2007, 4, 1));
    return true;
}

void frmExportXML::OnSelectTask() {
    FileDialogs::Request request;
    request.DialogTitle = QStringLiteral("業務データの選択");
    request.Filter = QStringLiteral("Delvane ファイル (design.dt)|design.dt");
    request.Flags = FileDialogs::cdlOFNFileMustExist | FileDialogs::cdlOFNHideReadOnly;
    if (!FileDialogs::ShowOpen(request, this))
        return;
    const QString path = request.FileName;
    if (path.isEmpty() || !basFileExist::FileExists(path))
        return;
    const bool ok = LoadTaskInfo(path);
    cmdNext->setEnabled(ok);
    if (!ok) {
        // A task whose import never ended is named so, as the program's open names it: its file is whole.
        const bool unfinished = DvD20::ImportJournal::IsIncomplete(QFileInfo(path).path());
        MsgBox::Show(unfinished
                         ? DvD20::ImportJournal::IncompleteTaskMessage()
                         : QStringLiteral("ファイルを正しく読み込めません。製品バージョンが異なるかファイルが破損"
                                          "している可能性があります。"),
                     MsgBox::vbExclamation, kCaption, this);
        return;
    }
    cmdNext->setFocus();
}

dao::Database& frmExportXML::PhotoDatabase() {
    const QString path = DvD20::TaskFiles::PhotoDatabaseIn(m_taskFolder);
    if (!m_photoDb && !m_taskFolder.isEmpty() && basFileExist::FileExists(path)) {
        m_photoDb = OpenTaskFile(path);
        Err::Clear();  // the steps tell a photo database that does not open in their own words
    }
    return m_photoDb;
}

void frmExportXML::ReleaseTask() {
    for (dao::Database* db : {&m_photoDb, &m_taskDb}) {
        if (*db)
            db->Close();
        *db = dao::Database();
    }
    Err::Clear();  // read-only databases: closing them loses nothing
}

// ---- Pre-export checks -----------------------------------------------------------------------------

// The parts chosen for the export are checked in this order; a check that ends early has passed only
// when the user ignored all.
bool frmExportXML::CheckTaskData() {
    if (!basFileExist::FileExists(m_taskDatabase))
        return false;
    if (!m_taskDb)
        return false;
    TaskDataCheck check(this, m_taskDb, m_taskFolder);
    TaskDataCheck::Parts parts;
    parts.report = chkPart[1]->isChecked();
    parts.drawing = chkPart[2]->isChecked();
    parts.photo = chkPart[3]->isChecked();
    parts.survey = chkPart[4]->isChecked();
    parts.boring = chkPart[5]->isChecked();
    const bool passed = check.Run(parts, [this] { return PhotoDatabase(); });
    // A check that could not read the task says which table, and why.
    if (!check.Failure().isEmpty())
        MsgBox::Show(check.Failure(), MsgBox::vbExclamation, kCaption, this);
    return passed;
}

qint64 frmExportXML::EstimateNeedSize() {
    if (!basFileExist::FileExists(m_taskDatabase))
        return 0;
    const QString& folder = m_taskFolder;
    QStringList paths;
    qint64 total = 0;
    dao::Database& db = m_taskDb;
    auto each = [&](dao::Database& d, const QString& sql, const std::function<void(dao::Recordset&)>& take) {
        if (!d)
            return;
        dao::Recordset rs = d.OpenRecordset(sql, {}, dao::dbOpenSnapshot);
        Err::Clear();  // only an estimate: the export itself tells a table it cannot read
        for (; rs && !rs.Eof(); rs.MoveNext())
            take(rs);
    };
    auto in = [&](const QString& sub, const QString& name) {
        paths << folder + QLatin1Char('/') + sub + QLatin1Char('/') + name;
    };
    if (chkPart[2]->isChecked())
        each(db, QStringLiteral("SELECT zumenid, ZumenFileName FROM tDRAWING"), [&](dao::Recordset& rs) {
            in(QStringLiteral("DRAWING"), FieldText(rs, QStringLiteral("ZumenFileName")));
        });
    if (chkPart[1]->isChecked()) {
        each(db, QStringLiteral("SELECT reportid, reportfilename FROM tREPORT"), [&](dao::Recordset& rs) {
            in(QStringLiteral("REPORT"), FieldText(rs, QStringLiteral("reportfilename")));
        });
        each(db, QStringLiteral("SELECT id, FileName FROM tREPORT_ORGFILES"),
             [&](dao::Recordset& rs) { in(QStringLiteral("REPORT/ORG"), FieldText(rs, QStringLiteral("FileName"))); });
    }
    if (chkPart[4]->isChecked()) {
        QHash<QString, QString> classPaths;
        each(db, QStringLiteral("SELECT infoID, ClassPath, ResultClassPath, Class_S_Path FROM tSURV_RESULT_INFO"),
             [&](dao::Recordset& rs) {
                 QString sub = QStringLiteral("SURVEY");
                 for (const char* f : {"ClassPath", "ResultClassPath"}) {
                     const QString part = FieldText(rs, QLatin1String(f));
                     if (!part.isEmpty())
                         sub += QLatin1Char('/') + part;
                 }
                 classPaths.insert(FieldText(rs, QStringLiteral("infoID")), sub);
             });
        each(db, QStringLiteral("SELECT infoID, FileName FROM tSURV_RESULT_FILES"), [&](dao::Recordset& rs) {
            const QString id = FieldText(rs, QStringLiteral("infoID"));
            if (classPaths.contains(id))
                in(classPaths.value(id), FieldText(rs, QStringLiteral("FileName")));
        });
        each(db, QStringLiteral("SELECT id, FileName FROM tSURVEY_DOC"),
             [&](dao::Recordset& rs) { in(QStringLiteral("SURVEY/DOC"), FieldText(rs, QStringLiteral("FileName"))); });
    }
    if (chkPart[5]->isChecked()) {
        each(db, QStringLiteral("SELECT boringid, PillarFile, PillarSFile FROM tBORING"), [&](dao::Recordset& rs) {
            in(QStringLiteral("BORING/LOG"), FieldText(rs, QStringLiteral("PillarFile")));
            in(QStringLiteral("BORING/DRA"), FieldText(rs, QStringLiteral("PillarSFile")));
        });
        each(db, QStringLiteral("SELECT boringpicid, PicFileName FROM tBORING_PIC"), [&](dao::Recordset& rs) {
            in(QStringLiteral("BORING/PIC"), FieldText(rs, QStringLiteral("PicFileName")));
        });
        QSet<QString> tests;
        each(db, QStringLiteral("SELECT testid, path FROM tBORING_GTST"),
             [&](dao::Recordset& rs) { tests.insert(FieldText(rs, QStringLiteral("testid"))); });
        each(db, QStringLiteral("SELECT testid, TSFileName, ORGFileName FROM tBORING_GTST_ANY"),
             [&](dao::Recordset& rs) {
                 if (!tests.contains(FieldText(rs, QStringLiteral("testid"))))
                     return;
                 in(QStringLiteral("BORING/TEST"), FieldText(rs, QStringLiteral("TSFileName")));
                 in(QStringLiteral("BORING/TEST/ORG"), FieldText(rs, QStringLiteral("ORGFileName")));
             });
        each(db, QStringLiteral("SELECT FileName FROM tBORING_GTST_ANYPIC"), [&](dao::Recordset& rs) {
            in(QStringLiteral("BORING/TEST/TESTPIC"), FieldText(rs, QStringLiteral("FileName")));
        });
        each(db, QStringLiteral("SELECT id, FileName FROM tBORING_OTHRS_ELECFILES"), [&](dao::Recordset& rs) {
            in(QStringLiteral("BORING/OTHRS"), FieldText(rs, QStringLiteral("FileName")));
        });
    }
    if (chkPart[3]->isChecked()) {
        dao::Database& photo = PhotoDatabase();
        QSet<QString> ids;
        each(photo, QStringLiteral("SELECT picinfoid, picfilename FROM tPicInfo WHERE flagsxmlexport <> 0"),
             [&](dao::Recordset& rs) {
                 total += 1024;
                 in(QStringLiteral("PHOTO/PIC"), FieldText(rs, QStringLiteral("picfilename")));
                 ids.insert(FieldText(rs, QStringLiteral("picinfoid")));
             });
        // The reference drawings of the photographs delivered, read in one query: one a photograph
        // costs as much as the rest of the estimate at tens of thousands of photographs.
        each(photo, QStringLiteral("SELECT picinfoid, drafilename FROM tPicInfoDra"), [&](dao::Recordset& rs) {
            if (ids.contains(FieldText(rs, QStringLiteral("picinfoid"))))
                in(QStringLiteral("PHOTO/DRA"), FieldText(rs, QStringLiteral("drafilename")));
        });
    }
    Err::Clear();  // only an estimate, as above
    for (const QString& path : paths) {
        // A file found as it is named is not looked for in its folder's listing.
        QFileInfo info(path);
        if (!info.isFile())
            info = QFileInfo(basFileIO::ResolvePathIgnoreCase(path));
        if (!info.isFile())
            continue;
        total += (info.size() + 4095) / 4096 * 4096;
    }
    return total;
}

// ---- Target ------------------------------------------------------------------------------------------

QString frmExportXML::DefaultTarget() const {
    QString base = txtSaveFolder->text();
    if (!QFileInfo(base).isDir()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // The program folder is not writable once installed: it is passed over.
        base = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        if (!QFileInfo(base).isDir())
            base = QDir::tempPath();
    }
    base = basFileIO::RemoveTrailingBackslash(base);
    if (basFileIO::GetDriveType(base) == basFileIO::DriveKind::Removable)
        return base;
    const QString name = base + QStringLiteral("/提出データ");
    if (!QFileInfo::exists(name))
        return name;
    for (int i = 1; i <= 100; ++i) {
        const QString candidate = name + QString::number(i);
        if (!QFileInfo::exists(candidate) || i == 100)
            return candidate;
    }
    return name;
}

QString frmExportXML::TargetKey(const QString& text) {
    return PathRule::RemoveTrailingSeparators(QDir::cleanPath(text.trimmed()));
}

bool frmExportXML::ValidateSaveFolder(const QString& text, bool silent) {
    auto fail = [&](const QString& message) {
        if (!silent)
            MsgBox::Show(message, MsgBox::vbExclamation, kCaption, this);
        return false;
    };
    if (text.trimmed().isEmpty())
        return fail(QStringLiteral("フォルダ名が入力されていません。"));
    static const QString forbidden = QStringLiteral("\\:,;*\"<>|");
    for (const QChar c : text)
        if (forbidden.contains(c))
            return fail(QStringLiteral("フォルダ名には次の文字は使えません。\r\n \\ : , ; * \" < > |"));
    // The folder checked and made is the one the run is handed: the text cleaned of its blanks, its
    // "." and ".." levels and its trailing separators.
    QString folder = TargetKey(text);
    if (!m_userDivide && QFileInfo(folder).fileName().compare(QStringLiteral("PHOTO"), Qt::CaseInsensitive) == 0)
        folder = QFileInfo(folder).path();
    if (!QDir::isAbsolutePath(folder))
        return fail(folder + QStringLiteral(" は有効なフォルダではありません。"));
    const QString photo = basFileIO::ResolvePathIgnoreCase(folder + QStringLiteral("/PHOTO"));
    if (QFileInfo(photo).isDir() &&
        !QDir(photo).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty())
        return fail(
            folder +
            QStringLiteral("/PHOTO にはファイル/フォルダが存在しています。\r\nフォルダの中は空でないといけません。"));
    if (QFileInfo::exists(folder) || folder == QLatin1String("/"))
        return true;
    if (silent)
        return true;
    const QFileInfo link(folder);
    if (link.isSymLink())
        return fail(folder + QStringLiteral(" は、存在しないフォルダへのリンクです (リンク先: ") +
                    link.symLinkTarget() + QStringLiteral(")。"));
    const int answer = MsgBox::Show(QStringLiteral("'") + folder +
                                        QStringLiteral("' は存在しません。\r\n\r\n新しくフォルダを作成しますか?"),
                                    MsgBox::vbYesNo | MsgBox::vbInformation, kCaption, this);
    if (answer != MsgBox::vbYes)
        return false;
    // What the wizard makes is the run's own for the target it was made for, and no other.
    const QString madeFor = TargetKey(text);
    if (madeFor != m_madeFor)
        m_madeFolders.clear();
    m_madeFor = madeFor;
    const QStringList missing = CExportXML::MissingFolders(folder);
    const bool made = basFileIO::CreateFolderTree(folder);
    for (const QString& f : missing)
        if (QFileInfo(f).isDir() && !m_madeFolders.contains(f))
            m_madeFolders.append(f);
    if (made)
        return true;
    return fail(QStringLiteral("フォルダを作成できませんでした。"));
}

void frmExportXML::ShowMediaInfo(const QString& path) {
    if (!QDir::isAbsolutePath(path))
        return;
    QString existing = path;
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/"))
        existing = QFileInfo(existing).path();
    switch (basFileIO::GetDriveType(existing)) {
    case basFileIO::DriveKind::Removable: lblMediaKind->setText(QStringLiteral("リムーバブル ディスク")); break;
    case basFileIO::DriveKind::Fixed: lblMediaKind->setText(QStringLiteral("ハード ディスク")); break;
    case basFileIO::DriveKind::Network: lblMediaKind->setText(QStringLiteral("ネットワーク ドライブ")); break;
    case basFileIO::DriveKind::CdRom: lblMediaKind->setText(QStringLiteral("CD-ROM")); break;
    case basFileIO::DriveKind::RamDisk: lblMediaKind->setText(QStringLiteral("RAM ディスク")); break;
    default: lblMediaKind->setText(QStringLiteral("不明")); break;
    }
    const qint64 free =
        basFileIO::IsDriveReady(existing) ? static_cast<qint64>(basFileIO::GetDiskFreeBytes(existing)) : 0;
    const QString size = basFileIO::FormatByteSize(free);
    const QString exact = QLocale(QLocale::English).toString(free) + QStringLiteral(" バイト");
    lblFreeSpace->setText(size == exact ? exact : size + QStringLiteral(" (") + exact + QLatin1Char(')'));
}

void frmExportXML::OnSelectFolder() {
    auto* browse = ComponentFactory::CreateAs<CSHBF>(QString::fromLatin1(CSHBF::kClassId));
    Err::Clear();  // no folder dialog: the folder box is typed in instead
    if (!browse)
        return;
    browse->SetTitle(QStringLiteral("提出データの保存先を選択してください。"));
    browse->SetFlags(65);
    browse->SetRootID(-1);
    browse->SetPath(txtSaveFolder->text());
    const QString chosen = browse->Show(this);
    delete browse;
    if (chosen.isEmpty())
        return;
    txtSaveFolder->setText(chosen);
    ShowMediaInfo(chosen);
}

void frmExportXML::TakeMediaInfoText() {
    if (!txtMediaInfo->isEnabled()) {
        m_mediaInfoText.clear();
        return;
    }
    m_mediaInfoText = mdlStringConv::ConvertString(txtMediaInfo->text(), 6, 128, 0, false).trimmed();
    txtMediaInfo->setText(m_mediaInfoText);
}

// ---- Division --------------------------------------------------------------------------------------

void frmExportXML::OnDivideChoice() {
    const bool divide = optDivide->isChecked();
    lblDivide->setEnabled(divide);
    cboDivide->setEnabled(divide);
    cmdDivideSettings->setEnabled(divide && cboDivide->currentIndex() == kCustomDivideIndex);
    if (divide)
        OnDivideList(cboDivide->currentIndex());
}

void frmExportXML::OnDivideList(int index) {
    cmdDivideSettings->setEnabled(index == kCustomDivideIndex && optDivide->isChecked());
    if (index < 0 || index == kCustomDivideIndex)
        return;
    m_mediaSize = kDivide[index].size;
    m_sectorSize = kDivide[index].sector;
}

// ---- Pages -------------------------------------------------------------------------------------------

void frmExportXML::ActivatePage(int page) {
    pages->setCurrentIndex(page - 1);
    cmdBack->setVisible(page >= 2 && page <= 6);
    cmdNext->setVisible(page <= 6);
    cmdNext->setEnabled(true);
    switch (page) {
    case 2:
        cmdNext->setEnabled(LoadTaskInfo(optCurrentTask->isChecked() ? m_currentEditDvFile : txtTaskFile->text()));
        break;
    case 4: {
        setEnabled(false);
        lblNeedSpace->setText(QStringLiteral("約 ") + basFileIO::FormatByteSize(EstimateNeedSize()));
        setEnabled(true);
        if (!ValidateSaveFolder(txtSaveFolder->text(), true) || txtSaveFolder->text().isEmpty()) {
            txtSaveFolder->setText(DefaultTarget());
            txtSaveFolder->selectAll();
        }
        ShowMediaInfo(TargetKey(txtSaveFolder->text()));
        cmdNext->setEnabled(!txtSaveFolder->text().isEmpty());
        break;
    }
    case 5: {
        const QString target = TargetKey(txtSaveFolder->text());
        const bool fixed = basFileIO::GetDriveType(target) == basFileIO::DriveKind::Fixed ||
                           basFileIO::GetDriveType(QFileInfo(target).path()) == basFileIO::DriveKind::Fixed;
        optDivide->setEnabled(fixed);
        if (!fixed && optDivide->isChecked())
            optNoDivide->setChecked(true);
        break;
    }
    case 6: {
        QString existing = TargetKey(txtSaveFolder->text());
        while (!QFileInfo::exists(existing) && existing != QLatin1String("/") && !existing.isEmpty())
            existing = QFileInfo(existing).path();
        m_userDivide = optDivide->isChecked() && basFileIO::GetDriveType(existing) == basFileIO::DriveKind::Fixed;
        QString summary = QStringLiteral("業務名称 : ") + lblWorkName->text() + QStringLiteral("\n") +
                          QStringLiteral("発注機関 : ") + lblOrderName->text() + QStringLiteral("\n") +
                          QStringLiteral("保存先 : ") + TargetKey(txtSaveFolder->text()) + QStringLiteral("\n");
        if (m_userDivide)
            summary +=
                QStringLiteral("データ分割: する\nデータ分割方式: ") + cboDivide->currentText() + QStringLiteral("\n");
        else
            summary += QStringLiteral("データ分割: しない\n");
        txtSummary->setPlainText(summary);
        break;
    }
    case 7:
        cmdBack->hide();
        cmdNext->hide();
        RunExport();
        ActivatePage(8);
        break;
    case 8:
        cmdBack->hide();
        cmdNext->hide();
        cmdCancel->setText(QStringLiteral("完了(&F)"));
        txtResult->setPlainText(m_result.isEmpty()
                                    ? QStringLiteral("提出データの作成は正常に終了しました。")
                                    : QStringLiteral("提出データの作成中にエラーが発生しました。\n\n") + m_result);
        break;
    default: break;
    }
}

void frmExportXML::GoNext() {
    if (!cmdNext->isEnabled() && CurrentPage() != 4)
        return;
    const int page = CurrentPage();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool proceed = true;
    switch (page) {
    case 3: proceed = CheckTaskData(); break;
    case 4:
        QApplication::restoreOverrideCursor();
        proceed = ValidateSaveFolder(txtSaveFolder->text(), false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (proceed) {
            m_saveFolder = TargetKey(txtSaveFolder->text());
            ShowMediaInfo(m_saveFolder);
            TakeMediaInfoText();
        }
        break;
    case 6:
        setEnabled(false);
        QApplication::restoreOverrideCursor();
        proceed = ValidateSaveFolder(txtSaveFolder->text(), false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setEnabled(true);
        if (proceed) {
            m_saveFolder = TargetKey(txtSaveFolder->text());
            ShowMediaInfo(m_saveFolder);
        }
        break;
    default: break;
    }
    QApplication::restoreOverrideCursor();
    if (proceed && page < 7)
        ActivatePage(page + 1);
}

void frmExportXML::GoBack() {
    if (CurrentPage() <= 1 || CurrentPage() >= 7)
        return;
    ActivatePage(CurrentPage() - 1);
    if (cmdNext->isEnabled() && cmdNext->isVisible())
        cmdNext->setFocus();
}

// ---- The export -----------------------------------------------------------------------------------

void frmExportXML::RunExport() {
    // The export opens the task its own way, and may put in place files an import left: the wizard's
    // reading of the task is done.
    ReleaseTask();
    m_result.clear();
    m_exporting = true;
    CExportXML exporter;
    exporter.SetOwner(this);
    QCoreApplication::processEvents();
    if (!QuestionCancel()) {
        exporter.SetKojiFolder(m_taskFolder);
        exporter.SetSaveFolder(m_saveFolder);
        // The folders the wizard made go with the run into the target they were made for, once.
        if (TargetKey(m_saveFolder) == m_madeFor)
            exporter.SetMadeFolders(m_madeFolders);
        m_madeFolders.clear();
        m_madeFor.clear();
        exporter.SetExportReport(chkPart[1]->isChecked());
        exporter.SetExportDrawing(chkPart[2]->isChecked());
        exporter.SetExportPhoto(chkPart[3]->isChecked());
        exporter.SetExportSurvey(chkPart[4]->isChecked());
        exporter.SetExportBoring(chkPart[5]->isChecked());
        exporter.SetExportStyleSheet(chkStyleSheet->isChecked() && chkStyleSheet->isEnabled());
        exporter.SetExportStyleSheetEx(chkStyleSheetEx->isChecked() && chkStyleSheetEx->isEnabled());
        exporter.SetMediaInfo(m_mediaInfoText);
        exporter.SetExportPhoto04DTD(chkPhoto04->isChecked() && chkPhoto04->isEnabled());
        const bool done = exporter.ExportXML();
        if (done)
            WriteExportLog();
        for (const auto& record : exporter.ErrorLogs())
            m_result += QStringLiteral("\n") + record->ShownMessage();
        // A run that failed is never reported as done, even when it left no message of its own.
        if (!done && m_result.isEmpty())
            m_result = QStringLiteral("\n提出データを作成できませんでした。");
    }
    m_exporting = false;
}

void frmExportXML::UpdateProgress(float percentage) {
    const int span = prgExport->maximum() - prgExport->minimum();
    const int value = static_cast<int>(std::lround(span * percentage / 100.0f));
    prgExport->setValue(qBound(prgExport->minimum(), value, prgExport->maximum()));
}

void frmExportXML::UpdateStatus(const QString& status1, const QString& status2) {
    if (!status1.isEmpty())
        lblStatus1->setText(status1);
    if (!status2.isEmpty())
        lblStatus2->setText(status2);
    // Repainted when the next cancel point yields.
    update();
}

bool frmExportXML::QuestionCancel() {
    if (!m_canceled)
        return false;
    m_canceled = false;
    const int answer = MsgBox::Show(kCaption + QStringLiteral("は完了していません。中断した場合は作成をやり直す必要があ"
                                                              "ります。\r\n\r\n提出データのコピーを中断しますか?"),
                                    MsgBox::vbYesNo | MsgBox::vbQuestion | MsgBox::vbDefaultButton2, kCaption, this);
    if (answer != MsgBox::vbYes)
        return false;
    if (!m_result.isEmpty())
        m_result += QStringLiteral("\n");
    m_result += QStringLiteral("ユーザーにより提出データの作成が中断されました。");
    return true;
}

void frmExportXML::WriteExportLog() {
    const QString path = ExportLogPath();
    QStringList entries;
    QFile old(path);
    if (old.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&old);
        const int count = in.readLine().trimmed().toInt();
        for (int i = 0; i < count && !in.atEnd(); ++i)
            entries << in.readLine();
        old.close();
    }
    entries << QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat) + QLatin1Char(' ') + m_saveFolder;
    while (entries.size() > 10)
        entries.removeFirst();
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile out(path);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Text);
    if (ok) {
        QTextStream stream(&out);
        stream << entries.size() << '\n';
        for (const QString& e : entries)
            stream << e << '\n';
        stream.flush();
        ok = out.commit();
    }
    if (!ok) {
        Err::Raise(75, QStringLiteral("パス/ファイル アクセス エラーです。"), kCaption);
        basErrTrap::ShowErrorMessage();
    }
}

QString frmExportXML::ExportLogPath() {
    return mdlAppCommon::GetUserDataFolder() + QStringLiteral("/ExportDsgnLog.log");
}

// ---- Closing ------------------------------------------------------------------------------------------

bool frmExportXML::AskClose() {
    const int answer = MsgBox::Show(kCaption + QStringLiteral("は完了していません。\r\n作成を中止しますか？"),
                                    MsgBox::vbYesNo | MsgBox::vbInformation | MsgBox::vbDefaultButton2, kCaption, this);
    return answer == MsgBox::vbYes;
}

void frmExportXML::PressCancel() {
    const int page = CurrentPage();
    if (page == 7) {
        m_canceled = true;  // the export asks at its next stopping point
        return;
    }
    if (page == 8) {
        basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Common"), QStringLiteral("ExportFolderOpen"),
                                    chkOpenFolder->isChecked() ? 1 : 0);
        // Said as the desktop's other opens say it: without a file manager the tick would do nothing.
        if (chkOpenFolder->isChecked() && QFileInfo::exists(m_saveFolder) && !MsgBox::IsHeadless())
            basShell::OpenFile(m_saveFolder, this, QString(), QString(), true);
        m_closing = true;
        QDialog::done(QDialog::Accepted);
        return;
    }
    if (!isVisible() || AskClose()) {
        m_closing = true;
        QDialog::done(QDialog::Rejected);
    }
}

void frmExportXML::reject() { PressCancel(); }

void frmExportXML::closeEvent(QCloseEvent* event) {
    if (m_closing) {
        event->accept();
        return;
    }
    const int page = CurrentPage();
    if (page == 7 || m_exporting) {
        // The close box acts as the cancel button; the window stays until the export has returned.
        m_canceled = true;
        event->ignore();
        return;
    }
    if (page == 8) {
        m_closing = true;
        event->accept();
        return;
    }
    if (AskClose()) {
        m_closing = true;
        event->accept();
    } else {
        event->ignore();
    }
}

bool frmExportXML::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (watched == txtSaveFolder) {
            const QString text = key->text();
            if (!text.isEmpty()) {
                const QChar c = text.at(0);
                // Characters no folder name may hold here, and the separators of other systems.
                if (QStringLiteral("|<>\"*?:\\").contains(c))
                    return true;
            }
            if (enter) {
                ShowMediaInfo(TargetKey(txtSaveFolder->text()));
                GoNext();
                return true;
            }
        } else if (watched == txtMediaInfo && enter && !cmdNext->isEnabled()) {
            TakeMediaInfoText();
            return true;
        }
        if (enter && cmdNext->isEnabled() && cmdNext->isVisible() && !m_exporting) {
            GoNext();
            return true;
        }
        if (m_exporting && key->key() != Qt::Key_Escape)
            return true;
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            QMetaObject::invokeMethod(field, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace DvXMLD2
