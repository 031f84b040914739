#include "tests/manageinfo/MiTestEnv.h"

#include "manageinfo/face/DvMNINF2Library.h"
#include "manageinfo/state/mdlDv1DB.h"
#include "platform/base/Cp932.h"
#include "platform/base/ErrObject.h"
#include "taskdb/mdlDBAccess.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>

void MiTest::SetUp() {
    program = DvTest::UsePrivateProgramFolder({"design.tpl", "photo.tpl", "Data/DsgnInfo.dat", "Data/KojiInfo.dat",
                                               "Boring.dat", "Tecris.dat", "Corins.dat", "Address.dat", "Order.dat",
                                               "Order3.dat"});
    ASSERT_FALSE(program.isEmpty());
    DvMNINF2::RegisterLibrary();
    task = DvTest::TempDir() + QStringLiteral("/task");
    DvD20::mdlDBAccess::State state(false);
    DvD20::mdlDBAccess::StateScope scope(state);
    DvD20::mdlDBAccess::InitDatabaseEngine(false);
    ASSERT_TRUE(DvD20::mdlDBAccess::CreateTaskFolder(task));
    DvD20::mdlDBAccess::ReleaseDatabases();
    Err::Clear();
}

void MiTest::TearDown() {
    DvMNINF2::mdlDv1DB::ReleaseDatabases();
    DvTest::RestoreProgramFolder();
}

void MiTest::SetStandards(qint32 indexC, qint32 indexD, qint32 photo) {
    namespace db = DvMNINF2::mdlDv1DB;
    db::InitDatabaseEngine();
    ASSERT_TRUE(db::OpenTaskFile(TaskDb()));
    DvD20::AppliedStandards standards;
    standards.IndexC = indexC;
    standards.IndexD = indexD;
    standards.Photo = photo;
    db::SetAppliedStandards(standards);
    db::CloseTask();
    db::ReleaseDatabases();
}

namespace {

QString PathOf(const QString& program, const QString& file) {
    return QFileInfo(file).isAbsolute() ? file : program + QLatin1Char('/') + file;
}

}  // namespace

void MiTest::Exec(const QString& file, const QString& sql, const dao::Params& params) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    dao::Database db = ws.OpenDatabase(PathOf(program, file));
    ASSERT_TRUE(db) << Err::Description().toStdString();
    EXPECT_TRUE(db.Execute(sql, params)) << sql.toStdString() << ": " << Err::Description().toStdString();
    db.Close();
    ws.Close();
}

QStringList MiTest::Rows(const QString& file, const QString& sql, const dao::Params& params) {
    QStringList rows;
    dao::Workspace ws = dao::DBEngine::CreateWorkspace(QString(), QStringLiteral("admin"), QString());
    dao::Database db = ws.OpenDatabase(PathOf(program, file), false, true);
    if (!db)
        return {QStringLiteral("<cannot open>")};
    dao::Recordset rs = db.OpenRecordset(sql, params, dao::dbOpenSnapshot);
    for (; rs && !rs.Eof(); rs.MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            const QVariant v = rs.Value(i);
            values << (dao::IsNull(v) ? QStringLiteral("<null>") : v.toString());
        }
        rows << values.join(QLatin1Char('|'));
    }
    if (rs)
        rs.Close();
    db.Close();
    ws.Close();
    return rows;
}

QString MiTest::WriteLines(const QString& name, const QStringList& lines) {
    return DvTest::WriteFile(name, Cp932::Encode(lines.join(QStringLiteral("\r\n"))));
}
