/*
 * Builds the input of the photo import tests and turns their results into text that can be
 * compared. Tasks and media are laid out as folders below the test's temporary directory, and
 * databases and folders are read back as lists of strings. Database access goes through Rows,
 * which reports a failure as a row of text, so a broken query shows up in the comparison. SetUp
 * and TearDown put process-wide hooks and the error state into a known condition around each test.
 */
#include "tests/photoimport/PhotoTestEnv.h"

#include "common/StringTable.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/ErrObject.h"
#include "tests/support/TestSupport.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/shared/frmConfirm.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace PhotoTest {

// Joins step and number with an equals sign, so a step named copy with error 28 gives "copy=28".
QString CopyFault::Entry(const QString& step, int error) { return step + QLatin1Char('=') + QString::number(error); }

// The fault lives in an environment variable for as long as the object does. There is one variable
// for the whole process, so a second object replaces the first one's entry, and whichever ends
// first clears it.
CopyFault::CopyFault(const QString& step, int error) { qputenv("DV_FAULT_ERRNO", Entry(step, error).toUtf8()); }

CopyFault::~CopyFault() { qunsetenv("DV_FAULT_ERRNO"); }

QStringList Dump(const QString& dbFile) {
    // Each line is the table name, a bar and the row, with tables and rows sorted by their first
    // column to keep two dumps comparable. Table names are quoted so that unusual ones still work.
    QStringList out;
    for (const QString& table : PhotoImportTest::Rows(
             dbFile, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY 1")))
        for (const QString& row :
             PhotoImportTest::Rows(dbFile, QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(table)))
            out << table + QLatin1Char('|') + row;
    return out;
}

void PhotoImportTest::SetUp() {
    DvXMLD2::RegisterLibrary();
    StringTable::UseFolder(QStringLiteral("DvXMLD2"), DvTest::ProgramDir() + QStringLiteral("/strings/DvXMLD2"));
    // The error state is global, so a number left by an earlier test would otherwise turn up in
    // this one.
    Err::Clear();
}

void PhotoImportTest::TearDown() {
    // The answerer and the disk provider outlive a test unless they are removed, and the next test
    // would run with them.
    DvXMLD2::frmConfirm::SetHeadlessAnswerer(nullptr);
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(nullptr);
    StringTable::UseFolder(QStringLiteral("DvXMLD2"), QString());
    Err::Clear();
}

QString PhotoImportTest::NewTask(const QString& name) {
    const QString task = DvTest::TempDir() + QLatin1Char('/') + name;
    QDir().mkpath(task + QStringLiteral("/PHOTO/PIC"));
    QDir().mkpath(task + QStringLiteral("/PHOTO/DRA"));
    QDir().mkpath(task + QStringLiteral("/PHOTO/FIG"));
    for (const char* t : {"design", "photo"}) {
        const QString target = task + QLatin1Char('/') + QLatin1String(t) + QStringLiteral(".dt");
        // The copy does not overwrite an existing file, so each name can be used only once per
        // temporary directory.
        EXPECT_TRUE(
            QFile::copy(DvTest::ProgramDir() + QLatin1Char('/') + QLatin1String(t) + QStringLiteral(".tpl"), target));
        // A copy takes over the permissions of its template, which may be read-only, and the tests
        // have to write to these databases.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    return task;
}

QString PhotoImportTest::TaskWithAPhotograph(const QString& name) {
    const QString task = NewTask(name);
    DvTest::WriteFile(name + QStringLiteral("/PHOTO/PIC/P0000009.JPG"), "old picture");
    // RETURNING 1 makes the insert give back a row, so the comparison with "1" proves that it
    // succeeded; a failure would give the error text.
    EXPECT_EQ(Rows(task + QStringLiteral("/photo.dt"),
                   QStringLiteral("INSERT INTO tPicInfo (PicInfoID, SerialNo, PicFileName) VALUES (9, '9', "
                                  "'P0000009.JPG') RETURNING 1")),
              QStringList{QStringLiteral("1")});
    return task;
}

QString PhotoImportTest::WriteXml(const QString& folder, const QString& body, const QString& version) {
    // A null version leaves the attribute out altogether, while an empty but non-null string
    // writes it with no value.
    const QString attr = version.isNull() ? QString() : QStringLiteral(" DTD_version=\"%1\"").arg(version);
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<photodata%1>\n%2\n</photodata>\n").arg(attr, body);
    DvTest::WriteFile(folder + QStringLiteral("/PHOTO.XML"), xml.toUtf8());
    return DvTest::TempDir() + QLatin1Char('/') + folder;
}

QString PhotoImportTest::MediumWhosePicLeadsOut() {
    const QString xml =
        WriteXml(QStringLiteral("xm"),
                 QStringLiteral(
                     "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</写真ファイル名>"
                     "<メディア番号>1</メディア番号></写真ファイル情報></写真情報>"),
                 QStringLiteral("03"));
    DvTest::WriteFile(QStringLiteral("mine/xmpic/a.jpg"), "a");
    // PIC is a link to a folder outside the medium. Where the link cannot be made the result is a
    // null string, which the caller must check before using it.
    return QFile::link(DvTest::TempDir() + QStringLiteral("/mine/xmpic"), xml + QStringLiteral("/PIC")) ? xml
                                                                                                        : QString();
}

QStringList PhotoImportTest::Rows(const QString& dbFile, const QString& sql) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(dbFile);
    QStringList out;
    QList<QVariantList> rows;
    // Takes any statement, not just queries. If the open or the statement fails, the result is a
    // single row such as "<error 3078>", never an empty list, so failure and no rows stay
    // distinct.
    if (!db || !db.Execute(sql, {}, dao::dbFailOnError, &rows))
        return {QStringLiteral("<error %1>").arg(Err::Number())};
    for (const QVariantList& row : rows) {
        QStringList fields;
        // NULL is written out as <null> to set it apart from an empty text: the values 9, NULL and
        // x become "9|<null>|x".
        for (const QVariant& v : row)
            fields << (dao::IsNull(v) ? QStringLiteral("<null>") : v.toString());
        out << fields.join(QLatin1Char('|'));
    }
    db.Close();
    ws.Close();
    return out;
}

QString PhotoImportTest::Scalar(const QString& dbFile, const QString& sql) {
    const QStringList rows = Rows(dbFile, sql);
    // No rows give a null string; a row with several columns comes back whole, joined with bars.
    return rows.isEmpty() ? QString() : rows.first();
}

QString PhotoImportTest::OnePhotoMedium() {
    const QString medium =
        WriteXml(QStringLiteral("medium"),
                 QStringLiteral(
                     "<写真情報><写真ファイル情報><シリアル番号>1</シリアル番号><写真ファイル名>a.jpg</写真ファイル名>"
                     "<メディア番号>1</メディア番号></写真ファイル情報></写真情報>"),
                 QStringLiteral("03"));
    // The picture lies under the name given in the XML, so the medium is complete, unlike one
    // whose PIC is a link.
    DvTest::WriteFile(QStringLiteral("medium/PIC/a.jpg"), "a");
    return medium;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from one that is empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList Files(const QString& folder) {
    QStringList out;
    // Hidden and system entries are included so that leftovers are noticed. Folders themselves are
    // not listed, so an empty one leaves no trace.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out << QDir(folder).relativeFilePath(path) + QLatin1Char(':') + QString::fromUtf8(FileBytes(path));
    }
    // The iterator promises no order, so the list is sorted before anyone compares it.
    out.sort();
    return out;
}

}  // namespace PhotoTest
