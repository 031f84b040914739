#include "xmltools/export/CExportSURVEYDOCFiles.h"

#include "platform/base/ErrObject.h"
#include "common/basFileIO.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/export/DeliveredNames.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace DvXMLD2 {

QString CExportSURVEYDOCFiles::MakeOutputFileName(const QString& name, qint32 n, qint32 kind) {
    static const char* const kPrefixes[] = {"SPECS", "MEETS", "SUVRP"};
    // Serials stop at 999: a restart at 000 would give two documents one name.
    const QString extension = DeliveredNames::Extension(name);
    if (extension.isEmpty() || kind < 1 || kind > 3 || n < 1 || n > 999)
        return QString();
    return QLatin1String(kPrefixes[kind - 1]) + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')) +
           QLatin1Char('.') + extension;
}

bool CExportSURVEYDOCFiles::CreateDOCFiles() {
    dao::Database db = OpenWritable(m_databaseFile);
    if (!db) {
        ReleaseDatabases();
        return false;
    }
    dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tSURVEY_DOC ORDER BY SurveyDocType, vno"), {},
                                         dao::dbOpenDynaset);
    if (!rs) {
        // A task without the table has no documents; one that cannot be read is told and fails.
        const bool absent = TableRead(rs, QStringLiteral("tSURVEY_DOC"));
        ReleaseDatabases();
        return absent;
    }
    BeginWrites();
    QStringList listLines;
    qint32 counters[4] = {0, 0, 0, 0};
    bool ok = true;
    const bool any = !rs.Eof();
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString fileName = Text(rs, QStringLiteral("FileName"), false);
        const qint32 kind = DvD20::mdlDBAccess::FieldToLong(rs.Value(QStringLiteral("SurveyDocType")));
        const qint32 serial = (kind >= 1 && kind <= 3) ? counters[kind] + 1 : 0;
        const QString delivered = MakeOutputFileName(fileName, serial, kind);
        if (!rs.Edit() || !rs.SetValue(QStringLiteral("OutputFileName"), delivered) || !rs.Update()) {
            rs.CancelUpdate();
            ok = false;
            break;
        }
        if (delivered.isEmpty()) {
            m_errorLogs.Add(0, 0, 0, kTextFinding,
                            QStringLiteral("測量のドキュメントファイル ") + fileName +
                                QStringLiteral(" の提出データ用ファイル名を作成できませんでした。"));
            continue;
        }
        ++counters[kind];
        const QString found = FindTaskFile(QStringLiteral("SURVEY/DOC"), fileName);
        const QString source = found.isEmpty() ? TaskPath(QStringLiteral("SURVEY/DOC"), fileName) : found;
        const qint64 size = found.isEmpty() ? 0 : TaskFileInfo(found).size();
        m_files.Add(QStringLiteral("/SURVEY/DOC/") + delivered, 1, size, 0, source, 4);
        m_needSpace += size;
        listLines << source + QLatin1Char('\t') + delivered;
    }
    rs = dao::Recordset();
    ok = EndWrites(ok) && ok;
    ReleaseDatabases();
    if (!ok)
        return false;
    if (m_dataCheck && any) {
        // Read only by our check: UTF-8, so any path survives.
        const QString folder = m_saveFolder + QStringLiteral("/SURVEY/DOC");
        basFileIO::CreateFolderTree(folder);
        QSaveFile list(folder + QStringLiteral("/xmlDocFileList.log"));
        bool written = list.open(QIODevice::WriteOnly);
        for (const QString& line : listLines)
            written = written && list.write((line + QStringLiteral("\r\n")).toUtf8()) >= 0;
        if (!written || !list.commit()) {
            // The check would read the documents as missing: the part failed, and says why.
            m_errorLogs.Add(0, 0, 0, kTextFinding,
                            QStringLiteral("測量のドキュメントファイルの一覧 ") + list.fileName() +
                                QStringLiteral(" を書き込めませんでした。(") + list.errorString() + QLatin1Char(')'));
            return false;
        }
    }
    return true;
}

}  // namespace DvXMLD2
