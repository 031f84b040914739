/*
 * Carries the steps that import runs share when they bring files from a medium into a task's
 * folder: refusing a bad target, starting the task, making its folders and databases, copying with
 * prompts for what is missing, and undoing or ending the run. Files are made through m_target,
 * which has to be open before the first of them. CopyMediaFiles has JudgeEntry decide on each
 * listed file and CopyOne carry it out; files passed over gather in m_leftOut until TakeOutLeftOut
 * or SayLeftOut turns them into findings. m_copiedFrom, m_writtenOtherwise and m_leftOutTargets
 * are keyed by folded path, so names that differ only in case count as one target.
 */
#include "xmltools/import/MediaImportRun.h"

#include "common/FileSteps.h"
#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "common/basFileIO.h"
#include "common/mdlAppCommon.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/Dao.h"
#include "taskdb/TaskSettings.h"
#include "platform/base/MsgBox.h"
#include "taskdb/ImportJournal.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/shared/SourceCheck.h"
#include "xmltools/import/ImportText.h"
#include "xmltools/import/MediaPrompts.h"
#include "platform/base/LineBreak.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QWidget>

#include <cerrno>

namespace DvXMLD2 {

namespace {

using DvDCD2::mdlAppCommon::ReplaceDiskAnswer;

// One probe for the whole process, kept in a function so that it exists at first use. While it is
// empty, IsFixed asks the system.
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

// Relative to the geology folder and made in this order, a parent ahead of its subfolders.
const char* const kGeologyFolders[] = {"DATA", "LOG", "DRA", "PIC", "TEST", "TEST/ORG", "TEST/TESTPIC", "OTHRS"};

// The folders a run reads below a medium folder: those of a delivery's parts, and those of its
// geology folder when the medium is that folder; with the levels below them (TEST/ORG/x, KITEN/DATA).
const QStringList& ReadFolders() {
    static const QStringList folders = {QStringLiteral("REPORT"), QStringLiteral("DRAWING"), QStringLiteral("PHOTO"),
                                        QStringLiteral("SURVEY"), QStringLiteral("BORING"),  QStringLiteral("DATA"),
                                        QStringLiteral("LOG"),    QStringLiteral("DRA"),     QStringLiteral("PIC"),
                                        QStringLiteral("TEST"),   QStringLiteral("OTHRS")};
    return folders;
}
// Goes with ReadFolders into both medium checks, so a medium is judged by the same reach at the
// start of a run and when the user names another one midway.
constexpr int kReadLevels = 2;

}  // namespace

MediaImportRun::MediaImportRun() = default;
// Deleting what m_newTask owns needs the complete NewTask type, which this file has from
// ImportJournal.h.
MediaImportRun::~MediaImportRun() = default;

// Both shows the text and keeps it in the findings, so the run's result still tells it after the
// box is closed. Works without an owner, the box then having no parent.
void MediaImportRun::Refuse(const QString& text) {
    MsgBox::Show(text, MsgBox::vbExclamation, BoxTitle(), m_owner ? m_owner->OwnerForm() : nullptr);
    Finding(text);
}

// The owner's window title, or the run's own caption when there is no form or its title is empty.
QString MediaImportRun::BoxTitle() const {
    QWidget* form = m_owner ? m_owner->OwnerForm() : nullptr;
    return form && !form->windowTitle().isEmpty() ? form->windowTitle() : m_caption;
}

// True only with the task started and the target open. When opening the target fails, m_newTask is
// still set, and the caller has to finish with EndNewTask(false) to let it go.
bool MediaImportRun::StartNewTask() {
    // Judged before anything is made; what another process puts there after it is never written
    // over, since every file is made new.
    QString refusal = MediumInTarget(m_mediaDirs, m_saveFolder);
    // A live run's folder is refused by the start below, which names the run.
    if (refusal.isEmpty() && DvD20::ImportJournal::LiveRun(m_saveFolder).isEmpty())
        refusal = DvD20::ImportJournal::NewTaskFolderRefusal(m_saveFolder);
    if (!refusal.isEmpty()) {
        Refuse(refusal);
        return false;
    }
    m_newTask = std::make_unique<DvD20::ImportJournal::NewTask>(m_saveFolder, m_madeForRun);
    if (!m_newTask->Start()) {
        // The text is fetched before the reset, which destroys the object that holds it.
        const QString text = m_newTask->Failure();
        m_newTask.reset();
        Refuse(text);
        return false;
    }
    return OpenTarget(m_saveFolder);
}

// Opens root for writing, or refuses with the reason. The work folder's path is replaced in the
// reason as well, so the user reads the name of the task chosen and not that of a folder they
// never saw.
bool MediaImportRun::OpenTarget(const QString& root) {
    QString reason;
    if (m_target.Open(root, {}, &reason))
        return true;
    // A replace's work folder is named by the task it belongs to.
    const QString shown = !m_builtIn.isEmpty() && root == m_builtIn ? m_saveFolder : root;
    Refuse(QStringLiteral("フォルダ ") + shown + QStringLiteral(" に書き込めません。(") + reason.replace(root, shown) +
           QLatin1Char(')'));
    return false;
}

// Checks several media against one target and returns the first refusal, or an empty text when
// there is none.
QString MediaImportRun::MediumInTarget(const QStringList& media, const QString& target) {
    for (const QString& medium : media) {
        const QString refusal = SourceCheck::Refusal(medium, target, false, ReadFolders(), kReadLevels);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

// The other way round from MediumInTarget: one medium against all the folders this run writes to.
QString MediaImportRun::MediumRefusal(const QString& folder) const {
    for (const QString& written : WrittenFolders()) {
        const QString refusal = SourceCheck::Refusal(folder, written, false, ReadFolders(), kReadLevels);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

// Shows the box but records no finding, unlike Refuse.
bool MediaImportRun::MediumAllowed(const QString& folder) {
    const QString refusal = MediumRefusal(folder);
    if (refusal.isEmpty())
        return true;
    MsgBox::Show(refusal, MsgBox::vbExclamation, BoxTitle(), m_owner ? m_owner->OwnerForm() : nullptr);
    return false;
}

// Returns whether the run stands as successful: a success is turned into a failure when the new
// task cannot be marked as succeeded. A run without a new task returns what it was given.
bool MediaImportRun::EndNewTask(bool succeeded) {
    bool ended = succeeded;
    if (m_newTask && succeeded && !m_newTask->Succeeded()) {
        const QString text = m_newTask->Failure();
        MsgBox::Show(text, MsgBox::vbExclamation, BoxTitle(), m_owner ? m_owner->OwnerForm() : nullptr);
        Finding(text);
        // Undo needs both the open target and m_newTask, so it comes before the two are released
        // below.
        Undo();
        ended = false;
    }
    m_newTask.reset();
    m_target.Close();
    return ended;
}

// Stops at the first folder that cannot be made, which MakeRunFolder has then already reported.
bool MediaImportRun::MakeTaskFolders(const QString& folder) {
    for (const char* sub : kTaskFolders)
        if (!MakeRunFolder(folder + QLatin1Char('/') + QLatin1String(sub)))
            return false;
    return true;
}

bool MediaImportRun::MakeGeologyFolders(const QString& boring) {
    if (!MakeRunFolder(boring))
        return false;
    for (const char* sub : kGeologyFolders)
        if (!MakeRunFolder(boring + QLatin1Char('/') + QLatin1String(sub)))
            return false;
    return true;
}

// Makes one folder and reports a failure in the task's terms: with the task root D:/T, a reason
// that names D:/T/REPORT/ORG is shown with REPORT/ORG.
bool MediaImportRun::MakeRunFolder(const QString& folder) {
    QString reason;
    if (MakeFolders(folder, &reason))
        return true;
    // Said by its own reason (a full disc), not met later as a copy into a folder that is not there.
    Refuse(QStringLiteral("フォルダ ") + ShownInTask(folder) + QStringLiteral(" を作成できませんでした。(") +
           reason.replace(TaskRoot() + QLatin1Char('/'), QString()) + QLatin1Char(')'));
    return false;
}

// Copies a file from the program's folder into the task. The target must be open already, as it is
// not opened here the way CopyOne does it.
bool MediaImportRun::MakeFromTemplate(const QString& templateName, const QString& target) {
    const QString source = mdlAppCommon::GetAppPath() + QLatin1Char('/') + templateName;
    if (!PathRule::FileExists(source)) {
        // Raise does not leave the method: it sets the error that ShowErrorMessage then displays.
        // This way out adds no finding.
        Err::Raise(53, QStringLiteral("ファイルが見つかりません。"), QStringLiteral("DvXMLD2"));
        basErrTrap::ShowErrorMessage();
        return false;
    }
    QString reason;
    if (!m_target.IsOpen() || !m_target.Copy(source, target, &reason, nullptr, true)) {
        Refuse(QStringLiteral("ファイル ") + target + QStringLiteral(" を作成できませんでした。(") + reason +
               QLatin1Char(')'));
        return false;
    }
    m_target.KeepsWriting(target);  // a database the run opens: its own by its inode from here on
    // Noted apart from the copied files because it has no source on the medium; JudgeEntry then
    // refuses a listed file that would land on it.
    m_writtenOtherwise.insert(ImportText::FoldPath(target));
    return true;
}

// An empty probe puts the system's answer back in force.
void MediaImportRun::SetDriveTypeProbe(DriveTypeProbe probe) { MediaDriveProbe() = std::move(probe); }

// A probe takes the place of basFileIO::GetDriveType and must answer with the same codes.
bool MediaImportRun::IsFixed(const QString& path) const {
    return (MediaDriveProbe() ? MediaDriveProbe()(path) : basFileIO::GetDriveType(path)) == 2;
}

// Makes folder the current medium, which the prompts propose, and also adds it to the folders
// JudgeEntry can search.
void MediaImportRun::SetMediaDir(const QString& folder) {
    m_mediaDir = PathRule::RemoveTrailingSeparators(folder);
    AddMediaDir(m_mediaDir);
}

void MediaImportRun::SetSaveFolder(const QString& folder) { m_saveFolder = PathRule::RemoveTrailingSeparators(folder); }

// Counts from 1 and gives an empty string outside the range: with two folders, 1 and 2 return
// them, 0 and 3 return nothing.
QString MediaImportRun::MediaDirItem(qint32 index) const {
    return index >= 1 && index <= m_mediaDirs.size() ? m_mediaDirs.at(index - 1) : QString();
}

void MediaImportRun::AddMediaDir(const QString& folder) { ImportText::AddFolder(m_mediaDirs, folder); }

void MediaImportRun::Status(const QString& s1, const QString& s2) {
    if (m_owner)
        m_owner->UpdateStatus(s1, s2);
}

void MediaImportRun::Finding(const QString& text) { m_errorLogs.Add(0, 0, 0, kTextFinding, text); }

// Begins no record of its own, so the caller must have rs ready to take values. A failed SetValue
// or Update cancels the record and returns false.
bool MediaImportRun::StoreStandardsRow(dao::Recordset& rs, const DvD20::AppliedStandards& standards) {
    if (!rs.SetValue(QStringLiteral("ID"), 2) || !rs.SetValue(QStringLiteral("DataType"), 2) ||
        !rs.SetValue(QStringLiteral("DataSource"), DvD20::TaskSettingsBytes::ToBytes(standards)) ||
        !rs.SetValue(QStringLiteral("Comments"), QStringLiteral("適用要領・基準(案)設定")) || !rs.Update()) {
        // The refusal stays pending for the run to show.
        const Err::Record refused = Err::Take();
        rs.CancelUpdate();
        // The error was taken out before CancelUpdate and is raised again after it, so the pending
        // error is the first refusal whatever the cancel may have set.
        Err::Raise(refused.Number, refused.Description, refused.Source, refused.HelpFile, refused.HelpContext);
        return false;
    }
    return true;
}

// Takes the pending error away with it: a second call would find no reason. Without a description
// the sentence stands alone, with no empty brackets.
QString MediaImportRun::StandardsNotRecorded() {
    const QString reason = Err::Take().Description;
    return QStringLiteral("適用要領・基準(案)設定を業務データに記録できませんでした。読み込みを中止しました。") +
           (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')'));
}

// True to go on, false when the user has stopped the run. A run without an owner cannot be
// cancelled here.
bool MediaImportRun::Check(double progress) {
    if (m_owner)
        m_owner->UpdateProgress(progress);
    // Lets a waiting click on Cancel arrive before the question: in the wizard form the click only
    // marks the run, and QuestionCancel is what asks.
    QCoreApplication::processEvents();
    return !(m_owner && m_owner->QuestionCancel());
}

// Once true it stays true, so one cut string anywhere in the run is remembered to its end.
void MediaImportRun::TakeCutString(bool cut) {
    if (!m_cutString)
        m_cutString = cut;
}

void MediaImportRun::TakeFindings(CErrorLogs& logs, const QSet<QString>& except) { m_errorLogs.Take(logs, except); }

// Opens the target on first need, then makes the folder. The reason pointer may be null, hence the
// local text for the open.
bool MediaImportRun::MakeFolders(const QString& folder, QString* reason) {
    QString why;
    if (!m_target.IsOpen() && !m_target.Open(TargetRoot(), {}, &why)) {
        if (reason)
            *reason = why;
        return false;
    }
    return m_target.MakeFolder(PathRule::RemoveTrailingSeparators(folder), reason);
}

void MediaImportRun::Undo() {
    // With every file of the run's gone, what stays in a new task's folder is the user's: no cut-off task.
    if (m_target.RemoveMade() && m_newTask)
        m_newTask->MadeRemoved();
}

// Decides what to do with one listed file and fills source and target. Copy with an empty source
// means the place is free but the file was not found, which the caller must test for. Refused has
// already been reported here; Outside is left for the caller to ask about.
MediaImportRun::Judge MediaImportRun::JudgeEntry(const QString& mediumFolder, const CFile& file, bool searchAll,
                                                 QString& source, QString& target, const QString& inMedium) {
    // The listed name is joined to the medium by JoinInside, whose empty result means it leads out
    // of it. The target is filled before that return, because AskOutside needs it to note the file
    // as left out.
    const QString rel = ImportText::Relative(file.SrcFileName);
    const QString inside = PathRule::JoinInside(mediumFolder, rel);
    target = file.FileName;
    if (inside.isEmpty())
        return Judge::Outside;
    // The target is checked as well as the source, since both names come with the list entry;
    // without this a copy could land outside the task's folder.
    if (target.isEmpty() || !PathRule::StaysInside(TargetRoot(), target)) {
        LeaveOut(target, QStringLiteral("ファイル '") + ShownInTask(file.FileName) +
                             QStringLiteral("' は業務データのフォルダの外を指すため、コピーしませんでした。"));
        return Judge::Refused;
    }
    // The current medium is asked first; the folders used earlier come into play only when
    // searchAll is set, in their order, and the first that has the file wins.
    source = ImportText::ExistingFile(inside);
    if (source.isEmpty() && searchAll) {
        for (const QString& folder : m_mediaDirs) {
            source = ImportText::ExistingFile(PathRule::JoinInside(folder, rel));
            if (!source.isEmpty())
                break;
        }
    }
    // Example: M/A.PDF was copied to REPORT/A.PDF. Listed again with the same source, it is Done.
    // Another file M/a.pdf bound for REPORT/a.pdf has the same key but a different source, and is
    // refused.
    const QString key = ImportText::FoldPath(target);
    const auto copied = m_copiedFrom.constFind(key);
    // One source listed twice. Two files of the medium whose names differ only in case are two sources.
    if (copied != m_copiedFrom.constEnd() && !source.isEmpty() && *copied == source)
        return Judge::Done;
    // A finding but no LeaveOut: names are taken out of rows by place, which would also blank the
    // rows that rightly name the file already there.
    if (copied != m_copiedFrom.constEnd() || m_writtenOtherwise.contains(key)) {
        Finding(QStringLiteral("ファイル '") + inMedium + rel + QStringLiteral("' のコピー先 '") + ShownInTask(target) +
                QStringLiteral("' には別のファイルがあるため、コピーしませんでした。"));
        return Judge::Refused;
    }
    // A file the run did not make (the user's, or one that appeared meanwhile): a row would name it.
    if (PresentAtTarget(target)) {
        Finding(InTheWayFinding(inMedium + rel, target) + QLatin1Char('(') + FileSteps::SystemReason(EEXIST) +
                QLatin1Char(')'));
        return Judge::InTheWay;
    }
    return Judge::Copy;
}

QString MediaImportRun::OutsideFinding(const QString& shown) {
    return QStringLiteral("ファイル '") + shown +
           QStringLiteral("' は提出データの外を指すため、コピーしませんでした。");
}

// Turns the prompt's buttons into three outcomes: the file is left out, the run stops, or the
// entry is to be judged again. An abort the user does not confirm also ends in another look.
MediaImportRun::OutsideAnswer MediaImportRun::AskOutside(const QString& shown, const QString& target,
                                                         const QString& abortTitle) {
    // Preset so that, once the user has chosen to ignore all, the box is skipped and the file goes
    // straight to the left-out branch.
    qint32 button = MediaPrompts::IgnoreAll;
    if (!m_ignoreAllFiles) {
        button = MediaPrompts::Confirm(QStringLiteral("ファイル '") + shown +
                                           QStringLiteral("' は提出データの外を指すため、読み込めません。"),
                                       m_owner);
        m_ignoreAllFiles = button == MediaPrompts::IgnoreAll;
    }
    if (button == MediaPrompts::IgnoreAll || button == MediaPrompts::IgnoreOne) {
        LeaveOut(target, OutsideFinding(shown));
        return OutsideAnswer::LeftOut;
    }
    if (button == MediaPrompts::AbortAll && AskAbort(abortTitle))
        return OutsideAnswer::Stopped;
    PathRule::ListingScope::LookAgain();  // a link the user mended is looked at anew
    return OutsideAnswer::LookAgain;
}

// Notes a file for TakeOutLeftOut. A target already noted is skipped, so its first reason is the
// one kept. An empty target has nothing to compare and is added each time.
void MediaImportRun::LeaveOut(const QString& target, const QString& why) {
    if (!target.isEmpty() && m_leftOutTargets.contains(ImportText::FoldPath(target)))
        return;
    m_leftOutTargets.insert(ImportText::FoldPath(target));
    // With the task root D:/T, the target D:/T/REPORT/R.PDF is kept as "REPORT/R.PDF", the form
    // the rows are matched by. A target not below the root gets an empty place, which matches no
    // row, so its finding is the reason alone.
    const QString root = TaskRoot() + QLatin1Char('/');
    // The place as listed, not cleaned: a row holds the name the reader gave it, ".." and all.
    m_leftOut.append({target.startsWith(root) ? target.mid(root.size()) : QString(), why});
}

// On failure the engine's error is pending and m_leftOut is kept whole, so SayLeftOut can still
// report the files.
bool MediaImportRun::TakeOutLeftOut(dao::Database& design, dao::Database& photo) {
    LeftOutFiles::Outcome outcome;
    if (!LeftOutFiles::TakeOut(design, photo, m_leftOut, outcome))
        return false;
    m_leftOut.clear();
    for (const QString& text : std::as_const(outcome.findings))
        Finding(text);
    // A photograph not stored leaves the copies of its drawings named by no row: they go.
    for (const QString& place : std::as_const(outcome.unnamed)) {
        const QString path = TaskRoot() + QLatin1Char('/') + place;
        // Only a file this run copied is removed: the entry must be in m_copiedFrom, and taking it
        // out there forgets the target as well.
        if (m_copiedFrom.remove(ImportText::FoldPath(path)) > 0)
            m_target.RemoveFile(path);
    }
    return true;
}

// Reports the files without touching a row. Emptying the list here, as TakeOutLeftOut does on
// success, keeps a file from being reported twice.
void MediaImportRun::SayLeftOut() {
    for (const LeftOutFiles::File& file : std::as_const(m_leftOut))
        Finding(file.why);
    m_leftOut.clear();
}

QString MediaImportRun::InTheWayFinding(const QString& shown, const QString& target) const {
    return QStringLiteral("ファイル ") + shown + QStringLiteral(" のコピー先 ") + ShownInTask(target) +
           QStringLiteral(" には別のファイルがあるため、読み込みを中止しました。");
}

// The work folder of a replace is tried before the task folder, so D:/T/REPORT/R.PDF below the
// root D:/T is shown as REPORT/R.PDF from either. A path below neither is shown as it is.
QString MediaImportRun::ShownInTask(const QString& path) const {
    for (const QString& root : {m_builtIn, m_saveFolder}) {
        if (!root.isEmpty() && PathRule::StaysInside(root, path))
            return QDir(root).relativeFilePath(path);
    }
    return path;
}

// Finds a file in the way even when its name differs in case: "r.pdf" counts for the target
// "R.PDF" where the file system keeps the two apart.
bool MediaImportRun::PresentAtTarget(const QString& target) {
    if (QFileInfo::exists(target))
        return true;
    const QString folder = ImportText::FolderOf(target);
    // A folder is listed once and its folded names kept. The list can therefore miss later files:
    // the run's own are caught earlier through m_copiedFrom, and a stranger's by the copy itself,
    // which reports it as in the way.
    auto kept = m_targetEntries.constFind(folder);
    if (kept == m_targetEntries.constEnd()) {
        if (!QFileInfo(folder).isDir())  // a folder not there as written: looked up part by part
            return !PathRule::FindPath(target).isEmpty();
        QSet<QString> entries;
        // Hidden and system entries are included, since they block a name just as much; so are
        // subfolders.
        for (const QString& name :
             QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            entries.insert(name.toCaseFolded());
        kept = m_targetEntries.insert(folder, entries);
    }
    return kept->contains(PathRule::FileNameOf(target).toCaseFolded());
}

// Copies one file and, on success alone, records its source for JudgeEntry. On failure it words
// the reason with the path that failed; the two output pointers may be null.
bool MediaImportRun::CopyOne(const QString& source, const QString& target, QString* failure, bool* inTheWay) {
    QString reason;
    // Starts as the target, so a failure to open the target folder is put down to the target; Copy
    // may name another path, such as the source.
    QString failed = target;
    if (inTheWay)
        *inTheWay = false;
    // Not synced one by one: the run syncs once before its last commit.
    if ((m_target.IsOpen() || m_target.Open(TargetRoot(), {}, &reason)) &&
        m_target.Copy(source, target, &reason, &failed, true)) {
        m_copiedFrom.insert(ImportText::FoldPath(target), source);
        return true;
    }
    // Recognised by comparing texts, so it holds only while Copy words its reasons with
    // FileSteps::SystemReason too.
    if (inTheWay)
        *inTheWay = failed == target && reason == FileSteps::SystemReason(EEXIST);
    if (failure) {
        // The target is shortened to its place in the task, while any other path is shown in full.
        // A reason that does not contain the path gets it put in front, as "REPORT/R.PDF: reason".
        const QString shown = failed == target ? ShownInTask(failed) : failed;
        *failure = reason.contains(failed) ? reason.replace(failed, shown) : shown + QStringLiteral(": ") + reason;
    }
    return false;
}

QString MediaImportRun::CopyFailed(const QString& shown, const QString& failure, bool quoted) {
    return QStringLiteral("ファイル ") + (quoted ? QLatin1Char('\'') + shown + QLatin1Char('\'') : shown) +
           QStringLiteral(" のコピーに失敗しました。(") + failure + QLatin1Char(')');
}

// The second button, No, is the default, so a stray Enter does not end the run. On Yes the owner
// gets the line for its log and is marked cancelled.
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

// Copies the listed files in passes: one goes over all pending files, then the user is asked for a
// medium that has the first one still missing, and the next begins there. True when nothing is
// pending any more, files passed over included; false when the user stops or a foreign file is in
// the way. The range from to to is this call's share of the progress bar.
bool MediaImportRun::CopyMediaFiles(const CFiles& files, double from, double to, const QString& startMedium) {
    const qint32 n = files.Count();
    if (n == 0)
        return true;
    NewCopyPass();
    QString medium = startMedium;
    // Settled once from the starting medium and kept for all passes, even when the user names a
    // medium of another kind.
    const bool fixed = IsFixed(medium);
    QList<qint32> pending;
    // Holds positions in files, which count from 1, and not the files themselves.
    for (qint32 i = 1; i <= n; ++i)
        pending << i;
    // Why each pending file was not copied, for the finding of one the user passes over at last: the
    // file that failed and the system's reason.
    QHash<qint32, QString> failures;
    qint32 copied = 0;
    for (;;) {
        // A pass over the pending files.
        for (int at = 0; at < pending.size();) {
            // Removing an entry brings the next one to the same index, so at moves on only past
            // files that stay pending for the prompt.
            const CFile& file = *files.Item(pending.at(at));
            QCoreApplication::processEvents();
            if (m_owner && m_owner->QuestionCancel())
                return false;
            Status(QStringLiteral("ファイルをコピーしています..."), PathRule::FileNameOf(file.SrcFileName));
            // Progress follows the files done, not those passed over. From 10 to 50 with 4 files,
            // one of them copied, it shows 10 + 1/4 * 40 = 20.
            if (m_owner)
                m_owner->UpdateProgress(from + double(copied) / n * (to - from));
            QString source;
            QString target;
            const Judge judge = JudgeEntry(medium, file, fixed, source, target);
            if (judge == Judge::InTheWay)
                return false;
            if (judge == Judge::Outside) {
                const OutsideAnswer answer =
                    AskOutside(ImportText::Relative(file.SrcFileName), target, QStringLiteral("提出データの読み込み"));
                if (answer == OutsideAnswer::Stopped)
                    return false;
                // Without the removal the same entry is judged again, which is what LookAgain asks
                // for.
                if (answer == OutsideAnswer::LeftOut)
                    pending.removeAt(at);
                continue;  // (looked at again)
            }
            // Refused and Done both leave the list. Done counts as progress, since its copy is
            // already in place.
            if (judge != Judge::Copy) {
                pending.removeAt(at);
                if (judge == Judge::Done)
                    ++copied;
                continue;
            }
            if (source.isEmpty()) {
                // A missing file does not interrupt the pass: its reason is kept and the other
                // files are copied first, so the user is asked for another medium only when this
                // one has given all it can.
                failures.insert(pending.at(at), PathRule::JoinInside(medium, ImportText::Relative(file.SrcFileName)) +
                                                    QStringLiteral(": ") + FileSteps::SystemReason(ENOENT));
                ++at;
                continue;
            }
            bool done = false;
            // Tries the same file until it is copied, passed over or the run ends. Any other
            // button, and an abort not confirmed, leads to another try.
            for (;;) {
                QString reason;
                bool inTheWay = false;
                const bool folder = MakeFolders(ImportText::FolderOf(target), &reason);
                if (!folder && !m_builtIn.isEmpty())  // a replace's work folder is no place of the user's
                    reason.replace(m_builtIn + QLatin1Char('/'), QString());
                if (folder && CopyOne(source, target, &reason, &inTheWay)) {
                    ++copied;
                    done = true;
                    break;
                }
                // A file in the way is not the run's: it is neither written over nor, passed over, left
                // for the part's row to name. The run ends.
                if (inTheWay) {
                    Finding(InTheWayFinding(ImportText::Relative(file.SrcFileName), target) + QLatin1Char('(') +
                            FileSteps::SystemReason(EEXIST) + QLatin1Char(')'));
                    return false;
                }
                // Overwrites the reason of an earlier try or pass, so the finding tells the last
                // one.
                failures.insert(pending.at(at), reason);
                const QString failed = CopyFailed(ImportText::Relative(file.SrcFileName), reason);
                qint32 button = MediaPrompts::IgnoreAll;
                if (!m_ignoreAllFiles) {
                    button = MediaPrompts::Confirm(failed, m_owner);
                    if (button == MediaPrompts::IgnoreAll)
                        m_ignoreAllFiles = true;
                }
                // Passed over, the file stays pending: the prompt cycle asks for it like a missing one.
                if (button == MediaPrompts::IgnoreAll || button == MediaPrompts::IgnoreOne)
                    break;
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
        // Ends when a medium is accepted, which starts a new pass, or when every pending file has
        // been passed over.
        while (!newPass && !pending.isEmpty()) {
            // Only the first pending file is asked for and decides whether a folder will do; the
            // others are looked for there in the new pass.
            const CFile& file = *files.Item(pending.first());
            const QString rel = ImportText::Relative(file.SrcFileName);
            const ReplaceDiskAnswer answer =
                MediaPrompts::AskPrompt(m_owner, MediaPrompts::MissingFileMessage(rel), m_mediaDir);
            if (answer.Answer == ReplaceDiskAnswer::Cancel) {
                // Cancel at the prompt takes the same road as the Cancel button: the run is
                // marked, then QuestionCancel asks. If it answers false, the prompt for the same
                // file comes back. Without an owner there is no one to ask and the run ends.
                if (m_owner)
                    m_owner->SetCanceled(true);
                QCoreApplication::processEvents();
                if (!m_owner || m_owner->QuestionCancel())
                    return false;
                continue;
            }
            if (answer.Answer == ReplaceDiskAnswer::Ignore || answer.Answer == ReplaceDiskAnswer::IgnoreAll) {
                // A pending file has a reason in failures by now, since both ways of staying
                // pending, missing and not copied, store one.
                LeaveOut(file.FileName, CopyFailed(rel, failures.value(pending.first())));
                pending.removeFirst();
                continue;
            }
            QString folder = PathRule::RemoveTrailingSeparators(answer.Path);
            if (ImportText::ExistingFile(PathRule::JoinInside(folder, rel)).isEmpty()) {
                // The user may have pointed at the file's own folder: cut that part back.
                const QString part = QLatin1Char('/') + ImportText::FolderOf(rel);
                // For REPORT/ORG/A.DOC, part is "/REPORT/ORG" and upper "/REPORT", so a choice of
                // either /m/REPORT/ORG or /m/REPORT is cut back to /m. For REPORT/A.DOC there is
                // no level above, and part alone is tried. Case is ignored, as the user's folder
                // may be spelled differently.
                const QString upper = ImportText::FolderOf(part);
                if (!ImportText::FolderOf(rel).isEmpty() && rel.contains(QLatin1Char('/')) &&
                    folder.endsWith(part, Qt::CaseInsensitive))
                    folder.chop(part.size());
                else if (upper.size() > 1 && upper != part && folder.endsWith(upper, Qt::CaseInsensitive))
                    folder.chop(upper.size());
            }
            // Looked for again after the cut; a folder that still lacks the file, or is not
            // accepted as a medium, brings the prompt back.
            if (ImportText::ExistingFile(PathRule::JoinInside(folder, rel)).isEmpty() || !AcceptMedium(folder))
                continue;
            medium = folder;
            // Remembers the folder as the next prompt's proposal and among the folders to search,
            // so files from it can still be found after a further change of medium.
            SetMediaDir(folder);
            newPass = true;
        }
        if (pending.isEmpty())
            return true;
    }
}

}  // namespace DvXMLD2
