#include "xmltools/import/CImportBORINGXML.h"

#include "common/ComponentFactory.h"
#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "taskdb/FailedCommit.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskSettings.h"
#include "taskdb/mdlDBConvDesign.h"
#include "xmltools/import/CImportXMLBORING.h"
#include "xmltools/import/GeologyReader.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/import/ImportText.h"
#include "taskdb/TaskFiles.h"

#include <QDir>
#include <QFileInfo>

namespace DvXMLD2 {

namespace {

const char* const kDataSuffixes[] = {
    "A",        "B",   "C",       "D1", "D2",  "E1", "E2", "E3",       "F",       "G1", "G1S", "G2",     "G2S", "G3",
    "G3S",      "G4",  "G4S",     "G5", "G5S", "H",  "I",  "JP",       "JS",      "K",  "L",   "L_NAME", "N",   "O1",
    "O2",       "P",   "Q1",      "Q2", "Q3",  "Q4", "Q5", "Q6",       "Q7",      "R",  "S1",  "S2",     "S3",  "T1",
    "T1S_NAME", "T1S", "T1S_EXP", "U1", "U2",  "V1", "V2", "V2_RATIO", "V2_NAME", "V3", "Y",   "Z"};

}  // namespace

QStringList CImportBORINGXML::GeologyTables() {
    QStringList tables;
    for (const char* t : {"tBORING_SOFT",
                          "tBORING",
                          "tBORING_BRGCOMMENTS",
                          "tBORING_COMMENTS",
                          "tBORING_PIC_SOFT",
                          "tBORING_PIC",
                          "tBORING_PIC_COMMENTS",
                          "tBORING_GTST_SOFT",
                          "tBORING_GTST",
                          "tBORING_GTST_POSCOMMENTS",
                          "tBORING_GTST_ANY",
                          "tBORING_GTST_ANYPIC",
                          "tBORING_GTST_ANYCOMMENTS",
                          "tBORING_GTST_ANYORGREF",
                          "tBORING_GTST_COMMENTS",
                          "tBORING_ST",
                          "tBORING_ST_COMMENTS",
                          "tBORING_ST_INFO",
                          "tBORING_ST_INFOPRESS",
                          "tBORING_ST_INFODISTOR",
                          "tBORING_ST_INFOCBR",
                          "tBORING_ST_INFOCBRFIX",
                          "tBORING_ST_INFOCORN",
                          "tBORING_ST_INFOOTHRS",
                          "tBORING_OTHRS_SOFT",
                          "tBORING_OTHRS_ELECFILES",
                          "tBORING_OTHRS_COMMENTS"})
        tables << QLatin1String(t);
    for (const char* s : kDataSuffixes)
        tables << QStringLiteral("tBORING_DATA_") + QLatin1String(s);
    return tables;
}

CImportBORINGXML::CImportBORINGXML() { m_caption = QStringLiteral("地質データ読み込みウィザード"); }

QStringList CImportBORINGXML::ReplacedFolders(const QString& task) {
    const QString folder = PathRule::RemoveTrailingSeparators(task);
    const QString boring = PathRule::FindPath(folder + QStringLiteral("/BORING"));
    QStringList written = {boring.isEmpty() ? folder + QStringLiteral("/BORING") : boring};
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral(".dvswap-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        written << folder + QLatin1Char('/') + name;
    return written;
}

QString CImportBORINGXML::ReplaceRefusal(const QString& geologyFolder, const QString& task) {
    CImportBORINGXML run;
    run.SetReadType(Replace);
    run.SetSaveFolder(task);
    return run.MediumRefusal(geologyFolder);
}

QStringList CImportBORINGXML::WrittenFolders() const {
    return m_readType == Replace ? ReplacedFolders(m_saveFolder) : MediaImportRun::WrittenFolders();
}
CImportBORINGXML::~CImportBORINGXML() = default;

bool CImportBORINGXML::Fail(const QString& text) {
    MsgBox::Show(text, MsgBox::vbExclamation, BoxTitle(), m_owner ? m_owner->OwnerForm() : nullptr);
    Finding(text);
    return false;
}

bool CImportBORINGXML::ImportXML() {
    m_committed = false;
    m_keepMade = false;
    const bool ok = Run();
    SayLeftOut();
    if (!ok && !m_committed && !m_keepMade)
        Undo();
    // A swap not finished is finished or rolled back here, the transaction having ended.
    m_swap.reset();
    return EndNewTask(ok);
}

bool CImportBORINGXML::Run() {
    Status(QStringLiteral("地質データ読み込みの準備をしています..."), QStringLiteral(" "));
    if (m_owner)
        m_owner->UpdateProgress(0);

    QString readerFolder = m_saveFolder;
    if (m_readType == Replace) {
        // A medium in the folder the replace swaps would go to the trash with it: refused before the
        // swap touches anything.
        for (const QString& medium : std::as_const(m_mediaDirs)) {
            const QString refusal = MediumRefusal(medium);
            if (!refusal.isEmpty()) {
                Refuse(refusal);
                return false;
            }
        }
        // The swap finishes or rolls back what a dead run left first; a live run's task is refused.
        m_swap = std::make_unique<DvD20::ImportJournal::Swap>(m_saveFolder);
        for (const QString& line : m_swap->Repairs())
            Finding(line);
        if (!m_swap->IsValid())
            return Fail(m_swap->Failure());
        readerFolder = m_swap->NewFolder();
        m_builtIn = readerFolder;
        if (!OpenTarget(readerFolder))
            return false;
    } else {
        // The new task stays marked incomplete until the run's last commit, and is held till then.
        if (!StartNewTask())
            return false;
        if (!MakeTaskFolders(m_saveFolder))
            return false;
    }
    m_boringRoot = readerFolder + QStringLiteral("/BORING");
    if (!MakeGeologyFolders(m_boringRoot))
        return false;

    // The task database: the template's copy when the task has none.
    QString designDt = PathRule::FindPath(DvD20::TaskFiles::DatabaseIn(m_saveFolder));
    if (designDt.isEmpty()) {
        designDt = DvD20::TaskFiles::DatabaseIn(m_saveFolder);
        if (!MakeFromTemplate(QStringLiteral("design.tpl"), designDt))
            return false;
    }
    dao::Workspace ws = dao::DBEngine::DefaultWorkspace();
    dao::Database db = ws.OpenDatabase(designDt, true, false);
    if (!db)
        return Fail(ImportText::WorkDatabaseFailure(1, designDt));
    ws.BeginTrans();
    if (DvD20::mdlDBConvDesign::ConvertDesignDatabase(db))
        ws.CommitTrans();
    else
        ws.Rollback();
    // The task was brought up to date when it was opened, a new one is the template of this release:
    // an upgrade that fails is rolled back and leaves the tables the readers write as they are.
    Err::Clear();

    const int level = ws.TransactionLevel();
    bool begun = ws.BeginTrans();
    auto failed = [&]() {
        if (begun) {
            while (ws.TransactionLevel() > level)
                ws.Rollback();
        }
        basErrTrap::ShowErrorMessage();
        db.Close();
        return false;
    };
    if (!begun)
        return failed();
    for (const QString& table : GeologyTables()) {
        if (!db.Execute(QStringLiteral("DELETE FROM ") + table))
            return failed();
    }

    Status(QStringLiteral("地質データを読み込んでいます..."), QStringLiteral(" "));
    if (m_owner)
        m_owner->UpdateProgress(20);
    Status(QString(), QStringLiteral("地質ファイルの内容を読み込んでいます..."));
    // A task without borings is delivered without BORING.XML: the reader then takes the lists the
    // geology part has of its own.
    QString boringXml = ImportText::ExistingFile(m_mediaDir + QStringLiteral("/BORING.XML"));
    if (boringXml.isEmpty() && CImportXMLBORING::HoldsGeologyFiles(m_mediaDir))
        boringXml = m_mediaDir + QStringLiteral("/BORING.XML");
    if (boringXml.isEmpty()) {
        Finding(QStringLiteral("地質情報管理ファイル[BORING.XML]は見つかりませんでした。読み込みを中止しました。"));
        return failed();
    }
    std::unique_ptr<GeologyReader> reader(
        ComponentFactory::CreateAs<GeologyReader>(QStringLiteral("DvXMLD2.CImportXMLBORING")));
    if (!reader)
        return failed();
    reader->SetWorkspace(ws);
    reader->SetDatabase(db);
    reader->SetOwner(m_owner);
    reader->SetXMLFile(boringXml);
    reader->SetSaveFolder(readerFolder);
    reader->SetMediaDirs(m_mediaDirs);
    reader->SetMediumTest([this](const QString& folder) { return MediumAllowed(folder); });
    reader->SetBoringOnly(true);
    const bool read = reader->ImportXML();
    TakeFindings(reader->ErrorLogs());
    m_mediaDirs = reader->MediaDirs();
    if (!read)
        return failed();
    DvD20::ImportJournal::FaultPoint(QStringLiteral("read:BORING.XML"));
    TakeCutString(reader->CutString());
    const qint32 edition = reader->StandardType() == 1 ? 1 : 2;

    // The files, from the medium root (the folder holding BORING.XML without its BORING).
    QString root = PathRule::RemoveTrailingSeparators(m_mediaDir);
    if (PathRule::FileNameOf(root) == QLatin1String("BORING"))
        root = PathRule::FolderOf(root);
    if (!CopyMediaFiles(reader->Files(), 20, 90, root))
        return failed();
    reader.reset();
    // What the copies left out is named by no row of the commit.
    dao::Database noPhotos;
    if (!TakeOutLeftOut(db, noPhotos))
        return failed();
    DvD20::ImportJournal::FaultPoint(QStringLiteral("left-out"));

    if (!Check(90) || !Check(100))
        return failed();
    Status(QStringLiteral("　"), QStringLiteral("終了処理中です..."));
    // The edition is recorded in the same commit as the rows. In the replace mode the journal record
    // comes first and the token row makes this commit the swap's; the BORING folders change places
    // only after it. A task whose edition is not recorded would read its new rows by the old one.
    if (!SaveAppliedStandards(db, edition)) {
        Finding(StandardsNotRecorded());
        return failed();
    }
    if (m_readType == Replace && (!m_swap->Begin({QStringLiteral("BORING")}) || !m_swap->MarkCommit(db))) {
        Fail(m_swap->Failure());
        return failed();
    }
    if (!ws.CommitTrans()) {
        // A replace whose commit the engine could not give is settled by what the task holds: its
        // token read afresh. A new task goes whole, as any failed one does.
        DvD20::ImportJournal::FailedCommit lastCommit(ws, m_readType == Replace);
        Fail(lastCommit.Failure());
        begun = ws.TransactionLevel() > level;
        if (!lastCommit.Undecided())
            return failed();
        db.Close();
        lastCommit.ReadBack([&](QString& line) { return m_swap->Settle(line); });
        Finding(lastCommit.Holds());
        m_keepMade = lastCommit.KeepsMade();  // the new BORING may be the task's: the next open decides
        if (lastCommit.Stands())
            FinishSwap();
        return false;  // the disc's error is the run's all the same
    }
    db.Close();
    if (m_readType == Replace)
        return FinishSwap();
    return true;
}

bool CImportBORINGXML::FinishSwap() {
    // Committed: what the run made is the task's now, undone by nothing; a swap not finished fails the
    // run, and its journal is left to the next open.
    m_committed = true;
    const QString failedSwap = m_swap->Finish();
    for (const QString& note : m_swap->Notes())
        Finding(note);  // a finding, not a failure: the geology is the new one
    if (!failedSwap.isEmpty())
        return Fail(failedSwap);
    return true;
}

bool CImportBORINGXML::SaveAppliedStandards(dao::Database& db, qint32 edition) {
    dao::Recordset rs;
    if (m_readType == Replace) {
        rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tSYSOPTION WHERE DataType = 2"));
        if (rs && !rs.Eof()) {
            DvD20::AppliedStandards standards = DvD20::TaskSettingsBytes::ToAppliedStandards(
                rs.Value(QStringLiteral("DataSource")).toByteArray().left(32));
            standards.Boring = edition;
            if (!rs.Edit())
                return false;
            // A task without the field keeps the row without the mark.
            ImportText::SetField(rs, QStringLiteral("flags1"), 2);
            return StoreStandardsRow(rs, standards);
        }
        DvD20::AppliedStandards standards;
        standards.Boring = edition;
        return rs && rs.AddNew() && StoreStandardsRow(rs, standards);
    }
    if (!db.Execute(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType = 2")))
        return false;
    rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tSYSOPTION WHERE DataType = 2"));
    DvD20::AppliedStandards standards;
    standards.IndexD = 1;
    standards.Photo = 1;
    standards.Drawing = 1;
    standards.Survey = 1;
    standards.Boring = edition;
    return rs && rs.AddNew() && StoreStandardsRow(rs, standards);
}

}  // namespace DvXMLD2
