#include "xmltools/export/ExportWriterBase.h"
#include "xmltools/export/SoftwareInfo.h"

#include "platform/base/ErrObject.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/mdlStringConv.h"
#include "datacheck/engine/basDOMDocument.h"
#include "xmltools/shared/mdlDBAccess.h"
#include "taskdb/TaskFiles.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace DvXMLD2 {

void ExportWriterBase::SetDatabaseFile(const QString& v) {
    m_databaseFile = v;
    m_databaseFolder = basFileIO::GetFolderPath(v);
}

void ExportWriterBase::SetTaskFolder(const QString& folder) {
    m_databaseFolder = folder;
    m_databaseFile = DvD20::TaskFiles::DatabaseIn(folder);
}

dao::Database ExportWriterBase::OpenReadOnly(const QString& path) {
    if (m_sharedTask && path == m_databaseFile)
        return m_sharedTask;
    if (!basFileExist::FileExists(path))
        return {};
    dao::Workspace ws = m_referWorkspace;
    if (!ws) {
        if (!m_ownWorkspace)
            m_ownWorkspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
        ws = m_ownWorkspace;
    }
    if (!ws)
        return {};
    dao::Database db =
        ws.OpenDatabase(path, false, true, QStringLiteral("MS Access;DATABASE=") + path + QStringLiteral(";pwd="));
    if (db)
        m_open.append(db);
    return db;
}

dao::Database ExportWriterBase::OpenWritable(const QString& path) {
    if (!basFileExist::FileExists(path) || !QFileInfo(path).isWritable())
        return {};
    dao::Workspace ws = m_referWorkspace;
    if (!ws) {
        if (!m_ownWorkspace)
            m_ownWorkspace = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
        ws = m_ownWorkspace;
    }
    if (!ws)
        return {};
    dao::Database db =
        ws.OpenDatabase(path, false, false, QStringLiteral("MS Access;DATABASE=") + path + QStringLiteral(";pwd="));
    if (db)
        m_open.append(db);
    return db;
}

QString ExportWriterBase::NumberCode(qint32 n) {
    if (n >= 1 && n <= 99)
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    if (n >= 100 && n <= 359)
        return QString(QChar(u'A' + (n - 100) / 10)) + QString::number(n % 10);
    return QString();
}

QString ExportWriterBase::TaskPath(const QString& sub, const QString& name) const {
    return m_databaseFolder + QLatin1Char('/') + sub + QLatin1Char('/') + name;
}

QString ExportWriterBase::FindTaskFile(const QString& sub, const QString& name) {
    if (name.isEmpty())
        return QString();
    const QString path = TaskPath(sub, name);
    if (name.contains(QLatin1Char('/'))) {
        // A name with folders of its own: looked up part by part (placement judges where it leads).
        const QString found = basFileIO::ResolvePathIgnoreCase(path);
        return QFileInfo(found).isFile() ? found : QString();
    }
    const QString folder = m_databaseFolder + QLatin1Char('/') + sub;
    auto it = m_listings.find(folder);
    if (it == m_listings.end()) {
        Listing listing;
        const QString real = basFileIO::ResolvePathIgnoreCase(folder);
        // The entries keep what the listing learnt of them: a file's kind, and once asked its size
        // and dates, are read from the disk once for every writer step that asks.
        for (const QFileInfo& entry : QDir(real).entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString entryName = entry.fileName();
            const QString entryPath = real + QLatin1Char('/') + entryName;
            const QString key = entryName.toCaseFolded();
            if (!listing.byFolded.contains(key) || entryName == name)
                listing.byFolded.insert(key, entryPath);
            if (real == folder)
                listing.names.insert(entryName);
            m_listedFiles.insert(entryPath, entry);
        }
        it = m_listings.insert(folder, listing);
    }
    // An exact match wins over one that differs in case; only a name the listing holds as it is
    // can be one.
    if (it->names.contains(name) && TaskFileInfo(path).isFile())
        return path;
    return it->byFolded.value(name.toCaseFolded());
}

QFileInfo ExportWriterBase::TaskFileInfo(const QString& path) const {
    const auto listed = m_listedFiles.constFind(path);
    return listed != m_listedFiles.constEnd() ? *listed : QFileInfo(path);
}

void ExportWriterBase::ListFile(const QString& folder, const QString& deliveredName, const QString& source,
                                qint32 category) {
    const qint64 size = TaskFileInfo(source).size();
    m_files.Add(QLatin1Char('/') + folder + QLatin1Char('/') + deliveredName, 1, size, 0, source, category);
    m_needSpace += size;
}

bool ExportWriterBase::RefreshFileDates(dao::Database& db, const QString& sql, const dao::Params& params,
                                        const QString& sub) {
    dao::Recordset rs = db.OpenRecordset(sql, params, dao::dbOpenDynaset);
    if (!rs)
        return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString file = FindTaskFile(sub, mdlDBAccess::FieldToText(rs.Value(QStringLiteral("FileName"))));
        if (file.isEmpty())
            continue;
        const QDateTime written = TaskFileInfo(file).lastModified();
        if (written.isValid() && !StoreFileDate(rs, written))
            return false;
    }
    return true;
}

bool ExportWriterBase::StoreFileDate(dao::Recordset& rs, const QDateTime& written) {
    const QVariant stored = rs.Value(QStringLiteral("Date"));
    Err::Clear();  // a date that cannot be read is written anew below
    if (stored.typeId() == QMetaType::QDateTime && stored.toDateTime() == written.addMSecs(-written.time().msec()))
        return true;
    if (!rs.Edit() || !rs.SetValue(QStringLiteral("Date"), written) || !rs.Update()) {
        rs.CancelUpdate();
        return false;
    }
    return true;
}

void ExportWriterBase::AddFileElement(DvXml::Node parent, const QString& name, const QString& text,
                                      const QString& source, bool always) {
    if (name.isEmpty() || (!always && text.isEmpty()))
        return;
    // No comment names a source outside the task folder.
    const QString task = CanonicalFolder(m_databaseFolder);
    QString resolved = QDir::cleanPath(source);
    const QFileInfo info(resolved);
    const QString head = CanonicalFolder(info.path());
    if (!head.isEmpty())
        resolved = head + QLatin1Char('/') + info.fileName();
    const bool inside = !source.isEmpty() && !task.isEmpty() && resolved.startsWith(task + QLatin1Char('/'));
    parent.appendChild(DvDCD2::basDOMDocument::CreateTextElement(m_doc, name, text, source, m_dataCheck && inside));
}

bool ExportWriterBase::BeginWrites() {
    dao::Workspace ws = WritingWorkspace();
    m_writing = ws && ws.BeginTrans();
    Err::Clear();  // without a transaction each delivered name is stored at once, and checked there
    return m_writing;
}

bool ExportWriterBase::EndWrites(bool commit) {
    if (!m_writing)
        return commit;
    m_writing = false;
    dao::Workspace ws = WritingWorkspace();
    const bool done = commit ? ws.CommitTrans() : (ws.Rollback(), false);
    Err::Clear();  // a commit that fails gives false: the writer's part fails with it
    return done;
}

QString ExportWriterBase::CanonicalFolder(const QString& folder) {
    auto it = m_canonicalFolders.find(folder);
    if (it == m_canonicalFolders.end())
        it = m_canonicalFolders.insert(folder, QFileInfo(folder).canonicalFilePath());
    return *it;
}

void ExportWriterBase::ReleaseDatabases() {
    m_canonicalFolders.clear();  // the walk is over: a later one looks at the folders afresh
    EndWrites(false);
    for (dao::Database& db : m_open)
        if (db)
            db.Close();
    m_open.clear();
    if (m_ownWorkspace)
        m_ownWorkspace.Close();
    m_ownWorkspace = dao::Workspace();
    Err::Clear();  // closing what the writer opened: what failed before was told then
}

bool ExportWriterBase::TableRead(const dao::Recordset& rs, const QString& table) {
    return mdlDBAccess::TableRead(rs, table, m_errorLogs);
}

QString ExportWriterBase::Text(dao::Recordset& rs, const QString& field, bool converted) {
    const QString text = mdlDBAccess::FieldToText(rs.Value(field));
    Err::Clear();  // a field the table lacks reads as empty, as a Null does
    return converted ? mdlStringConv::ConvertDefault(text) : text;
}

void ExportWriterBase::Add(DvXml::Node parent, const QString& name, const QString& text, bool always) {
    if (name.isEmpty() || (!always && text.isEmpty()))
        return;
    parent.appendChild(DvDCD2::basDOMDocument::CreateTextElement(m_doc, name, text, QString(), false));
}

bool ExportWriterBase::FinishWrites(bool ok) {
    ok = EndWrites(ok) && ok;
    ReleaseDatabases();
    if (!ok) {
        m_doc = DvXml::Document::null();
        m_files.Clear();
        m_needSpace = 0;
    }
    return ok;
}

void ExportWriterBase::AddSoftwareItems(DvXml::Node soft, bool always, const QString& version) {
    Add(soft, QStringLiteral("ソフトウェア名"), SoftwareInfo::SoftwareName(), always);
    Add(soft, QStringLiteral("バージョン情報"), version.isEmpty() ? SoftwareInfo::VersionText() : version, always);
    Add(soft, QStringLiteral("メーカ名"), SoftwareInfo::MakerName(), always);
    Add(soft, QStringLiteral("メーカ連絡先"), SoftwareInfo::MakerContact(), always);
    Add(soft, QStringLiteral("ソフトメーカ用TAG"), SoftwareInfo::MakerTag(), always);
}

QString ExportWriterBase::DeliveryDate(const QString& text) {
    if (text.size() != 8)
        return text;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return text;
    const int year = text.left(4).toInt();
    const int month = text.mid(4, 2).toInt();
    const int day = text.mid(6, 2).toInt();
    if (year < 100)
        return text;
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    if (!date.isValid())
        return text;
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace DvXMLD2
