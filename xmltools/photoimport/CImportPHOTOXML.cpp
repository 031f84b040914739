#include "xmltools/photoimport/CImportPHOTOXML.h"

#include "common/FileSteps.h"
#include "common/ComponentFactory.h"
#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "common/basFileIO.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/xml/DvXml.h"
#include "taskdb/AddedCopies.h"
#include "taskdb/FailedCommit.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/PhotoRows.h"
#include "taskdb/mdlDBAccess.h"
#include "xmltools/shared/FileCopy.h"
#include "xmltools/shared/mdlDBAccess.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/photoimport/PhotoFileCopy.h"
#include "xmltools/photoimport/PhotoXmlReader.h"
#include "xmltools/photoimport/PhotoTaskSteps.h"
#include "taskdb/TaskFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <limits>
#include <map>
#include <memory>

namespace DvXMLD2 {

namespace TaskDb = DvD20::mdlDBAccess;

namespace {

CImportPHOTOXML::DriveTypeProbe& PhotoDriveProbe() {
    static CImportPHOTOXML::DriveTypeProbe probe;
    return probe;
}

int DriveTypeOf(const QString& path) {
    return PhotoDriveProbe() ? PhotoDriveProbe()(path) : basFileIO::GetDriveType(path);
}

const QString kWorkRecordPlaceholder = QStringLiteral("（工事名称なし）");

// The finding of a file passed over because its name leads out of the medium.
QString OutsideNotCopied(const QString& shown) {
    return QStringLiteral("ファイル '") + shown +
           QStringLiteral("' は提出データの外を指すため、コピーしませんでした。");
}

}  // namespace

void CImportPHOTOXML::SetDriveTypeProbe(DriveTypeProbe probe) { PhotoDriveProbe() = std::move(probe); }

void CImportPHOTOXML::SetMediaDir(const QString& folder) { m_mediaDir = PathRule::RemoveTrailingSeparators(folder); }

QString CImportPHOTOXML::GetDTDVersionString(const QString& xmlFile) {
    if (!QFileInfo(xmlFile).isFile())
        return QString();
    // Read up to the root element only: the reader reads the whole file next.
    QString version;
    DvXml::RecordReader reader;
    reader.onRoot = [&](const DvXml::Node& root) {
        version = PhotoXmlReader::VersionOf(root);
        return false;
    };
    return reader.read(xmlFile) || reader.stopped() ? version : QString();
}

void CImportPHOTOXML::Log(const QString& text) { m_errorLogs.Add(0, 0, 0, kTextFinding, text); }

void CImportPHOTOXML::Fail(const QString& text) {
    MsgBox::Show(text, MsgBox::vbExclamation);
    Log(text);
}

bool CImportPHOTOXML::QuestionCancel() {
    QCoreApplication::processEvents();
    return m_owner && m_owner->QuestionCancel();
}

void CImportPHOTOXML::Status(const QString& status1, const QString& status2) {
    if (m_owner)
        m_owner->UpdateStatus(status1, status2);
}

void CImportPHOTOXML::Progress(double value) {
    if (m_owner)
        m_owner->UpdateProgress(value);
}

bool CImportPHOTOXML::ImportXML() {
    TaskDb::StateScope library(mdlDBAccess::LibraryState());
    m_notes.clear();
    Status(QStringLiteral("提出データ読み込みの準備をしています..."), QStringLiteral(" "));
    Progress(0);

    // 1. Refused before anything is touched: a medium where the run writes, a new task's folder that
    // holds anything of the user's.
    QString refusal = OwnSourceRefusal(m_mediaDir, m_saveFolder, m_readType);
    if (refusal.isEmpty() && m_readType == 2)
        refusal = DvD20::ImportJournal::NewTaskFolderRefusal(m_saveFolder);
    if (!refusal.isEmpty()) {
        Fail(refusal);
        return false;
    }

    // 2. The target. A replace builds photo.dt and PHOTO in the work folder of a journaled swap; they
    // take the old ones' places after the commit. A new task is marked incomplete until the commit,
    // and removed when the run fails. An add writes into the task in place. Each holds the task for
    // the run's life: no other run writes beside it.
    std::unique_ptr<DvD20::ImportJournal::Swap> swap;
    std::unique_ptr<DvD20::ImportJournal::InPlaceRun> inPlace;
    DvD20::ImportJournal::NewTask newTask(m_saveFolder, m_madeForRun);
    QString photoFolder = m_saveFolder;
    if (m_readType == 0) {
        swap = std::make_unique<DvD20::ImportJournal::Swap>(m_saveFolder);
        m_notes << swap->Repairs();
        if (!swap->IsValid()) {
            Fail(swap->Failure());
            return false;
        }
        photoFolder = swap->NewFolder();
    } else if (m_readType == 2) {
        if (!newTask.Start()) {
            Fail(newTask.Failure());
            return false;
        }
    } else {
        inPlace = std::make_unique<DvD20::ImportJournal::InPlaceRun>(
            m_saveFolder, QStringLiteral("写真の追加"),
            QStringList{DvD20::TaskFiles::PhotoDatabaseName(), QStringLiteral("PHOTO")});
        m_notes << inPlace->Repairs();
        if (!inPlace->IsValid()) {
            Fail(inPlace->Failure());
            return false;
        }
    }

    // What the run writes goes through its target; until the commit, a run that ends removes what it
    // made there (let go before the task: declared after its hold).
    bool committed = false;
    DvD20::AddedCopies::Record added;  // an add's record of its copies, for the repair of a killed run
    const auto letGo = qScopeGuard([this, &committed, &newTask, &added] {
        if (!committed && m_target.RemoveMade())
            newTask.MadeRemoved();  // what stays in a new task's folder is the user's: no cut-off task
        m_target.Close();
        // An add's copies that no stored photograph names go with its record, held till now for a kill.
        m_notes << added.End();
    });
    QString reason;
    // A folder named by its place in the task: never by the folder a replace builds in.
    const auto notWritten = [&]() {
        Fail(QStringLiteral("保存先のフォルダに書き込めません。読み込みを中止します。 (") +
             reason.replace(photoFolder + QLatin1Char('/'), QString()) + QLatin1Char(')'));
        return false;
    };
    if (!m_target.Open(photoFolder, {}, &reason) ||
        (m_readType == 2 && !PhotoTaskSteps::CreateNewTaskFolders(m_target, photoFolder, &reason)))
        return notWritten();
    // An add writes into the task in place: what it makes there is recorded before it is made.
    if (inPlace) {
        if (!added.Begin(m_saveFolder, &reason)) {
            Fail(reason);
            return false;
        }
        m_target.SetRecord(&added);
    }
    if (swap) {
        for (const char* sub : {"PHOTO", "PHOTO/PIC", "PHOTO/DRA", "PHOTO/FIG"})
            if (!m_target.MakeFolder(photoFolder + QLatin1Char('/') + QLatin1String(sub), &reason))
                return notWritten();
    }

    // 3. The two databases, in the library's workspace.
    const QString taskPath = DvD20::TaskFiles::DatabaseIn(m_saveFolder);
    const QString photoPath = DvD20::TaskFiles::PhotoDatabaseIn(photoFolder);
    dao::Workspace ws = PhotoTaskSteps::ImportWorkspace();
    // Named by its place in the task, with the engine's reason (a replace's photo.dt is built in a
    // folder the user never sees).
    const auto notOpened = [&](const char* which, const QString& name, QString reason) {
        reason.replace(photoFolder + QLatin1Char('/'), QString()).replace(m_saveFolder + QLatin1Char('/'), QString());
        Fail(QStringLiteral("作業データベースが開けません(%1)。読み込みを中止します。 (").arg(QLatin1String(which)) +
             name + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) + QLatin1Char(')'));
        return false;
    };
    if (!PhotoTaskSteps::CopyTemplateIfMissing(QStringLiteral("design.tpl"), taskPath,
                                               m_readType == 2 ? &m_target : nullptr, &reason))
        return notOpened("1", DvD20::TaskFiles::DatabaseName(), reason);
    Err::Clear();  // what is pending is no failure of the opens', whose reasons must be their own
    dao::Database taskDb = ws.OpenDatabase(taskPath, true, false, PhotoTaskSteps::ConnectText(taskPath));
    if (!taskDb)
        return notOpened("1", DvD20::TaskFiles::DatabaseName(), Err::Take().Description);
    if (!PhotoTaskSteps::CopyTemplateIfMissing(QStringLiteral("photo.tpl"), photoPath, &m_target, &reason))
        return notOpened("2", DvD20::TaskFiles::PhotoDatabaseName(), reason);
    dao::Database photoDb = ws.OpenDatabase(photoPath, true, false, PhotoTaskSteps::ConnectText(photoPath));
    if (!photoDb)
        return notOpened("2", DvD20::TaskFiles::PhotoDatabaseName(), Err::Take().Description);

    // 4. One transaction over both; the reader's nest inside it.
    const int level = ws.TransactionLevel();
    ws.BeginTrans();
    auto rollback = [&]() {
        if (ws.TransactionLevel() > level)
            ws.Rollback();  // (a commit the engine ended has ended the level)
        return false;
    };
    Status(QStringLiteral("提出データを読み込んでいます..."), QStringLiteral(" "));
    Progress(20);
    Status(QString(), QStringLiteral("写真属性情報ファイルの内容を読み込んでいます..."));

    // 6. The index file, found without regard to case.
    const QString xmlPath = PathRule::FindPath(m_mediaDir + QStringLiteral("/PHOTO.XML"));
    if (xmlPath.isEmpty() || !QFileInfo(xmlPath).isFile()) {
        Log(QStringLiteral("写真属性情報ファイル 'PHOTO.XML' は見つかりませんでした。読み込みを中止しました。"));
        return rollback();
    }

    // The rows from this id on are the run's: an add numbers its photographs after the task's.
    const qint32 firstId = m_readType == 1
                               ? TaskDb::GetNextId(photoDb, QStringLiteral("tPicInfo"), QStringLiteral("PicInfoID"))
                               : std::numeric_limits<qint32>::min();
    PhotoFileCopy copy(
        m_target, photoFolder, m_owner,
        PhotoFileCopy::Hooks{[this](const QString& text) { Log(text); }, [this](const QString& text) { Fail(text); },
                             [this]() {
                                 if (m_owner) {
                                     m_owner->SetCreateLog(
                                         QStringLiteral("ユーザーにより提出データの読み込みが中断されました。"));
                                     m_owner->SetCanceled(true);
                                 }
                             }});

    // 7 to 9. The reader of the file's edition; it refuses a file of any other.
    std::unique_ptr<QObject> made(
        ComponentFactory::Create(PhotoXmlReader::ReaderClassFor(GetDTDVersionString(xmlPath))));
    if (auto* reader = qobject_cast<PhotoXmlReader*>(made.get())) {
        reader->SetOwner(m_owner);
        reader->SetPhotoFile(xmlPath);
        reader->SetDatabaseFile(photoPath);
        reader->SetReadType(m_readType);
        reader->SetRequirePhotos(true);
        reader->SetProgressMin(20);
        reader->SetProgressMax(40);
        const bool read = reader->ImportXML();
        // A name that leads out of the medium by its text is asked about below, and said there.
        QSet<QString> refusedFindings;
        const QHash<QString, QString> refused = reader->RefusedFiles();
        for (const QString& shown : refused)
            refusedFindings.insert(OutsideNotCopied(shown));
        for (qint32 i = 1; i <= reader->ErrorLogs().Count(); ++i) {
            const auto record = reader->ErrorLogs().Item(i);
            if (read && refusedFindings.contains(record->ErrCustomMessage()))
                continue;
            m_errorLogs.Add(record->ErrTagID(), record->ErrSubTagID(), record->ErrInfoID(), record->ErrType(),
                            record->ErrCustomMessage());
        }
        if (!read)
            return rollback();
        if (!m_cutString)
            m_cutString = reader->CutString();
        QStringList refusedTargets = refused.keys();
        refusedTargets.sort();  // (in the file's order: the targets are numbered so)
        for (const QString& target : std::as_const(refusedTargets))
            if (copy.AskOutside(refused.value(target), OutsideNotCopied(refused.value(target)), [] { return true; }) ==
                PhotoFileCopy::Stopped)
                return rollback();
        QSet<QString> arrived;
        if (!CopyPhotoFiles(reader->Files(), QFileInfo(photoPath).absolutePath(), reader->StartMediaNo(),
                            reader->EndMediaNo(), 40, 90, copy, arrived))
            return rollback();
        // Each file that did not arrive by its place on the medium, as its findings named it (only
        // those are named again: a name for every file would cost a medium of a million records
        // memory for nothing).
        QHash<QString, QString> shown = reader->RefusedFiles();
        const QString medium = PathRule::FileNameOf(m_mediaDir);
        for (const CFiles::Record& f : reader->Files())
            if (!arrived.contains(f->FileName))
                shown.insert(f->FileName, medium + QLatin1Char('/') +
                                              f->SrcFileName.mid(f->SrcFileName.startsWith(QLatin1Char('/')) ? 1 : 0));
        if (!DropWhatDidNotArrive(photoDb, shown, arrived, firstId))
            return rollback();
        DvD20::ImportJournal::FaultPoint(QStringLiteral("photoimport:copied"));
    } else {
        // Without its reader nothing of the file would be read: a run that went on would commit a
        // task without the file's photographs (in a replace, without any) as if it were whole.
        Log(PhotoXmlReader::FileFault(Err::Description()));
        Err::Clear();  // told in the finding above
        return rollback();
    }
    made.reset();

    // 10 to 12.
    Progress(90);
    if (QuestionCancel())
        return rollback();
    // The photographs stand without the work information; the log says it was not carried over.
    if (m_readKoji && !CopyKojiInfo(taskDb, photoDb))
        Log(QStringLiteral("工事情報を業務情報に書き込めませんでした。"));
    // A new task without its work record lacks the record its windows and export start from.
    if (m_readType == 2 && !AddPlaceholderWorkRecord(taskDb)) {
        Log(QStringLiteral("業務情報を業務データに書き込めませんでした。 (") + Err::Take().Description +
            QLatin1Char(')'));
        return rollback();
    }
    Progress(100);
    if (QuestionCancel())
        return rollback();

    // 13. The copies, made without a sync each, are made durable at once before the rows that name
    // them are committed.
    Status(QStringLiteral("　"), QStringLiteral("終了処理中です..."));
    if (copy.AnyCopied() && !FileCopy::SyncFileSystem(photoFolder)) {
        Fail(QStringLiteral("写真ファイルをディスクに書き込めませんでした。読み込みを中止します。 (") +
             FileSteps::SystemReason(errno) + QLatin1Char(')'));
        return rollback();
    }
    if (swap &&
        (!swap->Begin({DvD20::TaskFiles::PhotoDatabaseName(), QStringLiteral("PHOTO")}) || !swap->MarkCommit(taskDb))) {
        Fail(swap->Failure());
        return rollback();
    }
    // An add's photographs from firstId on tell, read afresh, whether a commit the engine could not
    // give stands.
    if (!ws.CommitTrans()) {
        // A new task goes whole, as any failed one does.
        DvD20::ImportJournal::FailedCommit failed(ws, m_readType != 2);
        Fail(failed.Failure());
        if (!failed.Undecided())
            return rollback();
        taskDb.Close();
        photoDb.Close();
        failed.ReadBack([&](QString& line) {
            return swap ? swap->Settle(line) : PhotoTaskSteps::AddedPhotographsStored(photoPath, firstId, line);
        });
        Log(failed.Holds());
        committed = failed.KeepsMade();
        if (swap && failed.Stands()) {
            const QString message = swap->Finish();
            m_notes << swap->Notes();
            if (!message.isEmpty())
                Fail(message);
        }
        return false;  // the disc's error is the run's all the same
    }
    // The rows name the copies now (a replace's journal names its work folder): they stay.
    committed = true;
    taskDb.Close();
    photoDb.Close();
    // A new task's mark that stays would show the finished task as never finished: the run fails,
    // and the task goes as a failed run's does.
    if (m_readType == 2 && !newTask.Succeeded()) {
        Fail(newTask.Failure());
        committed = false;  // what the run made goes before the task's folder does
        return false;
    }
    if (!swap)
        return true;

    // The new photographs take the old ones' places; the old go to the trash.
    const QString message = swap->Finish();
    m_notes << swap->Notes();
    if (message.isEmpty())
        return true;
    Fail(message);
    return false;
}

QString CImportPHOTOXML::OwnSourceRefusal(const QString& mediaDir, const QString& task, qint32 readType) {
    // The run reads the files the index names, not every file below the medium's folder.
    return PhotoTaskSteps::OwnSourceRefusal(mediaDir, task, readType == 2, false);
}

bool CImportPHOTOXML::CopyPhotoFiles(CFiles& files, const QString& targetFolder, qint32 firstMedium, qint32 lastMedium,
                                     double progressFrom, double progressTo, PhotoFileCopy& copy,
                                     QSet<QString>& arrived) {
    const qint32 total = files.Count();
    if (total == 0)
        return true;
    QString path = m_mediaDir;
    bool diskMode = DriveTypeOf(path) == 2;
    // A source path of the medium at path; empty when the name leads outside it.
    auto sourceOf = [](const QString& folder, const QString& srcFileName) {
        return PathRule::JoinInside(folder, srcFileName.mid(srcFileName.startsWith(QLatin1Char('/')) ? 1 : 0));
    };
    // A photograph as findings and boxes name it: by its path below the photo folder's own name
    // ("PHOTO/PIC/P0000001.JPG"), not by the place the medium is read from.
    auto shownOf = [](const QString& folder, const QString& srcFileName) {
        return PathRule::FileNameOf(PathRule::RemoveTrailingSeparators(folder)) + QLatin1Char('/') +
               srcFileName.mid(srcFileName.startsWith(QLatin1Char('/')) ? 1 : 0);
    };
    // Each marked medium's first entry whose name stays inside the medium in hand: a name leading out
    // of it must not make the run ask for a disc that holds the medium's other photographs. A medium
    // whose every name leads out (its PIC a link out of it) is asked for as one not there. A file
    // without a medium number (0) is on no other disc than the one in hand.
    std::map<qint32, CFiles::Record> probes;
    QSet<qint32> probeInside;
    bool unnumbered = false;
    for (const CFiles::Record& f : files) {
        unnumbered = unnumbered || f->MediaNo == 0;
        if (f->MediaNo == 0 || f->MediaNo < firstMedium || f->MediaNo > lastMedium || probeInside.contains(f->MediaNo))
            continue;
        const bool inside = !sourceOf(m_mediaDir, f->SrcFileName).isEmpty();
        if (inside || !probes.count(f->MediaNo))
            probes[f->MediaNo] = f;
        if (inside)
            probeInside.insert(f->MediaNo);
    }
    auto existsOn = [&](const QString& folder, const QString& srcFileName) {
        const QString s = sourceOf(folder, srcFileName);
        return !s.isEmpty() && !PathRule::FindPath(s).isEmpty();
    };
    qint32 copied = 0;
    // The files of medium n from the medium at folder; false when the run is to end.
    const auto copyMedium = [&](const QString& folder, qint32 n) {
        for (const CFiles::Record& f : files) {
            if (f->MediaNo != n)
                continue;
            if (QuestionCancel())
                return false;
            const int slash = int(f->SrcFileName.lastIndexOf(QLatin1Char('/')));
            Status(QStringLiteral("ファイルをコピーしています..."), f->SrcFileName.mid(slash + 1));
            ++copied;
            Progress(progressFrom + double(copied) / total * (progressTo - progressFrom));
            QString source = sourceOf(folder, f->SrcFileName);
            // Never read where it leads out of the medium: asked about as a missing file is.
            if (source.isEmpty()) {
                const QString shown = shownOf(folder, f->SrcFileName);
                const PhotoFileCopy::Outcome outcome = copy.AskOutside(shown, OutsideNotCopied(shown), [&]() {
                    source = sourceOf(folder, f->SrcFileName);
                    return source.isEmpty();
                });
                if (outcome == PhotoFileCopy::Stopped)
                    return false;
                if (outcome == PhotoFileCopy::PassedOver)
                    continue;
            }
            const QString found = PathRule::FindPath(source);
            const PhotoFileCopy::Outcome outcome =
                copy.Copy(found.isEmpty() ? source : found, targetFolder + f->FileName, shownOf(folder, f->SrcFileName),
                          f->FileName.mid(f->FileName.startsWith(QLatin1Char('/')) ? 1 : 0));
            if (outcome == PhotoFileCopy::Stopped)
                return false;
            if (outcome == PhotoFileCopy::Copied)
                arrived.insert(f->FileName);
        }
        return true;
    };
    // The photographs without a medium number are looked for on the medium the run was given (the
    // folder of PHOTO.XML), first: it is the disc in hand, before any other is asked for.
    if (unnumbered && !copyMedium(m_mediaDir, 0))
        return false;
    for (const auto& [n, probe] : probes) {
        bool skip = false;
        for (;;) {
            if (QuestionCancel())
                return false;
            if (diskMode) {
                if (QFileInfo(path).isDir() && existsOn(path, probe->SrcFileName))
                    break;
                const QString candidate = QFileInfo(path + QStringLiteral("/../..")).absoluteFilePath() +
                                          QStringLiteral("/DISK") + QString::number(n) + QStringLiteral("/PHOTO");
                const QString found = PathRule::FindPath(QDir::cleanPath(candidate));
                // A sibling that leads into what the run writes is no medium: the disc is asked for.
                if (!found.isEmpty() && QFileInfo(found).isDir() && existsOn(found, probe->SrcFileName) &&
                    OwnSourceRefusal(found, m_saveFolder, m_readType).isEmpty()) {
                    path = found;
                    break;
                }
                diskMode = false;
                continue;
            }
            QString found;
            if (existsOn(path, probe->SrcFileName))
                found = path;
            else if (existsOn(path + QStringLiteral("/PHOTO"), probe->SrcFileName))
                found = PathRule::FindPath(path + QStringLiteral("/PHOTO"));
            // A folder other than the medium checked at the start (one the user gave, the PHOTO folder
            // below it) is read only where it leads into nothing the run writes.
            const QString refusal =
                found.isEmpty() || found == m_mediaDir ? QString() : OwnSourceRefusal(found, m_saveFolder, m_readType);
            if (!found.isEmpty() && refusal.isEmpty()) {
                path = found;
                break;
            }
            if (!refusal.isEmpty())
                MsgBox::Show(refusal, MsgBox::vbExclamation, QString(), m_owner ? m_owner->OwnerForm() : nullptr);
            const PhotoTaskSteps::DiscAnswer answer = PhotoTaskSteps::AskForDisc(
                m_owner,
                QStringLiteral("'") + QString::number(n) +
                    QStringLiteral(" 枚目' のディスクを挿入し [続行] をクリックしてください。\r\n"
                                   "読み込み元が異なる場合は場所を指定してください。"),
                &path);
            if (answer == PhotoTaskSteps::DiscAnswer::Ignore) {
                skip = true;
                break;
            }
            if (QuestionCancel())
                return false;
        }
        if (skip) {
            // The user passed over the disc: each of its photographs is named as not read, and why.
            for (const CFiles::Record& f : files)
                if (f->MediaNo == n)
                    Log(sourceOf(path, f->SrcFileName).isEmpty()
                            ? OutsideNotCopied(shownOf(path, f->SrcFileName))
                            : QStringLiteral("ファイル '") + shownOf(path, f->SrcFileName) +
                                  QStringLiteral("' は見つかりませんでした。"));
            continue;
        }
        if (!copyMedium(path, n))
            return false;
    }
    return true;
}

bool CImportPHOTOXML::DropWhatDidNotArrive(dao::Database photoDb, const QHash<QString, QString>& shown,
                                           const QSet<QString>& arrived, qint32 firstId) {
    const auto named = [&](const QString& key) { return shown.value(key, key.mid(1)); };
    const auto failed = [this](const char* table, const char* what) {
        Log(QStringLiteral("写真データベースの表 '") + QLatin1String(table) + QString::fromUtf8(what) +
            QStringLiteral(" (") + Err::Take().Description + QLatin1Char(')'));
        return false;
    };
    const auto serialOf = [](const QVariant& serial, qint32 id) {
        return dao::IsNull(serial) ? QString::number(id) : serial.toString();
    };
    // The rows are read a page at a time, each page after the last row of the one before: held
    // whole, the run's photographs would cost a medium of a million records memory for nothing.
    constexpr int kPage = 100;
    QList<QVariantList> photos;
    for (qint32 from = firstId;;) {
        photos.clear();
        if (!photoDb.Execute(
                QStringLiteral("SELECT PicInfoID, SerialNo, PicFileName FROM tPicInfo WHERE PicInfoID >= ? "
                               "ORDER BY PicInfoID LIMIT %1")
                    .arg(kPage),
                {from}, dao::dbFailOnError, &photos))
            return failed("tPicInfo", "' を読めませんでした。");
        for (const QVariantList& row : std::as_const(photos)) {
            const qint32 id = row.value(0).toInt();
            const QString key =
                QStringLiteral("/PHOTO/PIC/") + (dao::IsNull(row.value(2)) ? QString() : row.value(2).toString());
            if (arrived.contains(key))
                continue;
            Log(PhotoTaskSteps::PhotographNotStored(
                QStringLiteral("写真 (シリアル番号 %1)").arg(serialOf(row.value(1), id)), named(key)));
            if (!DvD20::PhotoRows::DropPhotograph(photoDb, id))
                return failed("tPicInfo", "' に書き込めませんでした。");
        }
        if (photos.size() < kPage || photos.last().value(0).toInt() == std::numeric_limits<qint32>::max())
            break;
        from = photos.last().value(0).toInt() + 1;
    }
    // The drawings of the photographs that stay (a photograph dropped took its drawings with it).
    QList<QVariantList> drawings;
    for (qint32 afterPhoto = firstId, afterId = std::numeric_limits<qint32>::min();;) {
        drawings.clear();
        if (!photoDb.Execute(QStringLiteral("SELECT d.ID, d.PicInfoID, d.DraFileName, p.SerialNo FROM tPicInfoDra d "
                                            "INNER JOIN tPicInfo p ON p.PicInfoID = d.PicInfoID WHERE d.DraFileName "
                                            "<> '' AND (d.PicInfoID > ? OR (d.PicInfoID = ? AND d.ID > ?)) "
                                            "ORDER BY d.PicInfoID, d.ID LIMIT %1")
                                 .arg(kPage),
                             {afterPhoto, afterPhoto, afterId}, dao::dbFailOnError, &drawings))
            return failed("tPicInfoDra", "' を読めませんでした。");
        for (const QVariantList& row : std::as_const(drawings)) {
            const QString key = QStringLiteral("/PHOTO/DRA/") + row.value(2).toString();
            if (arrived.contains(key))
                continue;
            Log(PhotoTaskSteps::DrawingNotStored(
                QStringLiteral("写真 (シリアル番号 %1)").arg(serialOf(row.value(3), row.value(1).toInt())),
                named(key)));
            if (!DvD20::PhotoRows::DropDrawing(photoDb, row.value(0).toInt()))
                return failed("tPicInfoDra", "' に書き込めませんでした。");
        }
        if (drawings.size() < kPage)
            break;
        afterPhoto = drawings.last().value(1).toInt();
        afterId = drawings.last().value(0).toInt();
    }
    return true;
}

bool CImportPHOTOXML::CopyKojiInfo(dao::Database taskDb, dao::Database photoDb) {
    dao::Recordset target = taskDb.OpenRecordset(QStringLiteral("tGYOMU"), {}, dao::dbOpenTable);
    dao::Recordset source = photoDb.OpenRecordset(QStringLiteral("SELECT * FROM tManageInfo"), {}, dao::dbOpenSnapshot);
    if (!target || !source) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    if (source.Eof())
        return true;
    const bool adding = target.Eof();
    if (!(adding ? target.AddNew() && target.SetValue(QStringLiteral("ID"), 1) : target.Edit())) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    PhotoTaskSteps::CopyWorkFields(target, source, true);
    if (!target.Update()) {
        basErrTrap::ShowErrorMessage();
        return false;
    }
    return true;
}

bool CImportPHOTOXML::AddPlaceholderWorkRecord(dao::Database taskDb) {
    Err::Clear();  // what is pending is no failure of the count's, which is judged next
    const qint32 rows = TaskDb::CountRecords(taskDb, QStringLiteral("tGYOMU"), QString(), QString());
    if (Err::Number() != 0)
        return false;
    return rows > 0 || taskDb.Execute(QStringLiteral("INSERT INTO tGYOMU (ID, GyomuName) VALUES (?, ?)"),
                                      {1, kWorkRecordPlaceholder});
}

}  // namespace DvXMLD2
