#include "xmltools/import/CImportXML.h"

#include "xmltools/shared/FileCopy.h"

#include "common/ComponentFactory.h"
#include "common/FileSteps.h"
#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "common/basFileIO.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/xml/DvXml.h"
#include "taskdb/FailedCommit.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/mdlDBConvDesign.h"
#include "xmltools/import/CImportXMLBORING.h"
#include "xmltools/import/CImportXMLINDEX_D03.h"
#include "xmltools/import/GeologyReader.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/shared/FileCopy.h"
#include "xmltools/shared/ImportReader.h"
#include "xmltools/shared/mdlDBAccess.h"
#include "xmltools/import/ImportText.h"
#include "platform/base/LineBreak.h"
#include "taskdb/TaskFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <memory>

namespace DvXMLD2 {

CImportXML::CImportXML() { m_caption = QStringLiteral("提出データ読み込みウィザード"); }
CImportXML::~CImportXML() = default;

QString CImportXML::GetDTDVersionString(const QString& xmlFile) {
    if (xmlFile.isEmpty() || PathRule::FindPath(xmlFile).isEmpty())
        return QString();
    DvXml::Document doc;
    if (!doc.load(xmlFile))
        return QString();
    return ImportText::AttributeNoCase(doc.documentElement(), QStringLiteral("DTD_version"));
}

QString CImportXML::GetStdVersionString(const QString& xmlFile) {
    if (xmlFile.isEmpty() || PathRule::FindPath(xmlFile).isEmpty())
        return QString();
    DvXml::Document doc;
    if (!doc.load(xmlFile))
        return QString();
    for (const DvXml::Node& base : doc.documentElement().childNodes()) {
        if (base.nodeName() != QStringLiteral("基礎情報"))
            continue;
        for (const DvXml::Node& child : base.childNodes()) {
            if (child.nodeName() == QStringLiteral("適用要領基準"))
                return ImportText::Value(child);
        }
        return QString();
    }
    return QString();
}

bool CImportXML::ImportXML() {
    bool ok = Run();
    // The copies were written without a sync each: what the run wrote is made durable at once before
    // the task stops being marked incomplete.
    if (ok && !FileCopy::SyncFileSystem(m_saveFolder)) {
        const QString text = QStringLiteral("業務データをディスクに書き込めませんでした。読み込みを中止します。 (") +
                             FileSteps::SystemReason(errno) + QLatin1Char(')');
        MsgBox::Show(text, MsgBox::vbExclamation, BoxTitle(), m_owner ? m_owner->OwnerForm() : nullptr);
        Finding(text);
        ok = false;
    }
    if (!ok) {
        SayLeftOut();
        Undo();
    }
    return EndNewTask(ok);
}

bool CImportXML::Run() {
    Status(QStringLiteral("提出データ読み込みの準備をしています..."), QStringLiteral(" "));
    if (m_owner)
        m_owner->UpdateProgress(0);

    // The task stays marked incomplete until the run's last commit: a run that dies leaves a task
    // the open refuses instead of one that looks whole. No other run writes into it meanwhile.
    if (!StartNewTask())
        return false;
    if (!MakeTaskFolders(m_saveFolder) || !MakeGeologyFolders(m_saveFolder + QStringLiteral("/BORING")))
        return false;

    // The two databases from the program folder's templates; the run keeps them open to its end.
    dao::Database designDb;
    dao::Database photoDb;
    const QString templates[2] = {QStringLiteral("design.tpl"), QStringLiteral("photo.tpl")};
    const QString targets[2] = {DvD20::TaskFiles::DatabaseName(), DvD20::TaskFiles::PhotoDatabaseName()};
    for (int i = 0; i < 2; ++i) {
        const QString target = m_saveFolder + QLatin1Char('/') + targets[i];
        if (!MakeFromTemplate(templates[i], target))
            return false;
        dao::Database db = dao::DBEngine::OpenDatabase(target, true, false);
        if (!db) {
            const QString text = ImportText::WorkDatabaseFailure(i + 1, target);
            MsgBox::Show(text, MsgBox::vbExclamation, BoxTitle(), m_owner ? m_owner->OwnerForm() : nullptr);
            Finding(text);
            return false;
        }
        if (i == 0) {
            dao::Workspace ws = dao::DBEngine::DefaultWorkspace();
            ws.BeginTrans();
            if (DvD20::mdlDBConvDesign::ConvertDesignDatabase(db))
                ws.CommitTrans();
            else
                ws.Rollback();
            // The template is of this release: an upgrade that fails is rolled back and leaves the
            // tables the readers write as they are.
            Err::Clear();
            designDb = db;
        } else {
            photoDb = db;
        }
    }

    Status(QStringLiteral("提出データを読み込んでいます..."), QStringLiteral(" "));
    bool ended = false;
    if (!ReadPart(Part::Index, QStringLiteral("業務管理ファイル"), QString(), m_indexFileName, 5, ended) || ended)
        return false;
    const struct {
        Part part;
        const char* kind;
        const char* folder;
        const char* file;
        double check;
    } parts[] = {
        {Part::Report, "報告書管理ファイル", "REPORT", "REPORT.XML", 15},
        {Part::Drawing, "図面管理ファイル", "DRAWING", "DRAWING.XML", 25},
        {Part::Photo, "写真属性情報ファイル", "PHOTO", "PHOTO.XML", 65},
        {Part::Survey, "測量情報管理ファイル", "SURVEY", "SURVEY.XML", 75},
    };
    for (const auto& p : parts) {
        if (!ReadPart(p.part, QString::fromUtf8(p.kind), QString::fromUtf8(p.folder), QString::fromUtf8(p.file),
                      p.check, ended) ||
            ended)
            return false;
    }
    if (!ReadBoring(ended) || ended)
        return false;

    m_standards.Boring = m_boringStandard == 1 ? 1 : 2;
    // The applied editions, in their settings record. A task without them would open with every
    // edition 0: the run fails instead, the engine's refusal shown.
    if (!WriteAppliedStandards(designDb)) {
        Refuse(StandardsNotRecorded());
        return false;
    }
    Status(QStringLiteral("　"), QStringLiteral("終了処理中です..."));
    return true;
}

bool CImportXML::WriteAppliedStandards(dao::Database& db) {
    if (!db.Execute(QStringLiteral("DELETE FROM tSYSOPTION WHERE DataType=2 ")))
        return false;
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tSYSOPTION WHERE DataType=2 "));
    if (!rs || !(rs.Eof() ? rs.AddNew() : rs.Edit()))
        return false;
    return StoreStandardsRow(rs, m_standards);
}

namespace {

// The SYSTEM identifier of a file's document type, upper-cased; empty without one.
QString DtdNameOf(const QString& path) {
    bool loads = false;
    const DvXml::Node doctype = DvXml::DocumentTypeOf(path, &loads);
    for (const DvXml::Node& attribute : doctype.attributes())
        if (attribute.nodeName().toUpper() == QLatin1String("SYSTEM"))
            return attribute.nodeValue().toUpper();
    return QString();
}

}  // namespace

qint32 CImportXML::PhotoEditionOf(const QString& version, const QString& guideline) {
    if (version == QLatin1String("04"))
        return 9;
    // An export of the 2006 edition writes version 03 unless asked for 04; its guideline text says
    // which it is.
    return guideline == QStringLiteral("土木200601-01") || guideline == QStringLiteral("電通200601-01") ? 9 : 5;
}

void CImportXML::NoteGuideline(const QString& guideline) {
    // The 2001 and 2003 index editions write the same index file; the 2003 telecommunications
    // edition is told by the guideline texts its parts carry, and its drawings are of its edition.
    if (m_standards.IndexD != 1 || !guideline.startsWith(QStringLiteral("電通200307-")))
        return;
    m_standards.IndexD = 2;
    if (m_standards.Drawing == 2)
        m_standards.Drawing = 3;
}

qint32 CImportXML::SurveyEditionOf(const QString& guideline) {
    // Every text the export writes for code 2, under each index edition.
    static const QStringList survey2 = {QStringLiteral("土木200406-01"), QStringLiteral("電通200406-01"),
                                        QStringLiteral("土木200108-01"), QStringLiteral("電通200307-01")};
    return survey2.contains(guideline) ? 2 : 3;
}

bool CImportXML::PartListed(Part part) const {
    return part == Part::Index || !m_indexRead || m_listedParts.contains(part);
}

const CImportXML::PhotoFileLook& CImportXML::LookAtPhotoFile(const QString& path) {
    if (m_photoLook.path == path && !path.isEmpty())
        return m_photoLook;
    m_photoLook = PhotoFileLook();
    m_photoLook.path = path;
    QString version;
    QString guideline;
    bool basicSeen = false;
    DvXml::RecordReader reader;
    reader.onRoot = [&](const DvXml::Node& root) {
        version = ImportText::AttributeNoCase(root, QStringLiteral("DTD_version"));
        return true;
    };
    reader.onRecord = [&](const DvXml::Node& record) {
        // The guideline of the first basic-information element.
        if (basicSeen || record.nodeName() != QStringLiteral("基礎情報"))
            return true;
        basicSeen = true;
        for (const DvXml::Node& child : record.childNodes()) {
            if (child.nodeName() == QStringLiteral("適用要領基準")) {
                guideline = ImportText::Value(child);
                break;
            }
        }
        return true;
    };
    m_photoLook.loads = !path.isEmpty() && reader.read(path);
    if (m_photoLook.loads) {
        m_photoLook.version = version;
        m_photoLook.guideline = guideline;
    } else {
        m_photoLook.error = reader.parseError();
    }
    return m_photoLook;
}

QString CImportXML::ReaderClass(Part part, const QString& path) {
    const QString version = part == Part::Photo ? LookAtPhotoFile(path).version : GetDTDVersionString(path);
    QString cls;
    switch (part) {
    case Part::Index:
        if (version == QLatin1String("03")) {
            cls = QStringLiteral("CImportXMLINDEX_D03");
            m_standards.IndexD = m_indexFileName == QLatin1String("INDEX_ED.XML") ? 5 : 4;
        } else {
            cls = QStringLiteral("CImportXMLINDEX_D02");
            m_standards.IndexD = 1;
        }
        m_standards.IndexC = 0;
        m_standards.DrawingS = 0;
        m_standards.DrawingF = 0;
        break;
    case Part::Report:
        cls = version == QLatin1String("03") ? QStringLiteral("CImportXMLREPORT_03")
                                             : QStringLiteral("CImportXMLREPORT_02");
        break;
    case Part::Drawing:
        if (version == QLatin1String("03")) {
            cls = QStringLiteral("CImportXMLDRAWING_03");
            // The telecommunications edition is told by its own DTD.
            m_standards.Drawing = DtdNameOf(path) == QLatin1String("DRAW_E03.DTD") ? 6 : 5;
            NoteGuideline(GetStdVersionString(path));
        } else {
            cls = QStringLiteral("CImportXMLDRAWING_02");
            m_standards.Drawing = m_standards.IndexD == 2 ? 3 : 2;
        }
        break;
    case Part::Photo:
        if (version == QLatin1String("04") || version == QLatin1String("03")) {
            cls = QStringLiteral("CImportXMLPHOTO_03");
            const QString guideline = LookAtPhotoFile(path).guideline;
            m_standards.Photo = PhotoEditionOf(version, guideline);
            NoteGuideline(guideline);
        } else if (version.isEmpty() || version == QLatin1String("01")) {
            // As the photo import reads it: the files of the first edition may carry no DTD_version,
            // and the edition-02 reader reads nothing of a file not labelled 02.
            cls = QStringLiteral("CImportXMLPHOTO_01");
            m_standards.Photo = 1;
        } else {
            cls = QStringLiteral("CImportXMLPHOTO_02");
            m_standards.Photo = 2;
        }
        break;
    case Part::Survey:
        cls = QStringLiteral("CImportXMLSURVEY_02");
        if (version == QLatin1String("01")) {
            m_standards.Survey = 1;
        } else if (version == QLatin1String("02")) {
            const QString guideline = GetStdVersionString(path);
            m_standards.Survey = SurveyEditionOf(guideline);
            NoteGuideline(guideline);
        } else {
            m_standards.Survey = 3;
        }
        break;
    case Part::Boring: break;
    }
    return cls;
}

bool CImportXML::PartReadable(Part part, const QString& kind, const QString& path) {
    const QString file = PathRule::FileNameOf(path);
    if (part == Part::Photo) {
        const PhotoFileLook& look = LookAtPhotoFile(path);
        if (!look.loads)
            Finding(kind + QLatin1Char('[') + file + QStringLiteral("]を読み込めませんでした。") + QLatin1Char('(') +
                    QString::number(look.error.line) + QStringLiteral("行目: ") + look.error.reason + QLatin1Char(')'));
        return look.loads;
    }
    DvXml::Document doc;
    if (!doc.load(path)) {
        const DvXml::ParseError& e = doc.parseError();
        Finding(kind + QLatin1Char('[') + file + QStringLiteral("]を読み込めませんでした。") + QLatin1Char('(') +
                QString::number(e.line) + QStringLiteral("行目: ") + e.reason + QLatin1Char(')'));
        return false;
    }
    const DvXml::Node root = doc.documentElement();
    const QString version = ImportText::AttributeNoCase(root, QStringLiteral("DTD_version"));
    bool readable = true;
    QStringList editions;  // those the part's readers read, the last one the latest
    switch (part) {
    case Part::Index: readable = root.nodeName() == QLatin1String("gyomudata"); break;
    case Part::Report:
        readable = root.nodeName() == QLatin1String("reportdata");
        editions = {QStringLiteral("02"), QStringLiteral("03")};
        break;
    case Part::Drawing:
        readable = root.nodeName() == QLatin1String("drawingdata");
        editions = {QStringLiteral("02"), QStringLiteral("03")};
        break;
    case Part::Survey:
        readable = root.nodeName() == QLatin1String("SURVEY");
        editions = {QStringLiteral("01"), QStringLiteral("02")};
        break;
    case Part::Photo:
    case Part::Boring: break;
    }
    // A file of an edition no reader reads (a later guideline's) is said to be one, naming its edition.
    if (readable && !editions.isEmpty() && !editions.contains(version)) {
        Finding(kind + QLatin1Char('[') + file + QStringLiteral("]を読み込めませんでした。(DTD_version '") + version +
                QStringLiteral("' の版は読み込めません。読み込める版は ") + editions.last() +
                QStringLiteral(" までです)"));
        return false;
    }
    // The survey file of the edition its reader was chosen for.
    if (part == Part::Survey)
        readable = readable && version == (m_standards.Survey == 1 ? QLatin1String("01") : QLatin1String("02"));
    if (!readable)
        Finding(kind + QLatin1Char('[') + file + QStringLiteral("]を読み込めませんでした。"));
    return readable;
}

void CImportXML::AddDiskFolders(qint32 count) {
    // One listing of the parent: the announced count cannot make the run look a billion times.
    const QString parent = ImportText::FolderOf(m_mediaDir);
    QMap<qint64, QString> found;
    const QStringList names = QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : names) {
        if (!name.startsWith(QLatin1String("DISK"), Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const qint64 n = name.mid(4).toLongLong(&ok);
        if (!ok || n < 1 || n > count || name.mid(4) != QString::number(n))
            continue;
        if (!found.contains(n))
            found.insert(n, parent + QLatin1Char('/') + name);
    }
    // A DISK folder the run writes (the new task beside the medium) is no medium.
    for (const QString& folder : found)
        if (MediumRefusal(folder).isEmpty())
            AddMediaDir(folder);
}

bool CImportXML::ReadPart(Part part, const QString& kind, const QString& folder, const QString& file, double check,
                          bool& ended) {
    static const QHash<int, QString> statusTexts = {
        {int(Part::Index), QStringLiteral("業務管理ファイルの内容を読み込んでいます...")},
        {int(Part::Report), QStringLiteral("報告書管理ファイルの内容を読み込んでいます...")},
        {int(Part::Drawing), QStringLiteral("図面管理ファイルの内容を読み込んでいます...")},
        {int(Part::Photo), QStringLiteral("写真属性情報ファイルの内容を読み込んでいます...")},
        {int(Part::Survey), QStringLiteral("測量情報管理ファイルの内容を読み込んでいます...")},
    };
    Status(QString(), statusTexts.value(int(part)));
    const QString rel = folder.isEmpty() ? file : folder + QLatin1Char('/') + file;
    const QString missing = part == Part::Index
                                ? kind + QLatin1Char('[') + file + QStringLiteral("]が見つかりません。")
                                : kind + QLatin1Char('[') + file + QStringLiteral("]は見つかりませんでした。");
    const qint32 located = LocatePartFile(rel, PartListed(part));
    if (located == 0) {
        Finding(missing + QStringLiteral("読み込みを中止しました。"));
        ended = true;
        return false;
    }
    if (located == 2) {
        Finding(missing);
        return Check(check);
    }
    const QString path = PathRule::FindPath(PathRule::JoinInside(m_mediaDir, rel));
    // The edition is recorded whether or not the part can be read.
    const QString cls = ReaderClass(part, path);
    // A part on the medium that cannot be read fails the run: its records would be missing from a
    // task that looked whole.
    if (!PartReadable(part, kind, path)) {
        ended = true;
        return false;
    }
    std::unique_ptr<ImportReader> reader(ComponentFactory::CreateAs<ImportReader>(QStringLiteral("DvXMLD2.") + cls));
    if (!reader)
        Err::Clear();  // a reader that cannot be made skips its part
    if (reader) {
        const QString designDt = DvD20::TaskFiles::DatabaseIn(m_saveFolder);
        switch (part) {
        case Part::Index: reader->SetRootFile(path); break;
        case Part::Report: reader->SetReportFile(path); break;
        case Part::Drawing: reader->SetDrawFile(path); break;
        case Part::Photo:
            reader->SetOwner(m_owner);
            reader->SetPhotoFile(path);
            reader->SetProgressMin(25);
            reader->SetProgressMax(45);
            break;
        case Part::Survey:
            reader->SetOwner(m_owner);
            reader->SetSurveyFile(path);
            reader->SetStandardType(m_standards.Survey);
            break;
        case Part::Boring: break;
        }
        reader->SetDatabaseFile(part == Part::Photo ? DvD20::TaskFiles::PhotoDatabaseIn(m_saveFolder) : designDt);
        const dao::Workspace ws =
            part == Part::Photo ? mdlDBAccess::ImportWorkspace() : dao::DBEngine::DefaultWorkspace();
        // The reader looks up a file of the medium or the task a row (a drawing's pictures under each
        // of their extensions): each folder is read once while it stays as it is, not at every name
        // missing from it.
        const bool read = ReadInOneTransaction(ws, [&] {
            PathRule::ListingScope listings;
            return reader->ImportXML();
        });
        // A picture or drawing whose name leads outside the medium by its text is asked about, and
        // left out as a copy passed over is, so that no photograph names it: its finding is said once,
        // with what became of the rows.
        const QString photoFolder = QFileInfo(DvD20::TaskFiles::PhotoDatabaseIn(m_saveFolder)).absolutePath();
        QSet<QString> saidWhenLeftOut;
        const QHash<QString, QString> refused = reader->RefusedFiles();
        for (auto it = refused.cbegin(); it != refused.cend(); ++it)
            saidWhenLeftOut.insert(OutsideFinding(it.value()));
        // A failed part's findings say why it failed.
        TakeFindings(reader->ErrorLogs(), saidWhenLeftOut);
        if (!read) {
            for (auto it = refused.cbegin(); it != refused.cend(); ++it)
                LeaveOut(photoFolder + it.key(), OutsideFinding(it.value()));
            ended = true;
            return false;
        }
        // Each is asked about as a missing file is, before the copies, in the file's order (the targets
        // are numbered so).
        QStringList refusedTargets = refused.keys();
        refusedTargets.sort();
        for (const QString& target : std::as_const(refusedTargets)) {
            OutsideAnswer answer = OutsideAnswer::LookAgain;
            while (answer == OutsideAnswer::LookAgain)
                answer = AskOutside(refused.value(target), photoFolder + target, QStringLiteral("データの読み込み"));
            if (answer == OutsideAnswer::Stopped) {
                ended = true;
                return false;
            }
        }
        TakeCutString(reader->CutString());
        if (part == Part::Index) {
            const bool mediaInfo = reader->GetMediaInfo();
            if (mediaInfo && reader->MediaCnt() > 0)
                AddDiskFolders(reader->MediaCnt());
            if (auto* index = qobject_cast<CImportXMLINDEX_D02*>(reader.get()); index && mediaInfo) {
                m_indexRead = true;
                const std::pair<Part, QString> folders[] = {{Part::Report, index->DirReport()},
                                                            {Part::Drawing, index->DirDrawing()},
                                                            {Part::Photo, index->DirPhoto()},
                                                            {Part::Survey, index->DirSurvey()},
                                                            {Part::Boring, index->DirBoring()}};
                for (const auto& [listed, name] : folders)
                    if (!name.trimmed().isEmpty())
                        m_listedParts << listed;
            }
        } else if (part == Part::Photo) {
            // Every listed picture is copied or left out, those without a medium number among them.
            if (!CopyPhotoFiles(reader->Files(), photoFolder, reader->StartMediaNo(), reader->EndMediaNo(), 45, 65) ||
                !TakeOutPartsLeftOut()) {
                ended = true;
                return false;
            }
        } else if (!CopyMediaFiles(reader->Files(), 0, 100) || !TakeOutPartsLeftOut()) {
            ended = true;
            return false;
        }
    }
    DvD20::ImportJournal::FaultPoint(QStringLiteral("read:") + file);
    return Check(check);
}

bool CImportXML::ReadInOneTransaction(dao::Workspace ws, const std::function<bool()>& read) {
    // A commit a row would wait for the disk a few times for every row. The task is marked incomplete
    // until the run's end, so nothing is gained by committing sooner than a part at a time; the
    // readers' own transactions nest inside this one.
    const int level = ws.TransactionLevel();
    if (!ws.BeginTrans()) {
        Err::Clear();  // no transaction of our own: the rows are committed as the reader writes them
        return read();
    }
    if (!read()) {
        ws.Rollback();
        return false;
    }
    if (ws.CommitTrans())
        return true;
    // The commit's own error: the disk is full or gone. Whether the part's rows stand or not (the
    // engine may not tell), the failed run removes the new task whole, its databases with it. The
    // reason is the run's finding too, so that its last page and log name it.
    Refuse(DvD20::ImportJournal::FailedCommit(ws, false).Failure());
    if (ws.TransactionLevel() > level)
        ws.Rollback();  // a level the engine ended is gone already
    return false;
}

bool CImportXML::ReadBoring(bool& ended) {
    Status(QString(), QStringLiteral("地質情報管理ファイルの内容を読み込んでいます..."));
    const QString kind = QStringLiteral("地質情報管理ファイル");
    const QString missing = kind + QStringLiteral("[BORING.XML]は見つかりませんでした。");
    const qint32 located = LocatePartFile(QStringLiteral("BORING/BORING.XML"), PartListed(Part::Boring));
    if (located == 0) {
        Finding(missing + QStringLiteral("読み込みを中止しました。"));
        ended = true;
        return false;
    }
    QString path;
    if (located == 2) {
        Finding(missing);
        m_boringStandard = 0;
        // A task without borings is delivered without BORING.XML: the geology files it has come with
        // lists of their own, which the reader takes without the management file.
        for (const QString& folder : std::as_const(m_mediaDirs)) {
            const QString boring = PathRule::FindPath(PathRule::JoinInside(folder, QStringLiteral("BORING")));
            if (!boring.isEmpty() && CImportXMLBORING::HoldsGeologyFiles(boring)) {
                m_mediaDir = folder;
                path = boring + QStringLiteral("/BORING.XML");
                break;
            }
        }
        if (path.isEmpty())
            return Check(100);
    } else {
        path = PathRule::FindPath(PathRule::JoinInside(m_mediaDir, QStringLiteral("BORING/BORING.XML")));
        if (!PartReadable(Part::Boring, kind, path))
            return Check(100);
    }
    std::unique_ptr<GeologyReader> reader(
        ComponentFactory::CreateAs<GeologyReader>(QStringLiteral("DvXMLD2.CImportXMLBORING")));
    if (!reader) {
        Err::Clear();  // a reader that cannot be made skips the part, as a missing one is skipped
        m_boringStandard = 0;
        return Check(100);
    }
    dao::Workspace ws = dao::DBEngine::DefaultWorkspace();
    dao::Database db = dao::DBEngine::OpenDatabase(DvD20::TaskFiles::DatabaseIn(m_saveFolder), true, false);
    reader->SetWorkspace(ws);
    reader->SetDatabase(db);
    reader->SetOwner(m_owner);
    reader->SetXMLFile(path);
    reader->SetSaveFolder(m_saveFolder);
    reader->SetMediaDirs(m_mediaDirs);
    reader->SetMediumTest([this](const QString& folder) { return MediumAllowed(folder); });
    const bool ok = ReadInOneTransaction(ws, [&] { return reader->ImportXML(); });
    m_mediaDirs = reader->MediaDirs();
    TakeFindings(reader->ErrorLogs());
    if (!ok) {
        ended = true;
        return false;
    }
    TakeCutString(reader->CutString());
    m_boringStandard = reader->StandardType();
    if (!CopyMediaFiles(reader->Files(), 0, 100) || !TakeOutPartsLeftOut()) {
        ended = true;
        return false;
    }
    return Check(100);
}

bool CImportXML::TakeOutPartsLeftOut() {
    if (m_leftOut.isEmpty())
        return true;
    dao::Database design = dao::DBEngine::OpenDatabase(DvD20::TaskFiles::DatabaseIn(m_saveFolder), true, false);
    dao::Database photo = dao::DBEngine::OpenDatabase(DvD20::TaskFiles::PhotoDatabaseIn(m_saveFolder), true, false);
    if (!design || !photo ||
        !ReadInOneTransaction(dao::DBEngine::DefaultWorkspace(), [&] { return TakeOutLeftOut(design, photo); })) {
        basErrTrap::ShowErrorMessage();
        SayLeftOut();
        return false;
    }
    DvD20::ImportJournal::FaultPoint(QStringLiteral("left-out"));
    return true;
}

}  // namespace DvXMLD2
