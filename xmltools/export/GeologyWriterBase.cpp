#include "xmltools/export/GeologyWriterBase.h"

#include "platform/base/Cp932.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "common/StringTable.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlAppCommon.h"
#include "common/mdlStringConv.h"
#include "common/PathRule.h"
#include "xmltools/shared/mdlDBAccess.h"
#include "xmltools/export/SoftwareInfo.h"
#include "taskdb/TaskFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <sys/stat.h>

namespace DvXMLD2 {

const long GeologyWriterBase::kSoftwareIds[5] = {21041, 21042, 21043, 21044, 21045};

namespace {

const QString kBoxCaption = QStringLiteral("XML ドキュメント作成エラー");

bool IsInsideFolder(const QString& path, const QString& canonicalFolder) {
    if (canonicalFolder.isEmpty())
        return false;
    // The longest existing head of the path with its links resolved, the rest as written.
    QString head = QDir::cleanPath(path);
    QString rest;
    while (!QFileInfo::exists(head)) {
        const QFileInfo info(head);
        if (info.path() == head || head.isEmpty())
            return false;
        rest.prepend(QLatin1Char('/') + info.fileName());
        head = info.path();
    }
    const QString resolved = QFileInfo(head).canonicalFilePath() + rest;
    return resolved.startsWith(canonicalFolder + QLatin1Char('/'));
}

}  // namespace

bool GeologyWriterBase::InsideTaskFolder(const QString& path) {
    if (m_canonicalTaskFolder.first != m_taskFolder)
        m_canonicalTaskFolder = {m_taskFolder, QFileInfo(m_taskFolder).canonicalFilePath()};
    const QString& task = m_canonicalTaskFolder.second;
    if (task.isEmpty())
        return false;
    // An entry that is no link, or a name that is not there, in a folder that is: the folder's
    // resolved path (kept per folder) and the name.
    const QString clean = QDir::cleanPath(path);
    const qsizetype cut = clean.lastIndexOf(QLatin1Char('/'));
    if (cut > 0) {
        struct stat info {};
        const bool there = ::lstat(QFile::encodeName(clean).constData(), &info) == 0;
        if ((there && !S_ISLNK(info.st_mode)) || (!there && errno == ENOENT)) {
            const QString folder = clean.left(cut);
            auto resolved = m_canonicalFolders.constFind(folder);
            if (resolved == m_canonicalFolders.constEnd())
                resolved = m_canonicalFolders.insert(folder, QFileInfo(folder).canonicalFilePath());
            if (!resolved->isEmpty())
                return (*resolved + clean.mid(cut)).startsWith(task + QLatin1Char('/'));
        }
    }
    return IsInsideFolder(path, task);
}

void GeologyWriterBase::SetKojiFile(const QString& v) {
    m_kojiFile = v;
    m_taskFolder = basFileIO::GetFolderPath(QString(v).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (m_taskFolder == v)
        m_taskFolder = PathRule::FolderOf(v);
}

void GeologyWriterBase::SetTaskFolder(const QString& folder) {
    m_taskFolder = folder;
    m_kojiFile = DvD20::TaskFiles::DatabaseIn(folder);
}

QString GeologyWriterBase::Name(long id) { return StringTable::Text(QStringLiteral("DvXMLD2"), id); }

QString GeologyWriterBase::KKDFolder() { return mdlAppCommon::GetAppPath() + QStringLiteral("/define/KKD"); }

qint32 GeologyWriterBase::xmlDocCount() const {
    if (!m_doc)
        return 0;
    const DvXml::LegacyElement root = m_doc->Root();
    if (!root)
        return 0;
    const DvXml::LegacyChildren children = root.Children();
    return children.isNull() ? 0 : static_cast<qint32>(children.Length());
}

bool GeologyWriterBase::OpenTask() {
    if (!basFileExist::FileExists(m_kojiFile))
        return false;
    m_workspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    if (!m_workspace)
        return false;
    m_db = m_workspace.OpenDatabase(m_kojiFile, false, false,
                                    QStringLiteral("MS Access;DATABASE=") + basFileIO::GetShortPath(m_kojiFile) +
                                        QStringLiteral(";pwd="));
    if (!m_db) {
        CloseTask();
        return false;
    }
    // Folders are read once per build.
    m_canonicalTaskFolder = {};
    m_canonicalFolders.clear();
    m_foundFiles.clear();
    m_listings.reset();  // the last build's, ended before this one's starts
    m_listings = std::make_unique<PathRule::ListingScope>();
    m_childTables.clear();
    m_storeFailed = false;
    m_inTransaction = m_workspace.BeginTrans();
    Err::Clear();  // without a transaction each delivered name is stored at once
    return true;
}

void GeologyWriterBase::CloseTask() {
    m_childTables.clear();
    if (m_inTransaction) {
        m_inTransaction = false;
        // A write-back is as good as its store: one that cannot be committed is taken back whole,
        // as a refused store is.
        if (!m_workspace.CommitTrans()) {
            m_workspace.Rollback();
            m_storeFailed = true;
        }
    }
    if (m_storeFailed) {
        m_storeFailed = false;
        Note(QStringLiteral("提出データ用ファイル名を業務データに記録できませんでした。"));
    }
    if (m_db)
        m_db.Close();
    m_db = dao::Database();
    if (m_workspace)
        m_workspace.Close();
    m_workspace = dao::Workspace();
    m_listings.reset();
    m_foundFiles.clear();
    Err::Clear();  // what failed has been told above; closing leaves nothing more to tell
}

GeologyWriterBase::ChildTable& GeologyWriterBase::ChildRows(const QString& table, const QString& keyField,
                                                            bool writable) {
    const QString kept = writable ? table + QStringLiteral("#written") : table;
    auto found = m_childTables.find(kept);
    if (found != m_childTables.end())
        return found->second;
    ChildTable& child = m_childTables[kept];
    // One parent's query orders its rows by vno, ties in the order of the table's rows; so does this
    // one, over all parents.
    child.rows = m_db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY vno"), {},
                                    writable ? dao::dbOpenDynaset : dao::dbOpenSnapshot);
    TableRead(child.rows, table);
    int place = 0;
    for (dao::Recordset& rs = child.rows; rs && !rs.Eof(); rs.MoveNext(), ++place)
        if (const std::optional<qint64> key = WholeNumber(rs.Value(keyField)))
            child.places[*key].append(place);
    Err::Clear();  // a row without the key field belongs to no parent
    return child;
}

bool GeologyWriterBase::StandOn(ChildTable& child, int place) {
    if (child.rows.SetAbsolutePosition(place))
        return true;
    Err::Clear();  // the caller ends the walk on false
    return false;
}

std::optional<qint64> GeologyWriterBase::WholeNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt: return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (number == std::floor(number) && std::abs(number) < 9.0e18)
            return qint64(number);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

bool GeologyWriterBase::NewDocument(DvXml::LegacyDocument& doc) {
    // Creating the document cannot fail here; a template that is missing or does not load cannot
    // give the writer its declaration and root.
    const QString path = basFileIO::ResolvePathIgnoreCase(KKDFolder() + QLatin1Char('/') + TemplateName());
    if (!basFileExist::FileExists(path) || !doc.SetURL(path) || !doc.Root()) {
        Err::Clear();  // told in the box below
        MsgBox::Show(QStringLiteral("XML ドキュメントを作成できませんでした。作成に必要なファイルが見つかりません。"),
                     MsgBox::vbExclamation, kBoxCaption);
        return false;
    }
    return true;
}

DvXml::LegacyElement GeologyWriterBase::Element(const QString& name) const {
    if (name.isEmpty() || !m_doc)
        return {};
    return m_doc->createElement(DvXml::XMLELEMTYPE_ELEMENT, name);
}

void GeologyWriterBase::AppendTextElement(DvXml::LegacyElement& parent, const QString& name, const QString& value,
                                          const QString& comment, bool withComment) {
    DvXml::LegacyElement element = Element(name);
    if (!element)
        return;
    const DvXml::LegacyDocument& doc = *m_doc;
    element.addChild(doc.createElement(DvXml::XMLELEMTYPE_TEXT, value));
    if (withComment)
        element.addChild(doc.createElement(DvXml::XMLELEMTYPE_COMMENT, comment));
    parent.addChild(element);
}

void GeologyWriterBase::AppendItem(DvXml::LegacyElement& parent, const QString& name, const QString& value,
                                   bool always) {
    if (always || !value.isEmpty())
        AppendTextElement(parent, name, value);
}

void GeologyWriterBase::AppendText(DvXml::LegacyElement& parent, const QString& text) {
    parent.addChild(m_doc->createElement(DvXml::XMLELEMTYPE_TEXT, text));
}

bool GeologyWriterBase::StartDocument() {
    m_doc.emplace();
    if (NewDocument(*m_doc))
        return true;
    m_doc.reset();
    CloseTask();
    return false;
}

bool GeologyWriterBase::AppendSoftwareInfo(DvXml::LegacyElement& root, const QString& name) {
    DvXml::LegacyElement soft = Element(name);
    if (!soft)
        return false;
    FillSoftwareInfo(soft);
    root.addChild(soft);
    return true;
}

void GeologyWriterBase::FillSoftwareInfo(DvXml::LegacyElement& parent) {
    const QString values[5] = {SoftwareInfo::SoftwareName(), SoftwareInfo::VersionText(), SoftwareInfo::MakerName(),
                               SoftwareInfo::MakerContact(), SoftwareInfo::MakerTag()};
    for (int i = 0; i < 5; ++i)
        AppendTextElement(parent, Name(kSoftwareIds[i]), values[i]);
}

bool GeologyWriterBase::AppendComments(DvXml::LegacyElement& root, const QString& table, const QString& name) {
    dao::Recordset rs =
        m_db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY vno ;"));
    TableRead(rs, table);
    for (; rs && !rs.Eof(); rs.MoveNext()) {
        Yield();
        DvXml::LegacyElement comment = Element(name);
        if (!comment)
            return false;
        const QString text = Value(rs, QStringLiteral("Comments"));
        if (text.isEmpty())
            continue;
        AppendText(comment, text);
        root.addChild(comment);
    }
    return true;
}

void GeologyWriterBase::AppendIfFilled(DvXml::LegacyElement& parent, const DvXml::LegacyElement& child) {
    if (child && !child.Children().isNull())
        parent.addChild(child);
}

QString GeologyWriterBase::RawValue(const dao::Recordset& rs, const QString& field) {
    const QString text = mdlDBAccess::FieldToText(rs.Value(field));
    Err::Clear();  // a field the table lacks reads as empty, as a Null does
    return text;
}

QString GeologyWriterBase::Value(const dao::Recordset& rs, const QString& field) {
    return mdlStringConv::ConvertDefault(RawValue(rs, field));
}

bool GeologyWriterBase::Store(dao::Recordset& rs, const QString& field, const QString& value) {
    if (rs.Edit() && rs.SetValue(field, value) && rs.Update())
        return true;
    rs.CancelUpdate();
    Err::Clear();  // told once when the task is closed
    m_storeFailed = true;
    return false;
}

bool GeologyWriterBase::TableRead(const dao::Recordset& rs, const QString& table) {
    return mdlDBAccess::TableRead(rs, table, m_errorLogs);
}

void GeologyWriterBase::Yield() { QCoreApplication::processEvents(); }

GeologyWriterBase::TaskFile GeologyWriterBase::FindTaskFile(const QString& sub, const QString& name, bool note) {
    TaskFile file;
    if (name.isEmpty())
        return file;
    const QString folder = m_taskFolder + QLatin1Char('/') + sub;
    const bool single = !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
                        name != QLatin1String(".") && name != QLatin1String("..");
    // The lookup without regard to case is the one the join made, through the build's listings.
    QString found;
    const QString joined = single ? PathRule::JoinInside(folder, name, &found) : QString();
    if (joined.isEmpty()) {
        file.outside = true;
    } else {
        file.path = found.isEmpty() ? joined : found;
        // Links must not lead out of the task folder.
        if (!InsideTaskFolder(file.path)) {
            file.outside = true;
            file.path.clear();
        } else {
            // Kept for the build: listing the file reads its size from what was read here.
            const QFileInfo info(file.path);
            file.exists = info.isFile();
            m_foundFiles.insert(file.path, info);
        }
    }
    if (file.outside && note)
        Note(QStringLiteral("'") + folder + QLatin1Char('/') + name +
             QStringLiteral("' は業務データのフォルダの外にあるため、提出データに含まれませんでした。"));
    return file;
}

void GeologyWriterBase::ListFile(const QString& fileName, const QString& source, qint32 category, qint32 serialNo) {
    const auto found = m_foundFiles.constFind(source);
    const QFileInfo info = found != m_foundFiles.constEnd() ? *found : QFileInfo(source);
    const qint64 size = info.isFile() ? info.size() : 0;
    m_files.Add(fileName, 1, size, serialNo, source, category);
    m_needSpace += size;
}

void GeologyWriterBase::AppendFileElement(DvXml::LegacyElement& parent, const QString& name, const QString& value,
                                          const TaskFile& source) {
    AppendTextElement(parent, name, value, source.path, m_dataCheck && !source.path.isEmpty() && !source.outside);
}

void GeologyWriterBase::Note(const QString& text) { m_errorLogs.Add(0, 0, 0, kTextFinding, text); }

bool GeologyWriterBase::SaveXMLDoc(const QString& fileName) {
    if (!m_doc || !m_doc->Root())
        return false;
    return WriteRendered(fileName, Render(*m_doc, DocTypeLine(), RootStartLine(), RootEndLine(), true));
}

GeologyWriterBase::Rendered GeologyWriterBase::Render(const DvXml::LegacyDocument& doc, const QString& docTypeLine,
                                                      const QString& rootStartLine, const QString& rootEndLine,
                                                      bool yields) {
    // The text is made whole and written in one piece.
    const QLatin1String lineEnd("\r\n");
    QString text = QStringLiteral("<?xml version=\"") + doc.Version() + QStringLiteral("\" encoding=\"") +
                   doc.Charset() + QStringLiteral("\" ?>") + lineEnd + docTypeLine + lineEnd + rootStartLine + lineEnd;
    NodeWriter writer{text, yields};
    const DvXml::LegacyChildren children = doc.Root().Children();
    if (!children.isNull())
        for (long i = 0; i < children.Length(); ++i)
            writer.Write(children.Item(i), 1);
    text += rootEndLine + lineEnd;
    Rendered rendered;
    rendered.bytes = Cp932::Encode(text, &rendered.lossless);
    return rendered;
}

bool GeologyWriterBase::WriteRendered(const QString& fileName, const Rendered& text) {
    DvXml::TextFile out;
    m_writeFailure.clear();
    bool written = out.Open(fileName, m_syncBatch);
    if (written) {
        out.WriteEncoded(text.bytes, text.lossless);
        written = out.Close();
    }
    if (!written) {
        m_writeFailure = out.Failure();
        ShowWriteFailure();
    }
    return written;
}

void GeologyWriterBase::ShowWriteFailure() {
    Err::Raise(75, QStringLiteral("パス名が無効です。"), QStringLiteral("DvXMLD2"));
    basErrTrap::ShowErrorMessage();
}

void GeologyWriterBase::NodeWriter::Write(const DvXml::LegacyElement& node, int depth) {
    if (yields && ++count % 300 == 0)
        Yield();
    // Appended piece by piece: a file holds thousands of elements, each of a few short pieces.
    const QLatin1String lineEnd("\r\n");
    const auto indent = [this](int level) { out.resize(out.size() + 2 * level, QLatin1Char(' ')); };
    switch (node.Type()) {
    case DvXml::XMLELEMTYPE_ELEMENT: {
        const QString name = node.tagName();
        indent(depth);
        out += QLatin1Char('<');
        out += name;
        const DvXml::LegacyAttributes attributes = node.Attributes();
        for (long i = 0; !attributes.isNull() && i < attributes.Length(); ++i) {
            const DvXml::LegacyAttribute a = attributes.Item(i);
            out += QLatin1Char(' ');
            out += a.Name();
            out += QLatin1String("=\"");
            out += DvXml::EscapeAttribute(a.Value());
            out += QLatin1Char('"');
        }
        out += QLatin1Char('>');
        const DvXml::LegacyChildren children = node.Children();
        const long count = children.isNull() ? 0 : children.Length();
        if (count == 0) {
            out += lineEnd;
        } else if (children.Item(0).Type() != DvXml::XMLELEMTYPE_ELEMENT) {
            for (long i = 0; i < count; ++i)
                Write(children.Item(i), depth + 1);
        } else {
            out += lineEnd;
            for (long i = 0; i < count; ++i)
                Write(children.Item(i), depth + 1);
            indent(depth);
        }
        out += QLatin1String("</");
        out += name;
        out += QLatin1Char('>');
        out += lineEnd;
        break;
    }
    case DvXml::XMLELEMTYPE_TEXT: out += DvXml::EscapeText(node.Text()); break;
    case DvXml::XMLELEMTYPE_COMMENT:
        out += QLatin1String("<!--");
        out += DvXml::EscapeComment(node.Text());
        out += QLatin1String("-->");
        break;
    default: break;
    }
}

}  // namespace DvXMLD2
