/*
 * Prepares the surroundings of the import tests and turns their results into values that are easy
 * to compare. SetUp installs a private program folder and fixed answers for prompts and drive
 * types, and TearDown takes them back, because these hooks are static and outlast the fixture.
 * Some helpers write source files for an import; others read back the rows of a task or the
 * contents of a folder. The free functions at the end need no fixture and drive the wizard, take
 * snapshots or lay out a reference delivery.
 */
#include "tests/import/ImportTestEnv.h"

#include "platform/ui/FileDialogs.h"
#include "xmltools/import/ImportWizardForm.h"

#include <QPushButton>
#include <QTest>

#include "common/StringTable.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "tests/support/TestSupport.h"
#include "xmltools/shared/CErrorLogs.h"
#include "xmltools/face/DvXMLD2Library.h"
#include "xmltools/shared/frmConfirm.h"
#include "xmltools/import/CImportXML.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

void ImportTest::SetUp() {
    temp = DvTest::TempDir();
    program = DvTest::UsePrivateProgramFolder(
        {"design.tpl", "photo.tpl", "Data/DsgnInfo.dat", "Boring.dat", "Data/SoftInfo.dat"});
    // The rest of the setup relies on this folder, and a fatal failure here keeps the test body
    // from running.
    ASSERT_FALSE(program.isEmpty());
    StringTable::UseFolder(QStringLiteral("DvXMLD2"), QStringLiteral(DV_PROGRAM_DIR_STR "/strings/DvXMLD2"));
    DvXMLD2::RegisterLibrary();
    // Prompts and copy boxes answer 無視(&I) unless a test says otherwise.
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(&DvDCD2::mdlAppCommon::AnswerIgnore);
    DvXMLD2::frmConfirm::SetHeadlessAnswerer([](const QString&, qint32) { return 1; });
    // A fixed disk unless a test says otherwise.
    DvXMLD2::CImportXML::SetDriveTypeProbe([](const QString&) { return 2; });
    Err::Clear();
}

void ImportTest::TearDown() {
    DvXMLD2::CImportXML::SetDriveTypeProbe({});
    DvDCD2::mdlAppCommon::SetReplaceDiskProvider(nullptr);
    DvXMLD2::frmConfirm::SetHeadlessAnswerer({});
    DvTest::RestoreProgramFolder();
    StringTable::UseFolder(QStringLiteral("DvXMLD2"), QString());
    Err::Clear();
}

// The declaration and the conversion must agree on UTF-8. The body has to bring its own single
// root element.
QString ImportTest::Xml(const QString& relative, const QString& body) {
    return DvTest::WriteFile(relative,
                             (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body).toUtf8());
}

QString ImportTest::File(const QString& relative, const QByteArray& bytes) {
    return DvTest::WriteFile(relative, bytes);
}

// The name is inserted as it is, so markup characters must already be escaped. It is filled in
// last, so a percent sign in it is not taken for a placeholder.
QString ImportTest::Index03(const QString& folder, int mediaNo, int mediaCount, const QString& name) {
    return Xml(
        folder + QStringLiteral("/INDEX_D.XML"),
        QStringLiteral(
            "<gyomudata DTD_version=\"03\"><基礎情報><メディア番号>%1</メディア番号>"
            "<メディア総枚数>%2</メディア総枚数><適用要領基準>土木200406-01</適用要領基準></基礎情報>"
            "<業務件名等><業務実績システム登録番号>123</業務実績システム登録番号><設計書コード>C-1</設計書コード>"
            "<業務名称>%3</業務名称></業務件名等></gyomudata>")
            .arg(mediaNo)
            .arg(mediaCount)
            .arg(name));
}

// Each row becomes one string with its values joined by bars, such as 1|(null)|a. A failure to
// open gives a single marker row, so a comparison shows what went wrong.
QStringList ImportTest::Rows(const QString& task, const QString& sql) {
    QStringList rows;
    dao::Database db = dao::DBEngine::OpenDatabase(task + QStringLiteral("/design.dt"), false, true);
    if (!db)
        return {QStringLiteral("<no database>")};
    dao::Recordset rs = db.OpenRecordset(sql, {}, dao::dbOpenSnapshot);
    if (!rs)
        return {QStringLiteral("<no recordset>")};
    while (!rs.Eof()) {
        QStringList values;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            const QVariant v = rs.Value(i);
            // An empty string and a NULL would look alike without this marker.
            values << (v.isNull() ? QStringLiteral("(null)") : v.toString());
        }
        rows << values.join(QLatin1Char('|'));
        rs.MoveNext();
    }
    return rows;
}

QStringList ImportTest::Texts(DvXMLD2::CErrorLogs& logs) {
    QStringList texts;
    for (const auto& log : logs)
        texts << log->ErrCustomMessage();
    return texts;
}

// Paths are relative and sorted, so the result does not depend on where the folder lies or on the
// order the file system lists it. Hidden files are included; folders are not.
QStringList ImportTest::Tree(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

void ChooseSource(DvXMLD2::ImportWizardForm& form, const QString& file) {
    QTest::mouseClick(form.cmdNext, Qt::LeftButton);
    // The answer must be in place before the click that opens the dialog, and is removed
    // afterwards so that it does not answer later dialogs.
    FileDialogs::SetAnswerer([file](const FileDialogs::Request&, bool) { return QStringList{file}; });
    QTest::mouseClick(form.cmdSelect, Qt::LeftButton);
    FileDialogs::ClearAnswerer();
}

QMap<QString, QByteArray> MediumFiles(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString name = QDir(folder).relativeFilePath(it.filePath());
        QFile file(it.filePath());
        // A folder is entered with a trailing slash and no bytes, so empty folders count too and
        // differ from empty files.
        if (it.fileInfo().isDir())
            files.insert(name + QLatin1Char('/'), QByteArray());
        else if (file.open(QIODevice::ReadOnly))
            files.insert(name, file.readAll());
    }
    return files;
}

QMap<QString, QStringList> TaskRows(const QString& file) {
    // The value of this column is replaced by a fixed mark, so it cannot make two otherwise equal
    // tasks differ.
    static const QStringList kWhen = {QStringLiteral("tREPORT_ORGFILES.Date")};
    QMap<QString, QStringList> tables;
    dao::Database db = dao::DBEngine::OpenDatabase(file, false, true);
    QStringList names;
    for (dao::Recordset rs =
             db.OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 't*'"));
         rs && !rs.Eof(); rs.MoveNext())
        names << rs.Value(0).toString();
    for (const QString& table : names) {
        QStringList rows;
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table));
        for (; rs && !rs.Eof(); rs.MoveNext()) {
            QStringList values;
            const dao::Fields fields = rs.Fields();
            for (int i = 0; i < fields.Count(); ++i) {
                const QString column = table + QLatin1Char('.') + fields.Item(i).Name();
                // Embedded null characters are shown as bars, which keeps them visible in a failed
                // comparison.
                values << (kWhen.contains(column)
                               ? QStringLiteral("(when)")
                               : fields.Item(i).Value().toString().replace(QChar(0), QLatin1Char('|')));
            }
            rows << values.join(QLatin1Char('\t'));
        }
        // Sorting makes the result independent of the order in which the rows were stored.
        rows.sort();
        tables.insert(table, rows);
    }
    db.Close();
    return tables;
}

// Returns an empty string when the reference files are not available, "laid out" on success, and
// otherwise the path that could not be copied. The folder should be fresh, because QFile::copy
// does not overwrite.
QString LayOutReferenceDelivery(const QString& folder) {
    const QString nagano = DvTest::ReferenceFile(QStringLiteral("xml-examples/gyomu-nagano-2022/INDEX_D.XML"));
    const QString fukui =
        DvTest::ReferenceFile(QStringLiteral("xml-examples/bed-fukui/BOREHOLE_FUKUI_18000230811302442-BED0001.xml"));
    if (nagano.isEmpty() || fukui.isEmpty())
        return QString();
    const QString from = QFileInfo(nagano).path();
    const struct {
        const char* file;
        const char* place;
    } layout[] = {{"INDEX_D.XML", "INDEX_D.XML"},
                  {"BORING.XML", "BORING/BORING.XML"},
                  {"COREPIC.XML", "BORING/PIC/COREPIC.XML"},
                  {"OTHRFLS.XML", "BORING/OTHRS/OTHRFLS.XML"}};
    for (const auto& f : layout) {
        const QString to = folder + QLatin1Char('/') + QLatin1String(f.place);
        QDir().mkpath(QFileInfo(to).path());
        if (!QFile::copy(from + QLatin1Char('/') + QLatin1String(f.file), to))
            return QStringLiteral("not copied: ") + to;
    }
    const QStringList beds = QDir(QFileInfo(fukui).path()).entryList(QDir::Files, QDir::Name);
    QDir().mkpath(folder + QStringLiteral("/BORING/DATA"));
    for (int i = 0; i < beds.size(); ++i) {
        // The files are numbered from 1 in name order with four digits, so the first becomes
        // BED0001.XML whatever its source name.
        const QString to = folder + QStringLiteral("/BORING/DATA/BED%1.XML").arg(i + 1, 4, 10, QLatin1Char('0'));
        if (!QFile::copy(QFileInfo(fukui).path() + QLatin1Char('/') + beds[i], to))
            return QStringLiteral("not copied: ") + to;
    }
    return QStringLiteral("laid out");
}
