/*
 * Carries master data over from an installed earlier version and adds missing word-list tables to
 * the design master. The migration finds the old program folder through the registry and goes on
 * only while at least one of the two data files in use still matches its shipped size and date. It
 * then builds one list of relative entries, data files first and templates after, and copies each
 * into the user's folder. The table step works separately on the open design master, which it
 * closes and reopens around the appends. Neither step reports failure to its caller.
 */
#include "taskdb/mdlDBConvMaster.h"

#include "platform/dao/Dao.h"
#include "platform/base/ErrObject.h"
#include "common/PathRule.h"
#include "common/FileReplace.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "taskdb/mdlDBAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace DvD20::mdlDBConvMaster {
namespace {

// Entries start with a slash so that they can be appended directly to a folder path; the reading
// lambda strips it again with mid(1).
const QString kDesignEntry = QStringLiteral("/Data/DsgnInfo.dat");
const QString kSoftEntry = QStringLiteral("/Data/SoftInfo.dat");

// Depth counts the levels below the starting folder and grows with each path part added, so the
// last depth parts of the path are always the part relative to the start. For a start of
// C:/old/Template the list receives "/", then "/A/", then "/A/B/", each parent before its
// subfolders.
void CollectFrom(QStringList& list, const QString& folder, int depth) {
    const QString path = PathRule::RemoveTrailingSeparators(folder);
    list.append(GetPathTail(path, depth) + QLatin1Char('/'));
    const QStringList subs = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& sub : subs)
        CollectFrom(list, path + QLatin1Char('/') + sub, depth + 1);
}

bool CopyReplacing(const QString& source, const QString& target) {
    // Tested first so that a missing source leaves an existing target untouched.
    if (!basFileExist::FileExists(source))
        return false;
    return FileReplace::CopyOver(source, target);
}

// A word-list table: id (Counter), the texts, viewno, other, with the indexes id, PrimaryKey, viewno.
dao::TableDef MakeWordTable(dao::Database db, const QString& name, const QStringList& texts) {
    dao::TableDef table = db.CreateTableDef(name);
    if (!table)
        return {};
    dao::Field id = table.CreateField(QStringLiteral("id"), dao::dbLong);
    // Attributes are set before the field joins the table. From here on ok short-circuits: after
    // the first failure no further field or index is appended.
    bool ok = id.SetAttributes(dao::dbFixedField | dao::dbAutoIncrField) && table.Fields().Append(id);
    auto addText = [&](const QString& column) {
        dao::Field field = table.CreateField(column, dao::dbText, 255);
        return field.SetAttributes(dao::dbVariableField) && field.SetAllowZeroLength(true) &&
               table.Fields().Append(field);
    };
    for (const QString& text : texts)
        ok = ok && addText(text);
    // The default of 0 gives rows stored without a position a value; many rows may share it
    // because the viewno index is not unique.
    dao::Field viewno = table.CreateField(QStringLiteral("viewno"), dao::dbLong);
    ok = ok && viewno.SetAttributes(dao::dbFixedField) && viewno.SetDefaultValue(QStringLiteral("0")) &&
         table.Fields().Append(viewno);
    ok = ok && addText(QStringLiteral("other"));
    // The primary flag also makes the column required. Indexes are added after the fields because
    // they refer to columns by name.
    auto addIndex = [&](const QString& indexName, const QString& column, bool primary, bool unique) {
        dao::Index index = table.CreateIndex(indexName);
        return index.SetPrimary(primary) && index.SetRequired(primary) && index.SetUnique(unique) &&
               index.SetIgnoreNulls(false) && index.Fields().Append(index.CreateField(column)) &&
               table.Indexes().Append(index);
    };
    ok = ok && addIndex(QStringLiteral("id"), QStringLiteral("id"), false, true);
    ok = ok && addIndex(QStringLiteral("PrimaryKey"), QStringLiteral("id"), true, true);
    ok = ok && addIndex(QStringLiteral("viewno"), QStringLiteral("viewno"), false, false);
    // A partly built table is dropped here; a complete one still has to be appended to the
    // database by the caller.
    return ok ? table : dao::TableDef();
}

}  // namespace

QStringList RequiredWordTables() {
    return {QStringLiteral("tReportFileNameJP"),     QStringLiteral("tReportOrgFileNameJP"),
            QStringLiteral("tDrawingUserKoshuNote"), QStringLiteral("tDrawingSubFolder"),
            QStringLiteral("tDrawingUserZumenType"), QStringLiteral("tDrawingLayer")};
}

void MigrateMasterData() {
    const QString old = GetPreviousVersionFolder();
    if (old.isEmpty())
        return;
    const QString app = mdlAppCommon::GetAppPath();
    // What the program reads now: the user's copy once one exists, else the program folder's original.
    const auto reading = [](const QString& entry) { return mdlAppCommon::ProgramFileForReading(entry.mid(1)); };
    // Both checks run before any copying, since a copied file would become the one that reading
    // returns.
    const bool design =
        IsShippedFile(reading(kDesignEntry), QDateTime(QDate(2003, 11, 19), QTime(17, 46, 15)), 1634304);
    const bool soft = IsShippedFile(reading(kSoftEntry), QDateTime(QDate(2003, 12, 1), QTime(19, 54, 27)), 167936);
    // One untouched file is enough to go on; templates are then migrated as well, whichever of the
    // two matched.
    if (!design && !soft)
        return;

    QStringList entries;
    if (design)
        entries << kDesignEntry;
    if (soft)
        entries << kSoftEntry;
    // Relative folders begin and end with a slash, so "/Template" + "/A/" + "x.dat" gives the
    // entry "/Template/A/x.dat", valid below both the old and the user's folder.
    const QString templates = old + QStringLiteral("/Template");
    if (basFileExist::FolderExists(templates)) {
        QStringList folders;
        CollectSubFolders(folders, templates);
        for (const QString& relative : folders) {
            const QStringList files =
                QDir(templates + relative).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& file : files)
                if (file != QLatin1String("?"))
                    entries << QStringLiteral("/Template") + relative + file;
        }
    }
    // The program folder is only read: the migrated files go to the user's copies, which the program
    // reads from then on.
    const QString own = mdlAppCommon::GetUserDataFolder();
    for (const QString& entry : entries) {
        const QString target = own + entry;
        // QFile::copy does not create missing folders, so the target's folder has to exist first.
        basFileIO::CreateFolderTree(basFileIO::GetFolderPath(target));
        if (entry.compare(kDesignEntry, Qt::CaseInsensitive) == 0) {
            // The old folder is read at its top level, without the Data part of the entry. If the
            // file is missing there, the current one stays in use.
            CopyReplacing(old + QStringLiteral("/DsgnInfo.dat"), target);
        } else if (entry.compare(kSoftEntry, Qt::CaseInsensitive) == 0) {
            // A template is copied only when the program can find none under that entry, so
            // existing templates are kept.
            CopyReplacing(old + QStringLiteral("/SoftInfo.dat"), target);
        } else if (!basFileExist::PathExists(reading(entry))) {
            QFile::copy(old + entry, target);
        }
    }
}

// Yields the folder with forward slashes and no trailing one, such as C:/Apps/Old for
// C:\Apps\Old\DvD10.EXE, or an empty string when the registered program cannot be found.
QString GetPreviousVersionFolder() {
    const QVariant value = basRegCtrl2::QueryRegValue(
        basRegCtrl2::HKEY_LOCAL_MACHINE,
        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\DvD10.EXE"), QString());
    const QString program = value.isValid() ? value.toString() : QString();
    if (!basFileExist::FileExists(program))
        return QString();
    QString normalised = program;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normalised.left(normalised.lastIndexOf(QLatin1Char('/')));
}

// The size must match exactly, while the time may differ by just under 24 hours, which absorbs
// time zone shifts. If either time is invalid, the size alone decides.
bool IsShippedFile(const QString& path, const QDateTime& date, qint32 size) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != size)
        return false;
    const QDateTime written = info.lastModified();
    if (!written.isValid() || !date.isValid())
        return true;
    return qAbs(written.secsTo(date)) < 24 * 60 * 60;
}

void CollectSubFolders(QStringList& list, const QString& folder) { CollectFrom(list, folder, 0); }

// Steps back one slash per part: for C:/old/Template/A/B and n = 2 the result is "/A/B". Empty
// when n is not positive or the path has fewer than n slashes.
QString GetPathTail(const QString& path, int n) {
    if (n <= 0)
        return QString();
    qsizetype position = path.size();
    for (int i = 0; i < n; ++i) {
        // At position 0 the next search would start from -1, which Qt takes as the last character,
        // and so wrap round to the end.
        if (position <= 0)
            return QString();
        position = path.lastIndexOf(QLatin1Char('/'), position - 1);
        if (position < 0)
            return QString();
    }
    return path.mid(position);
}

void AddMasterWordTables() {
    dao::Database db = mdlDBAccess::GetDesignMasterDatabase();
    if (!db)
        return;
    const QStringList required = RequiredWordTables();
    // Runs parallel to required: present[r] belongs to required[r], in the second loop too.
    QList<bool> present(required.size(), false);
    dao::TableDefs tables = db.TableDefs();
    for (int i = 0; i < tables.Count(); ++i) {
        // Names are compared in upper case because the database engine ignores case in table
        // names.
        const QString name = tables.Item(i).Name().toUpper();
        for (int r = 0; r < required.size(); ++r)
            if (name == required[r].toUpper())
                present[r] = true;
    }
    Err::Clear();
    // With nothing missing, the master is not closed and reopened at all.
    if (!present.contains(false))
        return;

    mdlDBAccess::CloseDesignMaster();
    mdlDBAccess::OpenDesignMaster(false);
    // The earlier handle belongs to the database just closed, so a new one is fetched.
    db = mdlDBAccess::GetDesignMasterDatabase();
    if (db) {
        for (int r = 0; r < required.size(); ++r) {
            if (present[r])
                continue;
            // These two tables get the columns id, name1, name2, viewno, other; the remaining ones
            // have a single name column.
            const bool pair = required[r] == QLatin1String("tDrawingSubFolder") ||
                              required[r] == QLatin1String("tDrawingUserZumenType");
            const QStringList texts = pair ? QStringList{QStringLiteral("name1"), QStringLiteral("name2")}
                                           : QStringList{QStringLiteral("name")};
            dao::TableDef table = MakeWordTable(db, required[r], texts);
            if (table)
                db.TableDefs().Append(table);
        }
    }
    Err::Clear();  // a read-only master simply stays without the tables
    // Runs even when the reopening gave no database, so the master is opened with true again on
    // either path.
    mdlDBAccess::CloseDesignMaster();
    mdlDBAccess::OpenDesignMaster(true);
}

}  // namespace DvD20::mdlDBConvMaster
