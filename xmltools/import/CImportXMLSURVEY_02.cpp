#include "xmltools/import/CImportXMLSURVEY_02.h"

#include "common/ComponentFactory.h"
#include "common/PathRule.h"
#include "platform/base/ErrObject.h"
#include "platform/xml/DvXml.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/import/MediaPrompts.h"
#include "taskdb/TaskFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace DvXMLD2 {

namespace {

using DvDCD2::mdlAppCommon::ReplaceDiskAnswer;

// The columns of a place's area and of a survey information, in the order of their names.
const char* const kAreaColumns[] = {"PlaceDW", "PlaceDE", "PlaceDN", "PlaceDS", "PlaceF",
                                    "PlaceFW", "PlaceFE", "PlaceFN", "PlaceFS"};

// The children of a survey information of edition 01; edition 02 has "その他データフォルダパス名"
// after the result path, which is passed over.
const char* const kInfoColumns[] = {"Class", "class_s",  "RecordPath", "ResultPath", "PlaceNo",
                                    nullptr, "picType",  "Resolution", "ADClass",    "NMClass",
                                    "Area",  "Distance", "points",     "models"};
constexpr int kGradeChild = 5;
constexpr int kRecordPathChild = 2;

}  // namespace

void CImportXMLSURVEY_02::SetStandardType(qint32 type) {
    m_standardType = type;
    m_loaded = true;
    const bool later = Later();
    m_root = later ? ImportText::Names(61001, 61005) : ImportText::Names(51001, 51005);
    m_base = later ? ImportText::Names(61021, 61030) : ImportText::Names(51021, 51029);
    m_place = ImportText::Names(51041, 51043);
    m_area = ImportText::Names(51061, 51069);
    m_info = later ? ImportText::Names(61081, 61095) : ImportText::Names(51081, 51094);
    if (later)
        m_info.removeAt(4);  // その他データフォルダパス名: passed over
    m_grade = ImportText::Names(51101, 51102);
    m_others = ImportText::Names(51121, 51122);
}

qint32 CImportXMLSURVEY_02::SurveyDocType(const QString& name) {
    if (name.startsWith(QLatin1String("SPECS")))
        return 1;
    if (name.startsWith(QLatin1String("MEETS")))
        return 2;
    return 3;
}

bool CImportXMLSURVEY_02::ImportXML() {
    m_db = ImportText::OpenTaskDatabase(DatabaseFile());
    if (!m_db)
        return false;
    bool failed = false;
    if (m_loaded && !m_surveyFile.isEmpty() && QFileInfo::exists(m_surveyFile)) {
        DvXml::Document doc;
        if (doc.load(m_surveyFile)) {
            const DvXml::Node root = doc.documentElement();
            const QString edition = Later() ? QStringLiteral("02") : QStringLiteral("01");
            if (root.nodeName() == QLatin1String("SURVEY") &&
                ImportText::AttributeNoCase(root, QStringLiteral("DTD_version")) == edition) {
                ReadRoot(root);
                failed = !StoredEveryRecord() || !ReadResults();
                if (!failed) {
                    ReadDocuments();
                    failed = !RecordsStored(QStringLiteral("測量情報管理ファイル"), PathRule::FileNameOf(m_surveyFile));
                }
            }
        }
    }
    m_db.Close();
    m_db = dao::Database();
    return !failed;
}

bool CImportXMLSURVEY_02::StoredEveryRecord() {
    // A place or survey information the database refused would be missing from a task that looked whole.
    const QString file = PathRule::FileNameOf(m_surveyFile);
    const QString kind = QStringLiteral("測量情報管理ファイル");
    if (m_places.Short())
        Finding(RecordCountFinding(kind, file, QStringLiteral("場所情報"), m_places));
    if (m_infos.Short())
        Finding(RecordCountFinding(kind, file, QStringLiteral("測量情報"), m_infos));
    return !m_places.Short() && !m_infos.Short();
}

void CImportXMLSURVEY_02::ReadRoot(const DvXml::Node& root) {
    qint32 places = 0;
    qint32 infos = 0;
    QStringList tags;
    for (const DvXml::Node& child : root.childNodes()) {
        const QString tag = child.nodeName();
        if (tag == m_root.value(0)) {
            ReadBase(child);
        } else if (!Later() && tag == m_root.value(1)) {
            AddSoftwareRow(m_db, QStringLiteral("tSURVEY_SOFT"), child);
        } else if (tag == m_root.value(Later() ? 1 : 2)) {
            ReadPlace(child, ++places);
        } else if (tag == m_root.value(Later() ? 2 : 3)) {
            ReadInfo(child, ++infos);
        } else if (tag == m_root.value(Later() ? 3 : 4)) {
            ReadOthers(child);
        } else if (Later() && tag == m_root.value(4)) {
            const QString text = Cut(ImportText::Value(child));
            if (!text.isEmpty())
                tags << text;
        }
        QCoreApplication::processEvents();
    }
    InsertTags(m_db, QStringLiteral("tSURVEY_SOFT"), tags);
    // The survey informations of each class numbered in their order.
    for (int k = 0; k < ImportText::kSurveyClassCount; ++k) {
        if (!Renumber(m_db, QStringLiteral("tSURVEY_INFO"), QStringLiteral("ID"),
                      QStringLiteral("SELECT ID FROM tSURVEY_INFO WHERE Class = ? ORDER BY ID"),
                      {ImportText::SurveyClassName(k)}))
            break;
    }
}

void CImportXMLSURVEY_02::ReadBase(const DvXml::Node& element) {
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tSURVEY_BASE"));
    if (!NewRecordRow(rs))
        return;
    // Edition 02 leads with 適用要領基準, which is passed over.
    const int first = Later() ? 1 : 0;
    for (const DvXml::Node& child : element.childNodes()) {
        const int k = m_base.indexOf(child.nodeName()) - first;
        if (k == 0)
            ImportText::SetField(rs, QStringLiteral("SupportNo"), Cut(ImportText::Value(child)));
        else if (k == 1)
            ImportText::SetField(rs, QStringLiteral("SpecName"), Cut(ImportText::Value(child)));
        else if (k >= 2 && k < 9)
            m_dirs[k - 2] = ImportText::Value(child);
    }
    SaveRecord(rs);
}

void CImportXMLSURVEY_02::ReadPlace(const DvXml::Node& element, qint32 id) {
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tSURVEY_PLACE"));
    if (!rs || !rs.AddNew()) {
        Err::Clear();  // counted: the reader fails with the count finding
        m_places.Count(false);
        return;
    }
    ImportText::SetField(rs, QStringLiteral("ID"), id);
    for (const DvXml::Node& child : element.childNodes()) {
        const int k = m_place.indexOf(child.nodeName());
        if (k == 0) {
            ImportText::SetField(rs, QStringLiteral("PlaceNo"), Cut(ImportText::Value(child)));
        } else if (k == 1) {
            ImportText::SetField(rs, QStringLiteral("PlaceName"), Cut(ImportText::Value(child)));
        } else if (k == 2) {
            for (const DvXml::Node& item : child.childNodes()) {
                const int a = m_area.indexOf(item.nodeName());
                if (a >= 0)
                    ImportText::SetField(rs, QLatin1String(kAreaColumns[a]), Cut(ImportText::Value(item)));
            }
        }
    }
    m_places.Count(ImportText::SaveRow(rs));
}

void CImportXMLSURVEY_02::ReadInfo(const DvXml::Node& element, qint32 id) {
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tSURVEY_INFO"));
    if (!rs || !rs.AddNew()) {
        Err::Clear();  // counted: the reader fails with the count finding
        m_infos.Count(false);
        return;
    }
    ImportText::SetField(rs, QStringLiteral("ID"), id);
    ImportText::SetField(rs, QStringLiteral("vno"), id);
    for (const DvXml::Node& child : element.childNodes()) {
        const int k = m_info.indexOf(child.nodeName());
        if (k < 0)
            continue;
        if (k == kGradeChild) {
            static const char* const grade[] = {"Grade", "MapLevel"};
            for (const DvXml::Node& item : child.childNodes()) {
                const int g = m_grade.indexOf(item.nodeName());
                if (g >= 0)
                    ImportText::SetField(rs, QLatin1String(grade[g]), Cut(ImportText::Value(item)));
            }
            continue;
        }
        const QString whole = ImportText::Value(child);
        const QString value = Cut(whole);
        ImportText::SetField(rs, QLatin1String(kInfoColumns[k]), value);
        // The mark of the record folder: its last character, unless the folder is the WORK folder itself.
        if (k == kRecordPathChild && whole.right(4) != QLatin1String("WORK"))
            ImportText::SetField(rs, QStringLiteral("PathMark"), value.right(1));
    }
    m_infos.Count(ImportText::SaveRow(rs));
}

void CImportXMLSURVEY_02::ReadOthers(const DvXml::Node& element) {
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tSURVEY"));
    if (!NewRecordRow(rs))
        return;
    ImportText::SetField(rs, QStringLiteral("SurveyID"), 1);
    QStringList reserves;
    for (const DvXml::Node& child : element.childNodes()) {
        const int k = m_others.indexOf(child.nodeName());
        if (k == 0) {
            ImportText::SetField(rs, QStringLiteral("compnote"), Cut(ImportText::Value(child)));
        } else if (k == 1) {
            const QString text = Cut(ImportText::Value(child));
            if (!text.isEmpty())
                reserves << text;
        }
    }
    SaveRecord(rs);
    for (int i = 0; i < reserves.size(); ++i)
        InsertRecord(m_db,
                     QStringLiteral("INSERT INTO tSURVEY_RESERVE (ID, SurveyID, Reserve, vno) VALUES (?, 1, ?, ?)"),
                     {ImportText::NextId(m_db, QStringLiteral("tSURVEY_RESERVE"), QStringLiteral("[id]")),
                      reserves.at(i), i + 1});
}

qint32 CImportXMLSURVEY_02::Locate(QString& path) {
    for (;;) {
        if (!PathRule::FindPath(path).isEmpty())
            return 1;
        const QString name = PathRule::FileNameOf(path);
        const QString folder = PathRule::FolderOf(path);
        for (;;) {
            const ReplaceDiskAnswer answer =
                MediaPrompts::AskPrompt(Owner(), MediaPrompts::MissingFileMessage(name), folder);
            if (answer.Answer == ReplaceDiskAnswer::Ignore || answer.Answer == ReplaceDiskAnswer::IgnoreAll)
                return 2;
            if (answer.Answer == ReplaceDiskAnswer::Cancel) {
                if (!Owner())
                    return 0;
                Owner()->PressCancel();
                QCoreApplication::processEvents();
                if (Owner()->QuestionCancel())
                    return 0;
                break;
            }
            const QString given =
                ImportText::ExistingFile(PathRule::RemoveTrailingSeparators(answer.Path) + QLatin1Char('/') + name);
            if (!given.isEmpty()) {
                path = given;
                return 1;
            }
        }
    }
}

bool CImportXMLSURVEY_02::ReadResults() {
    if (Owner())
        Owner()->UpdateStatus(QString(), QStringLiteral("測量成果管理ファイルの内容を読み込んでいます..."));
    const QString root = PathRule::FolderOf(PathRule::FolderOf(m_surveyFile));
    for (int k = 0; k < ImportText::kSurveyClassCount; ++k) {
        const QString file = ImportText::SurveyClassFile(k);
        const QString rel = QStringLiteral("SURVEY/") + ImportText::SurveyClassFolder(k) + QLatin1Char('/') + file;
        QString path = PathRule::JoinInside(root, rel);
        const qint32 found = Locate(path);
        if (found == 2) {
            Finding(QStringLiteral("測量成果管理ファイル[") + file + QStringLiteral("]は見つかりませんでした。"));
            continue;
        }
        if (found == 0) {
            Finding(QStringLiteral("測量成果管理ファイル[") + file +
                    QStringLiteral("]は見つかりませんでした。読み込みを中止しました。"));
            return false;
        }
        path = PathRule::FindPath(path);
        const QString unreadable =
            ImportText::UnreadablePart(QStringLiteral("測量成果管理ファイル"), path, QStringLiteral("SURV_DATA"),
                                       Later() ? QStringLiteral("02") : QStringLiteral("01"));
        if (!unreadable.isEmpty()) {
            // Its results would be missing from a task that looked whole.
            Finding(unreadable);
            return false;
        }
        std::unique_ptr<ImportReader> reader(
            ComponentFactory::CreateAs<ImportReader>(QStringLiteral("DvXMLD2.CImportXMLSURV_02")));
        if (!reader) {
            Err::Clear();  // a reader that cannot be made skips its class, as a missing part is skipped
            continue;
        }
        reader->SetOwner(Owner());
        reader->SetFiles(&Files());
        reader->SetSurvResultType(k);
        reader->SetSurvFile(path);
        reader->SetStandardType(m_standardType);
        reader->SetDatabaseFile(DvD20::TaskFiles::DatabaseIn(TaskFolder()));
        const bool ok = reader->ImportXML();
        if (ok && reader->CutString())
            m_cutString = true;
        ErrorLogs().Take(reader->ErrorLogs());
        if (!ok)
            return false;
    }
    return true;
}

void CImportXMLSURVEY_02::ReadDocuments() {
    const QString root = PathRule::FolderOf(PathRule::FolderOf(m_surveyFile));
    const QString joined = PathRule::JoinInside(root, QStringLiteral("SURVEY/DOC"));
    const QString folder = joined.isEmpty() ? QString() : PathRule::FindPath(joined);
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !PathRule::IsInside(root, folder))
        return;
    qint32 vno = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const qint32 id =
            DvD20::mdlDBAccess::CountRecords(m_db, QStringLiteral("tSURVEY_DOC"), QString(), QString()) + 1;
        Err::Clear();  // a table that cannot be counted gives key 1: the insert then is refused and counted
        const QString stored = ListStored(QStringLiteral("SURVEY/DOC"), name, QStringLiteral("/SURVEY/DOC/") + name);
        InsertRecord(m_db,
                     QStringLiteral("INSERT INTO tSURVEY_DOC (id, FileName, OutputFileName, SurveyDocType, vno) VALUES "
                                    "(?, ?, ?, ?, ?)"),
                     {id, stored, name, SurveyDocType(name), ++vno});
    }
}

}  // namespace DvXMLD2
