/*
 * Carries out the separate steps an import needs on a task: its folders and templates, its work
 * record, the check that source and target lie apart, the disc prompt, and the finding on an add
 * whose commit is in doubt. The functions keep no state between calls, so a run strings them
 * together in the order it needs. What they change shows in the database, in the TargetFolder that
 * records what was made, or in the owner's cancel mark. Most report failure through the return
 * value and a reason text, while CopyWorkFields clears Err and goes on.
 */
#include "xmltools/photoimport/PhotoTaskSteps.h"

#include "common/PathRule.h"
#include "common/mdlAppCommon.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/ErrObject.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/shared/SourceCheck.h"
#include "xmltools/shared/TargetFolder.h"
#include "xmltools/shared/mdlDBAccess.h"

#include <QFileInfo>

namespace DvXMLD2::PhotoTaskSteps {

dao::Workspace ImportWorkspace() { return mdlDBAccess::ImportWorkspace(); }

QString ConnectText(const QString& path) {
    return QStringLiteral("MS Access;DATABASE=") + path + QStringLiteral(";pwd=");
}

namespace {

// Fields of the work record taken from the construction information: target, source, characters, and
// whether the PHOTO.XML import writes it.
struct WorkField {
    const char* target;
    const char* source;
    // Counted in QChars, not bytes, since the cut is made with left(): a KojiName of 130
    // characters is stored as its first 127.
    int chars;
    bool photoXml;
};
// The first three rows carry a value into a field of another name (KojiName goes into GyomuName),
// the others into the field of the same name. Each row is read and written by itself, so their
// order has no effect.
const WorkField kWorkFields[] = {
    {"GyomuName", "KojiName", 127, true},
    {"GyomuBegin", "KojiBegin", 8, true},
    {"GyomuEnd", "KojiEnd", 8, true},
    {"Land", "Land", 2, false},
    {"PlacePSn", "PlacePSn", 4, true},
    {"PlacePSm", "PlacePSm", 3, true},
    {"PlacePEn", "PlacePEn", 4, true},
    {"PlacePEm", "PlacePEm", 3, true},
    {"PlaceMSn", "PlaceMSn", 3, true},
    {"PlaceMSm", "PlaceMSm", 3, true},
    {"PlaceMEn", "PlaceMEn", 3, true},
    {"PlaceMEm", "PlaceMEm", 3, true},
    {"PlaceDW", "PlaceDW", 8, true},  // "-DDDMMSS" and "99999999" are 8 long
    {"PlaceDE", "PlaceDE", 8, true},
    {"PlaceDN", "PlaceDN", 8, true},
    {"PlaceDS", "PlaceDS", 8, true},
    {"ShisetsuName", "ShisetsuName", 127, false},
    {"OrderCode", "OrderCode", 8, true},
    {"OrderChargeName", "OrderChargeName", 32, true},
    {"OrderChargeEmail", "OrderChargeEmail", 64, true},
    {"CompCode", "CompCode", 127, true},
    {"CompName", "CompName", 127, true},
};

}  // namespace

// Uses a workspace of its own, so that the count does not come through the one whose commit is in
// doubt. It relies on the add having numbered its photographs from firstId upwards: with firstId
// 101, a stored row 101 or 102 answers Committed, while rows up to 100 are not looked at.
dao::CommitOutcome AddedPhotographsStored(const QString& photoDb, qint32 firstId, QString& line) {
    dao::Workspace ws = dao::DBEngine::CreateWorkspace();
    // Opened shared and read-only: the question must not change the task or shut out another user
    // of it.
    dao::Database db = ws.OpenDatabase(photoDb, false, true, ConnectText(photoDb));
    QList<QVariantList> rows;
    const bool read = db && db.Execute(QStringLiteral("SELECT count(*) FROM tPicInfo WHERE PicInfoID >= ?"), {firstId},
                                       dao::dbFailOnError, &rows);
    Err::Clear();  // a read that failed is said in the line below
    db.Close();
    ws.Close();
    if (!read) {
        line = QStringLiteral("写真データベースを読めないため、写真が登録されたかどうかを確かめられませんでした。"
                              "コピーした写真ファイルは残しました。");
        return dao::CommitOutcome::Unknown;
    }
    // An empty result gives an invalid QVariant here, which toInt() turns into 0, so it counts as
    // not stored.
    if (rows.value(0).value(0).toInt() > 0) {
        line = QStringLiteral("業務データを読み直したところ、写真は登録されていたため、"
                              "コピーした写真ファイルを残しました。");
        return dao::CommitOutcome::Committed;
    }
    line = QStringLiteral("業務データを読み直したところ、写真は登録されていなかったため、"
                          "コピーした写真ファイルを削除しました。");
    return dao::CommitOutcome::NotCommitted;
}

// Fills the row's fields without saving them: the caller opens the row with Edit or AddNew before
// and calls Update after. Err is empty on return, so a caller cannot learn from it that a field
// was passed over.
void CopyWorkFields(dao::Recordset& target, const dao::Recordset& source, bool photoXmlImport) {
    for (const WorkField& f : kWorkFields) {
        if (photoXmlImport && !f.photoXml)
            continue;
        const QVariant v = source.Value(QString::fromLatin1(f.source));
        // Null and empty text are treated alike and skipped, so a blank in the construction
        // information leaves what the work record already holds.
        const QString text = dao::IsNull(v) ? QString() : v.toString();
        if (!text.isEmpty() && !target.SetValue(QString::fromLatin1(f.target), text.left(f.chars)))
            Err::Clear();  // a value the field refuses leaves it as it was; the record's other fields still go in
    }
    Err::Clear();  // a source field the table lacks is passed over too
}

QString PhotographNotStored(const QString& photo, const QString& file) {
    return photo + QStringLiteral(" は、写真ファイル ") + file +
           QStringLiteral(" を読み込めなかったため、登録しませんでした。");
}

QString DrawingNotStored(const QString& photo, const QString& file) {
    return photo + QStringLiteral(" の参考図は、ファイル ") + file +
           QStringLiteral(" を読み込めなかったため、登録しませんでした。");
}

QString FigureNotStored(const QString& photo, const QString& file) {
    return photo + QStringLiteral(" の図は、ファイル ") + file +
           QStringLiteral(" を読み込めなかったため、登録しませんでした。");
}

// The list names each parent before its children (PHOTO before PHOTO/PIC), so a folder's parent
// has been made when its own turn comes. The folder itself is not made here. The first failure
// ends the loop, and the folders made until then stay, recorded in target for the caller to deal
// with.
bool CreateNewTaskFolders(TargetFolder& target, const QString& folder, QString* reason) {
    QStringList subFolders = {QStringLiteral("REPORT"),    QStringLiteral("REPORT/ORG"), QStringLiteral("DRAWING"),
                              QStringLiteral("PHOTO"),     QStringLiteral("PHOTO/PIC"),  QStringLiteral("PHOTO/DRA"),
                              QStringLiteral("PHOTO/FIG"), QStringLiteral("SURVEY")};
    // Each kind adds four folders, the base before its children: KITEN gives SURVEY/KITEN and its
    // WORK, DATA and OTHRS.
    for (const char* kind : {"KITEN", "SUIJUN", "CHIKEI", "ROSEN", "KASEN", "YOUCHI"}) {
        const QString base = QStringLiteral("SURVEY/") + QLatin1String(kind);
        subFolders << base << base + QStringLiteral("/WORK") << base + QStringLiteral("/DATA")
                   << base + QStringLiteral("/OTHRS");
    }
    subFolders << QStringLiteral("SURVEY/DOC") << QStringLiteral("BORING") << QStringLiteral("BORING/DATA")
               << QStringLiteral("BORING/LOG") << QStringLiteral("BORING/DRA") << QStringLiteral("BORING/PIC")
               << QStringLiteral("BORING/TEST") << QStringLiteral("BORING/TEST/ORG") << QStringLiteral("BORING/OTHRS");
    for (const QString& sub : subFolders)
        if (!target.MakeFolder(folder + QLatin1Char('/') + sub, reason))
            return false;
    return true;
}

bool CopyTemplateIfMissing(const QString& templateName, const QString& target, TargetFolder* folder, QString* reason) {
    // exists() follows links and answers false for one that leads nowhere, so isSymLink() is asked
    // as well: such a link counts as present and is left alone.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return true;
    // Declared outside the if because folder may point to it until the function returns.
    TargetFolder own(QStringLiteral("photoimport"));
    if (!folder) {
        if (!own.Open(QFileInfo(target).absolutePath(), {}, reason))
            return false;
        folder = &own;
    }
    // Made new: a file put there meanwhile is never written over, and is the one the run opens. The run
    // goes on writing it, so it is known by its inode from here on.
    if (folder->Copy(mdlAppCommon::GetAppPath() + QLatin1Char('/') + templateName, target, reason))
        return folder->KeepsWriting(target);
    // True here after a failed Copy means that somebody else's file now stands at target. The
    // reason may be filled in all the same, so callers go by the return value.
    return QFileInfo::exists(target);
}

// Works out the folder the run writes and the sub-folders it reads, and leaves the comparison to
// SourceCheck. For a task /t, a new task writes /t, an existing one /t/PHOTO.
QString OwnSourceRefusal(const QString& source, const QString& taskFolder, bool newTask, bool walked) {
    const QString task = PathRule::RemoveTrailingSeparators(taskFolder);
    QString written = task;
    if (!newTask) {
        // When no photo folder is found, the plain path is used, so the check still has a place to
        // compare with.
        const QString photo = PathRule::FindPath(task + QStringLiteral("/PHOTO"));
        written = photo.isEmpty() ? task + QStringLiteral("/PHOTO") : photo;
    }
    // A medium's pictures and drawings are read from its PIC and DRA folders, a data file's figures
    // from FIG too, any of which may lead into the task.
    QStringList reads{QStringLiteral("PIC"), QStringLiteral("DRA")};
    if (walked)
        reads << QStringLiteral("FIG");
    return SourceCheck::Refusal(source, written, walked, reads);
}

// Without an owner the prompt has no parent form and no cancel mark is set; the answer comes back
// in the same way.
DiscAnswer AskForDisc(ImportOwner* owner, const QString& message, QString* path) {
    using DvDCD2::mdlAppCommon::ReplaceDiskAnswer;
    DvDCD2::mdlAppCommon::ReplaceDiskRequest request;
    request.Owner = owner ? owner->OwnerForm() : nullptr;
    request.Message = message;
    request.Path = *path;
    request.UseIgnoreAll = false;
    request.ImportLayout = true;
    const ReplaceDiskAnswer answer = DvDCD2::mdlAppCommon::AskReplaceDisk(request);
    // Called for each answer, so going on also takes back a cancel mark set earlier.
    if (owner)
        owner->SetCanceled(answer.Answer == ReplaceDiskAnswer::Cancel);
    // On cancel *path keeps the value it came in with.
    if (answer.Answer == ReplaceDiskAnswer::Cancel)
        return DiscAnswer::Cancel;
    *path = PathRule::RemoveTrailingSeparators(answer.Path);
    return answer.Answer == ReplaceDiskAnswer::Ignore ? DiscAnswer::Ignore : DiscAnswer::Resume;
}

}  // namespace DvXMLD2::PhotoTaskSteps
