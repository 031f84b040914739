#include "main/mainwindow/AppLinks.h"

#include "common/basRegCtrl2.h"
#include "common/mdlAppCommon.h"
#include "taskdb/mdlDBAccess.h"
#include "platform/base/ErrObject.h"
#include "platform/base/VbVal.h"
#include "platform/dao/Dao.h"

#include <QFileInfo>

namespace DvD20::AppLinks {

namespace {
const QString kMaster = QStringLiteral("Data/SoftInfo.dat");
const QString kSection = QStringLiteral("SoftInfo");

QString Text(const dao::Recordset& rs, const char* field) {
    const QVariant v = rs.Value(QString::fromLatin1(field));
    return dao::IsNull(v) ? QString() : v.toString().trimmed();
}
}  // namespace

QList<AppLink> LoadAppLinks() {
    QList<AppLink> links;
    const QString path = mdlAppCommon::ProgramFileForReading(kMaster);
    if (!QFileInfo(path).isFile())
        return links;
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path, false, true);
    if (!db) {
        Err::Clear();
        return links;
    }
    dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tSoftwareInfo ORDER BY id"), {}, dao::dbOpenSnapshot);
    for (; rs && !rs.Eof(); rs.MoveNext()) {
        AppLink link;
        link.Enabled = VbVal::LongOf(rs.Value(QStringLiteral("Enabled"))) != 0;
        link.FileExt = Text(rs, "FileExt");
        link.SoftwareMaker = Text(rs, "SoftwareMaker");
        link.SoftwareName = Text(rs, "SoftwareName");
        link.SoftwareVersion = Text(rs, "SoftwareVersion");
        link.FileName = Text(rs, "FileName");
        links << link;
    }
    rs = dao::Recordset();
    db.Close();
    ws.Close();
    Err::Clear();
    return links;
}

bool SaveAppLinks(const QList<AppLink>& links) {
    // The reader's cached connection goes first, so that nothing holds the file.
    mdlDBAccess::CloseSoftInfoDatabase();
    const QString path = mdlAppCommon::ProgramFileForWriting(kMaster);
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        if (Err::Number() == 0)
            Err::Raise(3024, QStringLiteral("ファイル '") + kMaster + QStringLiteral("' が見つかりません。"));
        return false;
    }
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    dao::Database db = ws.OpenDatabase(path);
    if (!db)
        return false;
    Err::Clear();
    ws.BeginTrans();
    bool ok = db.Execute(QStringLiteral("DELETE FROM tSoftwareInfo"));
    for (int i = 0; ok && i < links.size(); ++i) {
        const AppLink& link = links[i];
        // A row the database refuses is passed over; the others are still written.
        if (!db.Execute(QStringLiteral("INSERT INTO tSoftwareInfo (id, Enabled, FileExt, SoftwareMaker, SoftwareName, "
                                       "SoftwareVersion, FileName) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {i + 1, link.Enabled ? 1 : 0, link.FileExt.trimmed(), link.SoftwareMaker.trimmed(),
                         link.SoftwareName.trimmed(), link.SoftwareVersion.trimmed(), link.FileName.trimmed()}))
            Err::Clear();
    }
    if (!ok || !ws.CommitTrans()) {
        const Err::Record error = Err::Take();
        ws.Rollback();
        Err::Raise(error.Number ? error.Number : 3034, error.Description, error.Source);
        db.Close();
        ws.Close();
        return false;
    }
    db.Close();
    ws.Close();
    mdlDBAccess::CloseSoftInfoDatabase();
    return true;
}

LinkSettings LoadSettings() {
    LinkSettings s;
    s.Separator =
        basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, kSection, QStringLiteral("Separator"), s.Separator).toString();
    s.ReplaceSpace =
        VbVal::LongOf(basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, kSection, QStringLiteral("ReplaceSpace"),
                                                 QVariant::fromValue<qlonglong>(0))) != 0;
    s.ReplaceText =
        basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, kSection, QStringLiteral("ReplaceText"), s.ReplaceText)
            .toString();
    return s;
}

void SaveSettings(const LinkSettings& s) {
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kSection, QStringLiteral("Separator"), s.Separator);
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kSection, QStringLiteral("ReplaceSpace"), s.ReplaceSpace ? 1 : 0);
    basRegCtrl2::SaveRegSetting(basRegCtrl2::kAppKey, kSection, QStringLiteral("ReplaceText"), s.ReplaceText);
}

}  // namespace DvD20::AppLinks
