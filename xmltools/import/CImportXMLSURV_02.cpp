#include "xmltools/import/CImportXMLSURV_02.h"

#include "common/PathRule.h"
#include "common/mdlAppCommon.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/xml/DvXml.h"
#include "taskdb/mdlDBAccess.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace DvXMLD2 {

namespace {

// The children of a survey result of edition 01 (edition 02 has the software name in place of the
// software group).
const char* const kResultColumns[] = {"ClassPath", "ResultClassPath", "Class_S_Path", "SurvResultName",
                                      "FileType",  "Format",          nullptr,        nullptr};
constexpr int kClassSPathChild = 2;
constexpr int kSoftwareChild = 6;
constexpr int kFileChild = 7;
const char* const kResultClasses[] = {"WORK", "DATA", "OTHRS"};

}  // namespace

void CImportXMLSURV_02::SetStandardType(qint32 type) {
    m_standardType = type;
    m_loaded = true;
    const bool later = Later();
    m_root = later ? ImportText::Names(62001, 62003) : ImportText::Names(52001, 52003);
    m_result = later ? ImportText::Names(62011, 62018) : ImportText::Names(52011, 52018);
    m_resultSoft = later ? QStringList() : ImportText::Names(52031, 52035);
    m_fileInfo = ImportText::Names(52051, 52052);
    m_others = ImportText::Names(52071, 52072);
}

bool CImportXMLSURV_02::ImportXML() {
    m_db = ImportText::OpenTaskDatabase(DatabaseFile());
    if (!m_db)
        return false;
    if (m_loaded && !m_survFile.isEmpty() && QFileInfo::exists(m_survFile)) {
        DvXml::Document doc;
        if (doc.load(m_survFile)) {
            const DvXml::Node root = doc.documentElement();
            const QString edition = Later() ? QStringLiteral("02") : QStringLiteral("01");
            if (root.nodeName() == QLatin1String("SURV_DATA") &&
                ImportText::AttributeNoCase(root, QStringLiteral("DTD_version")) == edition)
                ReadRoot(root);
        }
    }
    m_db = dao::Database();
    // A survey result or another record the database refused would be missing from a task that
    // looked whole.
    const QString file = PathRule::FileNameOf(m_survFile);
    if (m_results.Short()) {
        Finding(RecordCountFinding(QStringLiteral("測量成果管理ファイル"), file, QStringLiteral("測量成果情報"),
                                   m_results));
        return false;
    }
    return RecordsStored(QStringLiteral("測量成果管理ファイル"), file);
}

void CImportXMLSURV_02::ReadRoot(const DvXml::Node& root) {
    qint32 results = 0;
    QStringList tags;
    for (const DvXml::Node& child : root.childNodes()) {
        const QString tag = child.nodeName();
        if (!Later() && tag == m_root.value(0)) {
            AddSoftwareRow(m_db, QStringLiteral("tSURV_RESULT_SOFT"), child,
                           {{QStringLiteral("SurvResultType"), m_type}});
        } else if (tag == m_root.value(Later() ? 0 : 1)) {
            ReadResult(child, ++results);
        } else if (tag == m_root.value(Later() ? 1 : 2)) {
            ReadOthers(child);
        } else if (Later() && tag == m_root.value(2)) {
            const QString text = Cut(ImportText::Value(child));
            if (!text.isEmpty())
                tags << text;
        }
        QCoreApplication::processEvents();
    }
    InsertTags(m_db, QStringLiteral("tSURV_RESULT_SOFT"), tags);
    // The results of this class numbered per result class, in their order.
    for (const char* resultClass : kResultClasses) {
        if (!Renumber(m_db, QStringLiteral("tSURV_RESULT_INFO"), QStringLiteral("InfoID"),
                      QStringLiteral("SELECT InfoID FROM tSURV_RESULT_INFO WHERE ClassPath = ? AND "
                                     "ResultClassPath = ? ORDER BY InfoID"),
                      {ImportText::SurveyClassFolder(m_type), QLatin1String(resultClass)}))
            break;
    }
}

void CImportXMLSURV_02::ReadResult(const DvXml::Node& element, qint32 vno) {
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tSURV_RESULT_INFO"));
    if (!rs || !rs.AddNew()) {
        Err::Clear();  // counted: the reader fails with the count finding
        m_results.Count(false);
        return;
    }
    const qint32 infoId = ImportText::NextId(m_db, QStringLiteral("tSURV_RESULT_INFO"), QStringLiteral("[infoid]"));
    ImportText::SetField(rs, QStringLiteral("InfoID"), infoId);
    ImportText::SetField(rs, QStringLiteral("vno"), vno);
    ImportText::SetField(rs, QStringLiteral("SurvResultID"), m_type + 1);
    ImportText::SetField(rs, QStringLiteral("SurvResultType"), m_type);
    static const char* const softFields[] = {"SoftwareName", "SoftwareVersion", "SoftMakerName", "SoftMakerAddr",
                                             "SoftMakerTag"};
    QString resultClass;
    QString subClass;
    qint32 fileNumber = 0;
    std::array<QString, 4> marks;
    bool coded = false;  // a name of this result was found in the naming table
    m_nameAccepted = false;
    for (const DvXml::Node& child : element.childNodes()) {
        const int k = m_result.indexOf(child.nodeName());
        if (k < 0)
            continue;
        if (k == kSoftwareChild) {
            if (Later()) {
                ImportText::SetField(rs, QStringLiteral("SoftwareName"), Cut(ImportText::Value(child)));
                continue;
            }
            for (const DvXml::Node& item : child.childNodes()) {
                const int s = m_resultSoft.indexOf(item.nodeName());
                if (s >= 0)
                    ImportText::SetField(rs, QLatin1String(softFields[s]), Cut(ImportText::Value(item)));
            }
            continue;
        }
        if (k == kFileChild) {
            ++fileNumber;
            QString name;
            QString subtitle;
            bool drop = false;
            for (const DvXml::Node& item : child.childNodes()) {
                const int f = m_fileInfo.indexOf(item.nodeName());
                if (f == 0) {
                    name = Cut(ImportText::Value(item));
                    if (!ImportXMLDocInfoFileName(name, subClass.right(1), marks) || !m_nameAccepted) {
                        drop = true;
                        break;
                    }
                } else if (f == 1) {
                    subtitle = Cut(ImportText::Value(item));
                }
            }
            // The task keeps a result's files in its result-class folder; the sub-class folder is the medium's.
            QString stored = name;
            if (!drop && !name.isEmpty()) {
                const QString classFolder = QStringLiteral("SURVEY/") + ImportText::SurveyClassFolder(m_type);
                QString source = QLatin1Char('/') + classFolder + QLatin1Char('/') + resultClass;
                if (!subClass.isEmpty())
                    source += QLatin1Char('/') + subClass;
                stored =
                    ListStored(classFolder + QLatin1Char('/') + resultClass, name, source + QLatin1Char('/') + name);
            }
            if (!drop && (!name.isEmpty() || !subtitle.isEmpty())) {
                InsertRecord(
                    m_db,
                    QStringLiteral("INSERT INTO tSURV_RESULT_FILES (ID, InfoID, SurvResultID, SurvResultType, "
                                   "FileName, OutputFileName, FileSubTitle, vno) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {ImportText::NextId(m_db, QStringLiteral("tSURV_RESULT_FILES"), QStringLiteral("[id]")), infoId,
                     m_type + 1, m_type, stored, name, subtitle, fileNumber});
            }
            // A name the naming table does not know leaves the codes of a known name of the result as
            // they are.
            if (m_nameAccepted && !(m_nameUnknown && coded)) {
                coded = coded || !m_nameUnknown;
                ImportText::SetField(rs, QStringLiteral("FileHeader1"), marks[0]);
                ImportText::SetField(rs, QStringLiteral("FileHeader2"), marks[1]);
                ImportText::SetField(rs, QStringLiteral("Class_B"), marks[3]);
                if (subClass.isEmpty() && !m_nameMark.isEmpty())
                    ImportText::SetField(rs, QStringLiteral("PathMark"), m_nameMark);
            }
            continue;
        }
        const QString value = Cut(ImportText::Value(child));
        ImportText::SetField(rs, QLatin1String(kResultColumns[k]), value);
        if (k == 1)
            resultClass = value;
        if (k == kClassSPathChild) {
            subClass = value;
            ImportText::SetField(rs, QStringLiteral("PathMark"), value.right(1));
        }
    }
    m_results.Count(ImportText::SaveRow(rs));
}

void CImportXMLSURV_02::ReadOthers(const DvXml::Node& element) {
    QString note;
    QStringList reserves;
    for (const DvXml::Node& child : element.childNodes()) {
        const int k = m_others.indexOf(child.nodeName());
        if (k == 0) {
            note = Cut(ImportText::Value(child));
        } else if (k == 1) {
            const QString text = Cut(ImportText::Value(child));
            if (!text.isEmpty())
                reserves << text;
        }
    }
    for (int i = 0; i < reserves.size(); ++i)
        InsertRecord(m_db,
                     QStringLiteral("INSERT INTO tSURV_RESULT_RESERVE (ID, SurvResultID, SurvResultType, Reserve, vno) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {ImportText::NextId(m_db, QStringLiteral("tSURV_RESULT_RESERVE"), QStringLiteral("[ID]")),
                      m_type + 1, m_type, reserves.at(i), i + 1});
    dao::Recordset rs = m_db.OpenRecordset(QStringLiteral("SELECT * FROM tSURV_RESULT"));
    if (!NewRecordRow(rs))
        return;
    ImportText::SetField(rs, QStringLiteral("SurvResultID"), m_type + 1);
    ImportText::SetField(rs, QStringLiteral("SurvResultType"), m_type);
    ImportText::SetField(rs, QStringLiteral("vno"), 1);
    if (!note.isEmpty())
        ImportText::SetField(rs, QStringLiteral("compnote"), note);
    SaveRecord(rs);
}

void CImportXMLSURV_02::TakeWithoutCodes(const QString& name, std::array<QString, 4>& marks) {
    for (QString& mark : marks)
        mark.clear();
    // The export's name of a result without codes is its mark and serial; the mark is kept.
    static const QRegularExpression markAndSerial(QStringLiteral("^[A-Z1-9]([0-9]{3}|[A-Z][0-9]{2})$"));
    const QString stem = name.left(name.lastIndexOf(QLatin1Char('.')));
    if (markAndSerial.match(stem).hasMatch())
        m_nameMark = stem.left(1);
}

bool CImportXMLSURV_02::ImportXMLDocInfoFileName(const QString& name, const QString& pathMark,
                                                 std::array<QString, 4>& marks) {
    m_nameAccepted = true;
    m_nameUnknown = false;
    dao::Database master = dao::DBEngine::OpenDatabase(DvD20::mdlDBAccess::GetSurveyMasterPath(), false, true);
    if (!master) {
        Err::Clear();  // told in the box and the finding below; the reader fails
        const QString text = QStringLiteral("作業データベースが開けません(1)。読み込みを中止します。");
        MsgBox::Show(text, MsgBox::vbExclamation);
        Finding(text);
        m_nameAccepted = false;
        return false;
    }
    m_nameMark.clear();
    marks[0] = name.left(2);
    marks[1] = name.mid(3, 2);
    marks[2] = name.mid(5, 3);
    marks[3].clear();
    const QVariant rows = master.ScalarValue(
        QStringLiteral("SELECT COUNT(*) FROM tSurveyResult WHERE ClassSFile <> '' AND ResultFile <> ''"));
    Err::Clear();  // a count that cannot be read is no count: the name is looked up below
    if (rows.isValid() && rows.toInt() == 0) {
        // Without naming codes a name cannot be judged: it is taken as it stands, and said so once. Its
        // codes are kept only where it has their places (class code, result code and serial before the
        // extension). A shorter name, such as the export writes for a result without codes (the path
        // mark and the serial), carries none, and codes read from it would rename its file at the next
        // export; its mark is kept where the medium names no sub-class folder that carries it.
        const QString stem = name.left(name.lastIndexOf(QLatin1Char('.')));
        if (stem.size() == 8)
            marks[0] = !pathMark.isEmpty() && name.mid(2, 1) == pathMark ? name.left(2) : name.left(3);
        else
            TakeWithoutCodes(name, marks);
        if (!m_uncheckedNoted && !name.isEmpty()) {
            m_uncheckedNoted = true;
            Finding(QStringLiteral(
                "測量成果ファイルの命名規則の表がないため、測量成果ファイル名を確認せずに読み込みました。"));
        }
        return true;
    }
    const QString sql = QStringLiteral("SELECT ClassSNote FROM tSurveyResult WHERE ClassSFile = ? AND ResultFile = ?");
    QList<QVariantList> found;
    master.Execute(sql, {marks[0], marks[1]}, dao::dbFailOnError, &found);
    if (found.isEmpty()) {
        marks[0] = name.left(3);
        master.Execute(sql, {marks[0], marks[1]}, dao::dbFailOnError, &found);
    }
    Err::Clear();  // a look-up that fails finds nothing: the name is taken without codes below, with its note
    if (found.isEmpty()) {
        // A name the table does not know (a result added by a typed name, another office's codes) is
        // still a delivered file: it is kept without naming codes, so that the next export names it by
        // the result's mark and serial, and the note says so.
        TakeWithoutCodes(name, marks);
        m_nameUnknown = true;
        if (!name.isEmpty())
            Finding(
                QStringLiteral("測量成果データのファイル名 \"") + name +
                QStringLiteral("\" は、測量成果電子納品要領（案）の命名規則に従っていないため、命名規則のコードなしで"
                               "読み込みました。"));
        return true;
    }
    marks[3] = found.first().value(0).toString();
    return true;
}

}  // namespace DvXMLD2
