/*
 * Supplies the survey result tests with known data: six rows in the survey master, the editions
 * applied to the task, and files of a chosen size. FillMaster deletes what tSurveyResult held, so
 * it belongs on a private copy of the master. The functions keep no state of their own.
 */
#include "tests/geoitems/SurveyResultFixture.h"

#include "taskdb/mdlDBAccess.h"
#include "platform/dao/Dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace DvD20;

namespace SurveyResultFixture {

bool FillMaster() {
    dao::Database master = mdlDBAccess::GetWorkspace().OpenDatabase(mdlDBAccess::GetSurveyMasterPath());
    if (!master || !master.Execute(QStringLiteral("DELETE FROM tSurveyResult")))
        return false;
    // id, class, result class, enabled, flags1, ClassS, ClassSNote, ResultName, ClassSFolder, ClassSFile,
    // ResultFile, formats 1 and 2, note.
    const QList<QVariantList> rows{
        {1, 1, 1, 1, 0, "KS", "観測", "観測手簿", "KIJUN", "KJ", "SHUBO", "PDF", "TXT", "観測の手簿"},
        {2, 1, 1, 1, 0, "KS", "計算", "計算簿", "KIJUN", "KJ", "KEISAN", "PDF", "", "計算の記録"},
        {3, 1, 1, 1, 0, "OTHER", "観測", "他の手簿", "OTHERF", "OT", "OTH", "XML", "", ""},
        {4, 1, 1, 0, 0, "KS", "観測", "使わない手簿", "KIJUN", "KJ", "OFF", "PDF", "", ""},
        {5, 1, 1, 1, 1, "KS", "観測", "新しい手簿", "KIJUN", "KJ", "NEW", "PDF", "", ""},
        {6, 1, 3, 1, 0, "", "", "その他資料", "", "", "ETC", "PDF", "", ""},
    };
    // Stops at the first failed insert; the rows before it stay in the table. Rows 3 to 6 each
    // depart from row 1 in a telling column: another ClassS, Enabled 0, flags1 1, and result class
    // 3 without a ClassS.
    for (const QVariantList& row : rows)
        if (!master.Execute(
                QStringLiteral("INSERT INTO tSurveyResult (id, ClassType, ResultClassType, Enabled, flags1, "
                               "ClassS, ClassSNote, ResultName, ClassSFolder, ClassSFile, ResultFile, "
                               "ResultFileExt1, ResultFileExt2, Note) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                row))
            return false;
    return true;
}

void SetEditions(int indexD, int survey) {
    // The current set is read first so that the other editions keep their values.
    AppliedStandards s = mdlDBAccess::GetAppliedStandards();
    s.IndexD = indexD;
    s.Survey = survey;
    mdlDBAccess::SetAppliedStandards(s);
}

QString MakeFile(const QString& path, int bytes) {
    // QFile::open makes no folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QByteArray(bytes, 'x'));
    return path;
}

}  // namespace SurveyResultFixture
