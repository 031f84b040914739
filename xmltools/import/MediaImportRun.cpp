#include "xmltools/import/MediaImportRun.h"

#include "common/PathRule.h"
#include "common/basFileIO.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "taskdb/TaskSettings.h"
#include "platform/base/MsgBox.h"
#include "taskdb/ImportJournal.h"
#include "xmltools/shared/FileCopy.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/import/ImportText.h"
#include "xmltools/import/MediaPrompts.h"
#include "platform/base/LineBreak.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace DvXMLD2 {

namespace {

using DvDCD2::mdlAppCommon::ReplaceDiskAnswer;

MediaImportRun::DriveTypeProbe& MediaDriveProbe() {
    static MediaImportRun::DriveTypeProbe probe;
    return probe;
}

// The folders of a new task, in the order they are made.
const char* const kTaskFolders[] = {"REPORT",
                                    "REPORT/ORG",
                                    "DRAWING",
                                    "PHOTO",
                                    "PHOTO/PIC",
                                    "PHOTO/DRA",
                                    "PHOTO/FIG",
                                    "SURVEY",
                                    "SURVEY/KITEN",
                                    "SURVEY/KITEN/WORK",
                                    "SURVEY/KITEN/DATA",
                                    "SURVEY/KITEN/OTHRS",
                                    "SURVEY/SUIJUN",
                                    "SURVEY/SUIJUN/WORK",
                                    "SURVEY/SUIJUN/DATA",
                                    "SURVEY/SUIJUN/OTHRS",
                                    "SURVEY/CHIKEI",
                                    "SURVEY/CHIKEI/WORK",
                                    "SURVEY/CHIKEI/DATA",
                                    "SURVEY/CHIKEI/OTHRS",
                                    "SURVEY/ROSEN",
                                    "SURVEY/ROSEN/WORK",
                                    "SURVEY/ROSEN/DATA",
                                    "SURVEY/ROSEN/OTHRS",
                                    "SURVEY/KASEN",
                                    "SURVEY/KASEN/WORK",
                                    "SURVEY/KASEN/DATA",
                                    "SURVEY/KASEN/OTHRS",
                                    "SURVEY/YOUCHI",
                                    "SURVEY/YOUCHI/WORK",
                                    "SURVEY/YOUCHI/DATA",
                                    "SURVEY/YOUCHI/OTHRS",
                                    "SURVEY/DOC"};

const char* const kGeologyFolders[] = {"DATA", "LOG", "DRA", "PIC", "TEST", "TEST/ORG", "TEST/TESTPIC", "OTHRS"};

}  // namespace

MediaImportRun::MediaImportRun() = default;
MediaImportRun::~MediaImportRun() = default;

bool MediaImportRun::StartNewTask() {
    m_newTask = std::make_unique<DvD20::ImportJournal::NewTask>(m_saveFolder);
    if (m_newTask->Start())
        return true;
    const QString text = m_newTask->Failure();
    m_newTask.reset();
    MsgBox::Show(text, MsgBox::vbExclamation, QString(), m_owner ? m_owner->OwnerForm() : nullptr);
    Finding(text);
    return false;
}

bool MediaImportRun::EndNewTask(bool succeeded) {
    bool ended = succeeded;
    if (m_newTask && succeeded && !m_newTask->Succeeded()) {
        const QString text = m_newTask->Failure();
        MsgBox::Show(text, MsgBox::vbExclamation, QString(), m_owner ? m_owner->OwnerForm() : nullptr);
        Finding(text);
        Undo();
        ended = false;
    }
    m_newTask.reset();
    return ended;
}

void MediaImportRun::MakeTaskFolders(const QString& folder) {
    for (const char* sub : kTaskFolders)
        MakeFolders(folder + QLatin1Char('/') + QLatin1String(sub));
}

void MediaImportRun::MakeGeologyFolders(const QString& boring) {
    MakeFolders(boring);
    for (const char* sub : kGeologyFolders)
        MakeFolders(boring + QLatin1Char('/') + QLatin1String(sub));
}

bool MediaImportRun::StreamCopyFile(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QString temp = target + QStringLiteral(".part~");
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // By the kernel where it can, and not synced: the run syncs once at its end.
    bool ok = FileCopy::CopyBytes(in.handle(), out.handle());
    if (ok)
        out.setFileTime(in.fileTime(QFileDevice::FileModificationTime), QFileDevice::FileModificationTime);
    out.close();
    if (ok)
        ok = out.error() == QFileDevice::NoError;
    if (ok) {
        QFile(target).remove();
        ok = QFile::rename(temp, target);
    }
    if (!ok) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

void MediaImportRun::SetDriveTypeProbe(DriveTypeProbe probe) { MediaDriveProbe() = std::move(probe); }

bool MediaImportRun::IsFixed(const QString& path) const {
    return (MediaDriveProbe() ? MediaDriveProbe()(path) : basFileIO::GetDriveType(path)) == 2;
}

void MediaImportRun::SetMediaDir(const QString& folder) {
    m_mediaDir = PathRule::RemoveTrailingSeparators(folder);
    AddMediaDir(m_mediaDir);
}

void MediaImportRun::SetSaveFolder(const QString& folder) { m_saveFolder = PathRule::RemoveTrailingSeparators(folder); }

QString MediaImportRun::MediaDirItem(qint32 index) const {
    return index >= 1 && index <= m_mediaDirs.size() ? m_mediaDirs.at(index - 1) : QString();
}

void MediaImportRun::AddMediaDir(const QString& folder) { ImportText::AddFolder(m_mediaDirs, folder); }

void MediaImportRun::Status(const QString& s1, const QString& s2) {
    if (m_owner)
        m_owner->UpdateStatus(s1, s2);
}

void MediaImportRun::Finding(const QString& text) { m_errorLogs.Add(0, 0, 0, kTextFinding, text); }

bool MediaImportRun::StoreStandardsRow(dao::Recordset& rs, const DvD20::AppliedStandards& standards) {
    if (!rs.SetValue(QStringLiteral("ID"), 2) || !rs.SetValue(QStringLiteral("DataType"), 2) ||
        !rs.SetValue(QStringLiteral("DataSource"), DvD20::TaskSettingsBytes::ToBytes(standards)) ||
        !rs.SetValue(QStringLiteral("Comments"), QStringLiteral("適用要領・基準(案)設定")) || !rs.Update()) {
        // The refusal stays pending for the run to show.
        const Err::Record refused = Err::Take();
        rs.CancelUpdate();
        Err::Raise(refused.Number, refused.Description, refused.Source, refused.HelpFile, refused.HelpContext);
        return false;
    }
    return true;
}

QString MediaImportRun::StandardsNotRecorded() {
    return QStringLiteral("適用要領・基準(案)設定を業務データに記録できませんでした。読み込みを中止しました。");
}

bool MediaImportRun::Check(double progress) {
    if (m_owner)
        m_owner->UpdateProgress(progress);
    QCoreApplication::processEvents();
    return !(m_owner && m_owner->QuestionCancel());
}

void MediaImportRun::TakeCutString(bool cut) {
    if (!m_cutString)
        m_cutString = cut;
}

void MediaImportRun::TakeFindings(CErrorLogs& logs) { m_errorLogs.Take(logs); }

bool MediaImportRun::MakeFolders(const QString& folder) {
    QStringList missing;
    QString at = PathRule::RemoveTrailingSeparators(folder);
    while (!at.isEmpty() && !QFileInfo(at).isDir()) {
        if (QFileInfo(at).exists())
            return false;
        missing.prepend(at);
        const QString up = ImportText::FolderOf(at);
        if (up == at)
            break;
        at = up;
    }
    for (const QString& level : missing) {
        if (!QDir().mkdir(level))
            return false;
        m_created << level;
    }
    return QFileInfo(folder).isDir();
}

void MediaImportRun::Wrote(const QString& path) {
    m_created << path;
    m_writtenOtherwise.insert(ImportText::FoldPath(path));
}

void MediaImportRun::Undo() {
    for (int i = m_created.size() - 1; i >= 0; --i) {
        const QString& path = m_created.at(i);
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            QDir().rmdir(path);  // only when empty: what others put there stays
        else
            QFile::remove(path);
    }
    m_created.clear();
}

MediaImportRun::Judge MediaImportRun::JudgeEntry(const QString& mediumFolder, const CFile& file, bool searchAll,
                                                 QString& source, QString& target, const QString& inMedium) {
    const QString rel = ImportText::Relative(file.SrcFileName);
    const QString inside = PathRule::JoinInside(mediumFolder, rel);
    if (inside.isEmpty()) {
        Finding(QStringLiteral("ファイル '") + inMedium + rel +
                QStringLiteral("' は提出データの外を指すため、コピーしませんでした。"));
        return Judge::Refused;
    }
    target = file.FileName;
    if (target.isEmpty() || !PathRule::StaysInside(TargetRoot(), target)) {
        Finding(QStringLiteral("ファイル '") + file.FileName +
                QStringLiteral("' は業務データのフォルダの外を指すため、コピーしませんでした。"));
        return Judge::Refused;
    }
    source = ImportText::ExistingFile(inside);
    if (source.isEmpty() && searchAll) {
        for (const QString& folder : m_mediaDirs) {
            source = ImportText::ExistingFile(PathRule::JoinInside(folder, rel));
            if (!source.isEmpty())
                break;
        }
    }
    const QString key = ImportText::FoldPath(target);
    const auto copied = m_copiedFrom.constFind(key);
    // One source listed twice. Two files of the medium whose names differ only in case are two sources.
    if (copied != m_copiedFrom.constEnd() && !source.isEmpty() && *copied == source)
        return Judge::Done;
    const bool present = PresentAtTarget(target);
    if (copied != m_copiedFrom.constEnd() || m_writtenOtherwise.contains(key) || present) {
        Finding(QStringLiteral("ファイル '") + inMedium + rel + QStringLiteral("' のコピー先 '") + file.FileName +
                QStringLiteral("' には別のファイルがあるため、コピーしませんでした。"));
        return Judge::Refused;
    }
    return Judge::Copy;
}

bool MediaImportRun::PresentAtTarget(const QString& target) {
    if (QFileInfo::exists(target))
        return true;
    const QString folder = ImportText::FolderOf(target);
    auto kept = m_targetEntries.constFind(folder);
    if (kept == m_targetEntries.constEnd()) {
        if (!QFileInfo(folder).isDir())  // a folder not there as written: looked up part by part
            return !PathRule::FindPath(target).isEmpty();
        QSet<QString> entries;
        for (const QString& name :
             QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            entries.insert(name.toCaseFolded());
        kept = m_targetEntries.insert(folder, entries);
    }
    return kept->contains(PathRule::FileNameOf(target).toCaseFolded());
}

bool MediaImportRun::CopyOne(const QString& source, const QString& target, bool& attributesFailed) {
    if (!StreamCopyFile(source, target))
        return false;
    m_created << target;
    m_copiedFrom.insert(ImportText::FoldPath(target), source);
    attributesFailed = !QFile(target).setPermissions(QFile(source).permissions() | QFileDevice::WriteOwner);
    return true;
}

bool MediaImportRun::AskAbort(const QString& title) {
    const int answer =
        MsgBox::Show(QStringLiteral("ウィザードは完了していません。中断した場合は最初からやり直す必要があります。") +
                         kCrLf + QStringLiteral("データの読み込みを中断しますか?"),
                     MsgBox::vbYesNo | MsgBox::vbQuestion | MsgBox::vbDefaultButton2, title,
                     m_owner ? m_owner->OwnerForm() : nullptr);
    if (answer != MsgBox::vbYes)
        return false;
    if (m_owner) {
        m_owner->SetCreateLog(QStringLiteral("ユーザーにより提出データの読み込みが中断されました。"));
        m_owner->SetCanceled(true);
    }
    return true;
}

bool MediaImportRun::CopyMediaFiles(const CFiles& files, double from, double to, const QString& startMedium) {
    const qint32 n = files.Count();
    if (n == 0)
        return true;
    NewCopyPass();
    QString medium = startMedium;
    const bool fixed = IsFixed(medium);
    QList<qint32> pending;
    for (qint32 i = 1; i <= n; ++i)
        pending << i;
    qint32 copied = 0;
    for (;;) {
        // A pass over the pending files.
        for (int at = 0; at < pending.size();) {
            const CFile& file = *files.Item(pending.at(at));
            QCoreApplication::processEvents();
            if (m_owner && m_owner->QuestionCancel())
                return false;
            Status(QStringLiteral("ファイルをコピーしています..."), PathRule::FileNameOf(file.SrcFileName));
            if (m_owner)
                m_owner->UpdateProgress(from + double(copied) / n * (to - from));
            QString source;
            QString target;
            const Judge judge = JudgeEntry(medium, file, fixed, source, target);
            if (judge != Judge::Copy) {
                pending.removeAt(at);
                if (judge == Judge::Done)
                    ++copied;
                continue;
            }
            if (source.isEmpty()) {
                ++at;
                continue;
            }
            bool done = false;
            for (;;) {
                MakeFolders(ImportText::FolderOf(target));
                bool attributesFailed = false;
                if (CopyOne(source, target, attributesFailed)) {
                    if (attributesFailed)
                        Finding(QStringLiteral("ファイル '") + target +
                                QStringLiteral("' の読み取り専用属性を解除できませんでした。"));
                    ++copied;
                    done = true;
                    break;
                }
                const QString failed = QStringLiteral("ファイル '") + ImportText::Relative(file.SrcFileName) +
                                       QStringLiteral("' のコピーに失敗しました。");
                if (m_ignoreAllFiles) {
                    Finding(failed);
                    break;
                }
                const qint32 button = MediaPrompts::Confirm(failed, m_owner);
                if (button == MediaPrompts::IgnoreAll)
                    m_ignoreAllFiles = true;
                if (button == MediaPrompts::IgnoreAll || button == MediaPrompts::IgnoreOne) {
                    Finding(failed);
                    break;
                }
                if (button == MediaPrompts::AbortAll && AskAbort(QStringLiteral("提出データの読み込み")))
                    return false;
            }
            if (done)
                pending.removeAt(at);
            else
                ++at;
        }
        if (pending.isEmpty())
            return true;

        // The prompt cycle: another medium or folder for the first pending file.
        bool newPass = false;
        while (!newPass && !pending.isEmpty()) {
            const CFile& file = *files.Item(pending.first());
            const QString rel = ImportText::Relative(file.SrcFileName);
            const ReplaceDiskAnswer answer =
                MediaPrompts::AskPrompt(m_owner, MediaPrompts::MissingFileMessage(rel), m_mediaDir);
            if (answer.Answer == ReplaceDiskAnswer::Cancel) {
                if (m_owner)
                    m_owner->SetCanceled(true);
                QCoreApplication::processEvents();
                if (!m_owner || m_owner->QuestionCancel())
                    return false;
                continue;
            }
            if (answer.Answer == ReplaceDiskAnswer::Ignore || answer.Answer == ReplaceDiskAnswer::IgnoreAll) {
                Finding(QStringLiteral("ファイル '") + rel + QStringLiteral("' のコピーに失敗しました。"));
                pending.removeFirst();
                continue;
            }
            QString folder = PathRule::RemoveTrailingSeparators(answer.Path);
            if (ImportText::ExistingFile(PathRule::JoinInside(folder, rel)).isEmpty()) {
                // The user may have pointed at the file's own folder: cut that part back.
                const QString part = QLatin1Char('/') + ImportText::FolderOf(rel);
                const QString upper = ImportText::FolderOf(part);
                if (!ImportText::FolderOf(rel).isEmpty() && rel.contains(QLatin1Char('/')) &&
                    folder.endsWith(part, Qt::CaseInsensitive))
                    folder.chop(part.size());
                else if (upper.size() > 1 && upper != part && folder.endsWith(upper, Qt::CaseInsensitive))
                    folder.chop(upper.size());
            }
            if (ImportText::ExistingFile(PathRule::JoinInside(folder, rel)).isEmpty() || !AcceptMedium(folder))
                continue;
            medium = folder;
            SetMediaDir(folder);
            newPass = true;
        }
        if (pending.isEmpty())
            return true;
    }
}

}  // namespace DvXMLD2
