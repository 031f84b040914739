// The two delivered files of a soil test: registering and removing them.
#include "main/items/mdlRuleBoringTestAny.h"

#include "common/FileReplace.h"
#include "common/basErrTrap.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "main/items/BoringDataSheet.h"
#include "main/items/ItemFiles.h"
#include "main/items/ItemSteps.h"
#include "main/items/SoilTestSteps.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/ui/FlexGrid.h"
#include "platform/base/LineBreak.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace DvD20::mdlRuleBoringTestAny {

namespace {

using SoilTestSteps::Ok;
using SoilTestSteps::Text;

// Puts one delivered file of a soil test into the task or takes it out, keeping disk and database
// in step although no single transaction covers both. Both operations check and ask first, then
// open the transaction, set the old files aside in an ItemFiles::Staging, write the record and
// commit. Until the commit succeeds the staged files can be restored; afterwards Discard lets them
// go. Row 0 and row 2 differ in folder and field, and row 2 also carries reference files, whose
// rows are read before anything changes so that files other tests still name stay in place.
QString FolderOfRow(int row) {
    return row == 0 ? mdlDBAccess::GetBoringTestFolder() : mdlDBAccess::GetBoringTestOrgFolder();
}

// Any row but 0 falls to the exchange file, so the row must have passed OpenTestOfFileRow first,
// as it has in both callers.
QString FieldOfRow(int row) { return row == 0 ? QStringLiteral("TSFileName") : QStringLiteral("ORGFileName"); }

// Opens test n for its file row 0 or 2; name gets the test's name for the questions. False for another
// row or a missing test.
bool OpenTestOfFileRow(qint32 n, int row, dao::Recordset& rs, QString& name) {
    if ((row != 0 && row != 2) || n < 1)
        return false;
    // The recordset stays open on this row, because the callers later edit and update the record
    // through it.
    rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANY, QString(), QStringLiteral("anyid=?"),
                                         QStringLiteral("anyid"), false, {n});
    if (!rs || rs.Eof()) {
        Err::Clear();
        return false;
    }
    name = Text(rs, "TestName");
    if (name.isEmpty())
        name = QStringLiteral("(試験名称なし)");
    return true;
}

// One form for comparing paths: org/a/../B.XML and Org/b.xml both become org/b.xml.
QString Key(const QString& path) { return QDir::cleanPath(path).toLower(); }

// The files and folders the reference rows of test n name, as they exist now. Paths that another
// test's rows (or another test's exchange file) still name are listed apart: they stay.
struct StoredRefs {
    // Full paths of the test's own references, each once, listed if they were on disk at the time
    // of reading.
    QStringList files;
    QStringList folders;
    // Holds Key() forms, so look-ups have to go through Key() as well.
    QSet<QString> keptByOthers;
};

// Reads the reference rows of all tests in one walk. Paths of other tests are recorded without
// looking at the disk, own paths only if they exist. A row whose Path StoredPath turns into an
// empty string is passed over.
StoredRefs ReadStoredRefs(qint32 n, const QString& orgFolder) {
    StoredRefs refs;
    dao::Recordset rs = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANYORGREF, QString(), QString(),
                                                        QStringLiteral("anyid, id"), false);
    while (rs && !rs.Eof()) {
        const bool own = mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("anyid"))) == n;
        const QString path = Text(rs, "Path");
        const QString name = Text(rs, "FileName");
        // With an empty Path the file lies directly in orgFolder. This shared folder is then not
        // listed in folders, so it is not set aside as a whole.
        QString dir = orgFolder;
        if (!path.isEmpty())
            dir = ItemFiles::StoredPath(orgFolder, path);
        if (!dir.isEmpty()) {
            if (!path.isEmpty()) {
                if (!own)
                    refs.keptByOthers.insert(Key(dir));
                else if (QFileInfo(dir).isDir() && !refs.folders.contains(dir))
                    refs.folders << dir;
            }
            const QString file = name.isEmpty() ? QString() : ItemFiles::StoredPath(dir, name);
            if (!file.isEmpty()) {
                if (!own)
                    refs.keptByOthers.insert(Key(file));
                else if (QFileInfo(file).isFile() && !refs.files.contains(file))
                    refs.files << file;
            }
        }
        rs.MoveNext();
    }
    // Exchange files lie in the same folder as references without a Path, so another test's
    // ORGFileName can name one of these files; it is protected too.
    dao::Recordset tests = mdlDBAccess::OpenTableRecordset(tnBORING_GTST_ANY, QString(), QStringLiteral("anyid<>?"),
                                                           QString(), false, {n});
    while (tests && !tests.Eof()) {
        const QString file = ItemFiles::StoredPath(orgFolder, Text(tests, "ORGFileName"));
        if (!file.isEmpty())
            refs.keptByOthers.insert(Key(file));
        tests.MoveNext();
    }
    Err::Clear();
    return refs;
}

// Sets the test's stored references aside: their folder whole when no other row names it, else each
// file no other row names.
bool SetAsideRefs(const StoredRefs& refs, ItemFiles::Staging& staging) {
    // Folders come first: a folder set aside takes its files with it, and the second loop must
    // skip those because they are no longer at their path. A folder S holding a.pdf and b.pdf
    // needs one SetAside, not three. On false some entries may already be aside, so the caller has
    // to restore.
    QStringList asideFolders;
    for (const QString& folder : refs.folders) {
        if (refs.keptByOthers.contains(Key(folder)))
            continue;
        if (!staging.SetAside(folder))
            return false;
        asideFolders << Key(folder);
    }
    for (const QString& file : refs.files) {
        if (refs.keptByOthers.contains(Key(file)) || asideFolders.contains(Key(QFileInfo(file).absolutePath())))
            continue;
        if (!staging.SetAside(file))
            return false;
    }
    return true;
}

void WriteGridCell(FlexGrid* grid, int row, const QString& text) {
    // row counts from the first row below the fixed ones. With one fixed row, row 2 needs a grid
    // of at least four rows; a smaller grid is left alone.
    if (!grid || grid->Rows() <= grid->FixedRows() + row || grid->Cols() <= grid->FixedCols())
        return;
    grid->SetTextMatrix(grid->FixedRows() + row, grid->FixedCols(), text);
}

// The first name from path on (base-1.ext, base-2.ext, ...) where the file is free and, when the
// references need it, the folder of its base name as well; "" when none of 10000 is.
QString FreeTarget(const QString& path, bool needsFolder) {
    // The number goes before the last suffix: a.b.xml becomes a.b-1.xml. A name without a suffix
    // is numbered at its end.
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    for (int n = 0; n <= 10000; ++n) {
        const QString stem = n == 0 ? base : base + QLatin1Char('-') + QString::number(n);
        const QString candidate = folder + QLatin1Char('/') + stem + suffix;
        // With references, file and folder must both be free under the same stem: if S.XML is free
        // but a folder S exists, the search goes on to S-1.XML.
        if (QFileInfo::exists(candidate) || (needsFolder && QFileInfo::exists(folder + QLatin1Char('/') + stem)))
            continue;
        // A numbered name is also passed over when its bare stem is taken, even without
        // references; the unnumbered name is exempt from this.
        if (n > 0 && QFileInfo::exists(folder + QLatin1Char('/') + stem))
            continue;
        return candidate;
    }
    return QString();
}

// An existing entry of folder whose name equals name but for case; "" when none.
QString SameNameIgnoringCase(const QString& folder, const QString& name) {
    // Keeps two reference names that differ only in case from becoming two files, also where the
    // file system distinguishes case.
    for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

// One entry per reference in the order of the sheet; refTemps in RegisterItemFile runs parallel to
// this list by index.
struct SheetRef {
    QString source;      // where it lies beside the sheet
    QString storedName;  // the file name the sheet writes
};

}  // namespace

// Refusals before the transaction leave files and records untouched. Once it is open, copying
// comes before moving, moving before the database writes, and the commit last; a failure in these
// steps rolls back and runs undoFiles.
bool RegisterItemFile(qint32 n, int row, const QString& source, ListView* list, FlexGrid* grid) {
    Q_UNUSED(list);
    dao::Recordset rs;
    QString name;
    if (!OpenTestOfFileRow(n, row, rs, name))
        return false;
    const QString folder = FolderOfRow(row);
    const QString currentName = Text(rs, FieldOfRow(row).toLatin1().constData());
    const QString current = currentName.isEmpty() ? QString() : ItemFiles::StoredPath(folder, currentName);
    StoredRefs oldRefs;
    // Read now, because the rows are deleted further down and the old files are found through
    // them.
    if (row == 2)
        oldRefs = ReadStoredRefs(n, folder);
    if (!basFileExist::FileExists(source))
        return false;

    // The sheet comes from outside: every file it names must exist inside its own folder.
    QList<SheetRef> refs;
    bool sheetRead = false;
    // This check depends on the source being XML, not on the row. References count from 1, and an
    // empty RefFileInside ends the import before anything is copied.
    if (basFileIO::GetFileName(source).toUpper().endsWith(QStringLiteral(".XML"))) {
        BoringDataSheet sheet;
        sheet.Parse(source);
        sheetRead = true;
        for (int i = 1; i <= sheet.RefFilesCount(); ++i) {
            const QString found = sheet.RefFileInside(i);
            if (found.isEmpty()) {
                MsgBox::Show(QStringLiteral("取り込もうとしたファイルの関連ファイル '") +
                                 basFileIO::GetFileName(sheet.RefFiles(i)) + QStringLiteral("' が見つかりません。") +
                                 kCrLf + QStringLiteral("ファイルの取り込みは中断します。"),
                             MsgBox::vbExclamation, QStringLiteral("ファイル取り込み"));
                return false;
            }
            refs.append({found, basFileIO::GetFileName(sheet.RefFiles(i))});
        }
    }
    // References are copied and listed for row 2 alone; for row 0 they were merely checked.
    const bool storesRefs = row == 2 && sheetRead && !refs.isEmpty();

    // A stored name whose file is gone counts as no file: no question is asked and nothing is set
    // aside for it.
    const bool currentExists = !current.isEmpty() && basFileExist::FileExists(current);
    if (currentExists) {
        if (ItemFiles::SameFile(source, current)) {
            MsgBox::Show(
                QStringLiteral(
                    "追加元ファイルに現在のファイルが指定されたため、ファイルの登録はおこなわれませんでした。"),
                MsgBox::vbExclamation, QStringLiteral("登録中止"));
            return false;
        }
        const int answer =
            MsgBox::Show(QStringLiteral("選択された試験 '") + name + QStringLiteral("' にはファイル '") +
                             basFileIO::GetFileName(current) + QStringLiteral("' が既に存在しています。") + kCrLf +
                             QStringLiteral("このファイルを置き換えますか?") + kCrLf +
                             QStringLiteral("(置き換えられるファイルはごみ箱へ移動します。)"),
                         MsgBox::vbExclamation | MsgBox::vbOKCancel, QStringLiteral("置き換え確認"));
        if (answer != MsgBox::vbOK)
            return false;
    }

    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    ItemFiles::Staging staging;
    QString temp;
    std::unique_ptr<QTemporaryDir> refCopies;
    QString target;
    QString refFolder;
    // The new folder and file go first, because they may occupy the very names the staged files
    // return to. A variable that is empty when this runs means its step left nothing to remove, so
    // it fits a failure at any later step.
    auto undoFiles = [&] {
        if (!refFolder.isEmpty())
            QDir(refFolder).removeRecursively();
        if (!target.isEmpty())
            QFile::remove(target);
        staging.Restore();
        if (!temp.isEmpty())
            QFile::remove(temp);
    };
    // Tested again, since the source may have vanished while the question was open. There are no
    // files to undo yet.
    if (!basFileExist::FileExists(source)) {
        ItemSteps::ShowSourceMissing();
        mdlDBAccess::RollbackTransaction();
        return false;
    }

    // The new file and its references are copied first; only then is anything of the test's moved.
    basFileIO::CreateFolderTree(folder);
    bool copied = QFileInfo(folder).isDir();
    // The copy gets its private name in the target folder itself, so that taking the final name is
    // a plain rename and an incomplete copy does not appear under it.
    if (copied)
        temp = ItemFiles::CopyToPrivateName(source, folder);
    copied = copied && !temp.isEmpty();
    QStringList refTemps;
    if (copied && storesRefs) {
        // The copies wait in a temporary folder, which QTemporaryDir deletes with whatever is left
        // in it when the function returns.
        refCopies = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/.~refs-XXXXXX"));
        copied = refCopies->isValid();
        for (int i = 0; copied && i < refs.size(); ++i) {
            const QString copy = ItemFiles::CopyToPrivateName(refs.at(i).source, refCopies->path());
            copied = !copy.isEmpty();
            refTemps << copy;
        }
    }
    // The old file leaves before FreeTarget looks for a name, so replacing S.XML by another S.XML
    // keeps the name instead of giving S-1.XML.
    if (copied && currentExists)
        copied = staging.SetAside(current);
    if (copied && row == 2)
        copied = SetAsideRefs(oldRefs, staging);
    if (copied) {
        const QString wanted = FreeTarget(folder + QLatin1Char('/') + basFileIO::GetFileName(source), storesRefs);
        // QFile::rename does not overwrite, so a name taken in the meantime makes this fail. temp
        // is cleared because from now on undoFiles must remove target instead.
        if (!wanted.isEmpty() && QFile::rename(temp, wanted)) {
            target = wanted;
            temp.clear();
        }
        copied = !target.isEmpty();
    }
    const QString storedName = basFileIO::GetFileName(target);
    // The same stem that FreeTarget tested, so the folder made below is the one it found free. For
    // S-1.XML it is S-1, which also becomes the Path of the reference rows.
    const QString d = QFileInfo(target).suffix().isEmpty() ? storedName : QFileInfo(target).completeBaseName();
    if (copied && storesRefs) {
        refFolder = folder + QLatin1Char('/') + d;
        // mkdir also fails when the folder exists; clearing refFolder then keeps undoFiles from
        // deleting a folder this call did not create.
        copied = QDir().mkdir(refFolder);
        if (!copied)
            refFolder.clear();
        // In list order; a later name equal but for case replaces the earlier copy under its name.
        for (int i = 0; copied && i < refs.size(); ++i) {
            QString destName = SameNameIgnoringCase(refFolder, refs.at(i).storedName);
            if (destName.isEmpty())
                destName = refs.at(i).storedName;
            const QString dest = refFolder + QLatin1Char('/') + destName;
            copied = FileReplace::RenameOver(refTemps.at(i), dest);
        }
    }
    if (!copied) {
        MsgBox::Show(QStringLiteral("追加元ファイルのコピーに失敗しました。"), MsgBox::vbCritical,
                     QStringLiteral("エラー"));
        mdlDBAccess::RollbackTransaction();
        undoFiles();
        return false;
    }

    // The name stored is the final one, which may carry a number the source does not have.
    bool saved = Ok(rs.Edit()) && Ok(rs.SetValue(FieldOfRow(row), storedName)) && Ok(rs.Update());
    // The old rows go even when the new file has no references, otherwise they would go on naming
    // files set aside above. Row 0 leaves them alone.
    if (saved && row == 2)
        saved = mdlDBAccess::DeleteTableRows(tnBORING_GTST_ANYORGREF, QString(), QStringLiteral("anyid=?"), {n});
    for (int i = 0; saved && storesRefs && i < refs.size(); ++i) {
        saved = Ok(mdlDBAccess::GetTaskDatabase().Execute(
            QStringLiteral("INSERT INTO tBORING_GTST_ANYORGREF (anyid, FileName, Path, OutputFileName, OutputPath) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {n, refs.at(i).storedName, d, QString(), QString()}));
    }
    saved = saved && mdlDBAccess::CommitTransaction();
    if (!saved) {
        basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
        undoFiles();
        return false;
    }
    // Must follow the commit: up to there Restore could still bring the old files back.
    staging.Discard();
    WriteGridCell(grid, row, storedName);
    return true;
}

// Follows the order of registering, without the copies: question, transaction, setting aside,
// database writes, commit.
bool DeleteItemFile(qint32 n, int row, FlexGrid* grid) {
    dao::Recordset rs;
    QString name;
    if (!OpenTestOfFileRow(n, row, rs, name))
        return false;
    const QString folder = FolderOfRow(row);
    const QString fileName = Text(rs, FieldOfRow(row).toLatin1().constData());
    StoredRefs refs;
    if (row == 2)
        refs = ReadStoredRefs(n, folder);
    const QString file = fileName.isEmpty() ? QString() : ItemFiles::StoredPath(folder, fileName);
    // If the file is not on disk, no question is asked, and the field and the references of row 2
    // are still cleared.
    const bool fileExists = !file.isEmpty() && basFileExist::FileExists(file);
    if (fileExists) {
        const int answer = MsgBox::Show(QStringLiteral("選択された試験 '") + name + QStringLiteral("' のファイル '") +
                                            basFileIO::GetFileName(file) + QStringLiteral("' を削除しますか?") + kCrLf +
                                            kCrLf + QStringLiteral("(削除したファイルはごみ箱へ移動します。)"),
                                        MsgBox::vbExclamation | MsgBox::vbYesNo | MsgBox::vbDefaultButton2,
                                        QStringLiteral("削除確認"));
        if (answer != MsgBox::vbYes)
            return false;
    }

    Err::Clear();
    if (!mdlDBAccess::BeginTransaction())
        return false;
    ItemFiles::Staging staging;
    bool done = (!fileExists || staging.SetAside(file)) && (row != 2 || SetAsideRefs(refs, staging));
    // If staging failed without leaving an error, error 75 is raised so that ShowErrorMessage has
    // one to report.
    if (!done && Err::Number() == 0)
        Err::Raise(75, QStringLiteral("パス/ファイル アクセス エラーです。"));
    if (done && row == 2)
        done = mdlDBAccess::DeleteTableRows(tnBORING_GTST_ANYORGREF, QString(), QStringLiteral("anyid=?"), {n});
    // Written after the files are aside, so a move that fails leaves the record as it was.
    done = done && Ok(rs.Edit()) && Ok(rs.SetValue(FieldOfRow(row), QString())) && Ok(rs.Update()) &&
           mdlDBAccess::CommitTransaction();
    if (!done) {
        basErrTrap::ShowErrorMessage();
        mdlDBAccess::RollbackTransaction();
        // After the rollback the record names the file again, so it has to be back under its old
        // path.
        staging.Restore();
        return false;
    }
    staging.Discard();
    WriteGridCell(grid, row, QString());
    return true;
}

}  // namespace DvD20::mdlRuleBoringTestAny
