// The delivery run's services for a delivery spread over several media: finding a part file,
// copying what a part's reader listed, copying the photographs by medium number.
#include "xmltools/import/CImportXML.h"

#include "common/FileSteps.h"
#include "common/PathRule.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/MsgBox.h"
#include "platform/base/ErrObject.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/shared/ImportReader.h"
#include "xmltools/import/ImportText.h"
#include "xmltools/import/MediaPrompts.h"

#include "common/ComponentFactory.h"
#include "platform/base/LineBreak.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include <memory>

namespace DvXMLD2 {

namespace {

using DvDCD2::mdlAppCommon::ReplaceDiskAnswer;

}  // namespace

// Decides whether the index belongs to the delivery being read and, if so, records its medium
// number. A missing index, a reader that cannot be made, a failed GetMediaInfo, a number below 1
// or a different work name gives false. On each of these m_mediaNo keeps its earlier value,
// because it is assigned only after the last check.
bool CImportXML::MediumMatches(const QString& indexFile) {
    const QString found = ImportText::ExistingFile(indexFile);
    if (found.isEmpty())
        return false;
    const QString cls = GetDTDVersionString(found) == QLatin1String("03") ? QStringLiteral("CImportXMLINDEX_D03")
                                                                          : QStringLiteral("CImportXMLINDEX_D02");
    std::unique_ptr<ImportReader> reader(ComponentFactory::CreateAs<ImportReader>(QStringLiteral("DvXMLD2.") + cls));
    if (!reader) {
        Err::Clear();  // without its reader the index cannot tell the folder a medium of this delivery
        return false;
    }
    reader->SetRootFile(found);
    // The readers start with a medium number of 0, so a number that was never filled in fails here
    // as well.
    if (!reader->GetMediaInfo() || reader->MediaNo() < 1)
        return false;
    // While m_gyomuName is still empty there is nothing to compare with, and a medium of any work
    // name passes.
    if (!m_gyomuName.isEmpty() && reader->GyomuName() != m_gyomuName)
        return false;
    m_mediaNo = QString::number(reader->MediaNo());
    return true;
}

// A folder without an index is refused before the base class is asked, so no box appears for it. A
// folder the base class accepts but whose index does not match is left to the user.
bool CImportXML::AcceptMedium(const QString& folder) {
    const QString index = folder + QLatin1Char('/') + m_indexFileName;
    if (ImportText::ExistingFile(index).isEmpty() || !MediaImportRun::AcceptMedium(folder))
        return false;
    if (MediumMatches(index))
        return true;
    // The second button, No, is the default, so pressing Enter does not take a medium that failed
    // the match. After Yes, m_mediaNo still holds the value it had before MediumMatches failed.
    const int answer =
        MsgBox::Show(QStringLiteral("インデックス ファイル '") + m_indexFileName +
                         QStringLiteral("' の内容が現在読み込み中のデータと一致していません。") + kCrLf +
                         QStringLiteral("このままファイルの読み込みを続けますか?"),
                     MsgBox::vbYesNo | MsgBox::vbExclamation | MsgBox::vbDefaultButton2,
                     QStringLiteral("インデックス ファイル エラー"), m_owner ? m_owner->OwnerForm() : nullptr);
    return answer == MsgBox::vbYes;
}

// Returns 1 when the file was found, with m_mediaDir set to its medium, 2 when it is passed over
// and 0 when the user cancelled. With mayAsk false a missing file gives 2 at once, without a
// prompt.
qint32 CImportXML::LocatePartFile(const QString& rel, bool mayAsk) {
    for (;;) {
        // The folders are tried in list order and the first that holds the file wins, even if a
        // later medium has one of the same name.
        for (const QString& folder : m_mediaDirs) {
            const QString found = ImportText::ExistingFile(PathRule::JoinInside(folder, rel));
            if (found.isEmpty())
                continue;
            // CopyPhotoFiles starts from m_mediaDir, so the medium found last decides where the
            // photographs are looked for first.
            m_mediaDir = folder;
            // The index file tells which medium is in hand.
            if (rel.compare(m_indexFileName, Qt::CaseInsensitive) == 0)
                MediumMatches(found);
            // The result of MediumMatches is not used above: it is called to set m_mediaNo, and an
            // index that does not match still counts as found.
            return 1;
        }
        if (!mayAsk)
            return 2;
        // Not on any known medium: ask until a medium that holds the index is given.
        for (;;) {
            const ReplaceDiskAnswer answer =
                MediaPrompts::AskPrompt(m_owner, MediaPrompts::MissingFileMessage(rel), m_mediaDir);
            // Cancel ends the search only once QuestionCancel confirms it. If the user decides to
            // go on, the same prompt comes again. Without an owner nobody can be asked, so Cancel
            // takes effect at once.
            if (answer.Answer == ReplaceDiskAnswer::Cancel) {
                if (!m_owner)
                    return 0;
                m_owner->PressCancel();
                QCoreApplication::processEvents();
                if (m_owner->QuestionCancel())
                    return 0;
                continue;
            }
            if (answer.Answer == ReplaceDiskAnswer::Ignore || answer.Answer == ReplaceDiskAnswer::IgnoreAll)
                return 2;
            QString folder = PathRule::RemoveTrailingSeparators(answer.Path);
            const QString index = QLatin1Char('/') + m_indexFileName;
            // The user may have picked a folder inside the medium. With the index in D:/disk2, an
            // answer of D:/disk2/PHOTO is moved up to D:/disk2. Only one level is tried.
            if (ImportText::ExistingFile(folder + index).isEmpty() &&
                !ImportText::ExistingFile(ImportText::FolderOf(folder) + index).isEmpty())
                folder = ImportText::FolderOf(folder);
            if (ImportText::ExistingFile(folder + index).isEmpty())
                continue;
            // Unlike AcceptMedium, a mismatch cannot be overridden here; the prompt simply
            // returns.
            if (!MediumMatches(folder + index) || !MediumAllowed(folder))
                continue;
            SetMediaDir(folder);
            // Leaves only the prompt loop. The outer loop then searches m_mediaDirs again, and if
            // the file is still not found the user is asked once more.
            break;
        }
    }
}

// Copies the unnumbered photographs first, then those of each medium from first to last in
// ascending order. False means that the run must stop; true also covers photographs that were left
// out, each reported through LeaveOut. The values from and to bound the share of the progress bar
// this call may use.
bool CImportXML::CopyPhotoFiles(const CFiles& files, const QString& targetFolder, qint32 first, qint32 last,
                                double from, double to) {
    const qint32 count = files.Count();
    if (count == 0)
        return true;
    NewCopyPass();
    QString photo = m_mediaDir + QStringLiteral("/PHOTO");
    bool fixed = IsFixed(photo);
    // The photographs as the medium names them, for the findings and boxes.
    const QString photoFolder = QStringLiteral("PHOTO/");
    const auto shownOf = [&](const CFiles::Record& file) {
        return photoFolder + ImportText::Relative(file->SrcFileName);
    };
    // A picture without a medium number (0) is on no other disc than the one in hand.
    bool unnumbered = false;
    QList<qint32> media;
    // Sorts out which media are needed. With first 0, last 3 and the numbers 0, 2, 5, 2, 1,
    // unnumbered becomes true, media becomes 2, 1 and is sorted to 1, 2 below, and the photograph
    // on 5 is left out. A negative number is left out too.
    for (const auto& file : files) {
        if (file->MediaNo == 0) {
            unnumbered = true;
        } else if (file->MediaNo >= std::max(first, 1) && file->MediaNo <= last) {
            if (!media.contains(file->MediaNo))
                media << file->MediaNo;
        } else {
            LeaveOut(targetFolder + file->FileName,
                     QStringLiteral("ファイル '") + shownOf(file) + QStringLiteral("' はメディア番号 ") +
                         QString::number(file->MediaNo) +
                         QStringLiteral(" が写真のメディアの範囲にないため、コピーしませんでした。"));
        }
    }
    std::sort(media.begin(), media.end());
    qint32 handled = 0;
    // The files of medium m from the photo folder at folder; false when the user ended the run.
    const auto copyMedium = [&](const QString& folder, qint32 m) {
        // Also returns false when a foreign file blocks a target, not only when the user stops.
        for (const auto& record : files) {
            if (record->MediaNo != m)
                continue;
            // Works on a copy because FileName is turned into the full target path here, while the
            // list keeps its names relative to targetFolder.
            CFile file = *record;
            file.FileName = targetFolder + record->FileName;
            QCoreApplication::processEvents();
            if (m_owner && m_owner->QuestionCancel())
                return false;
            Status(QStringLiteral("ファイルをコピーしています..."), PathRule::FileNameOf(file.SrcFileName));
            ++handled;
            if (m_owner)
                m_owner->UpdateProgress(from + double(handled) / count * (to - from));
            QString source;
            QString target;
            Judge judge = JudgeEntry(folder, file, false, source, target, photoFolder);
            // An entry judged outside is judged anew after each answer, until it changes or the
            // user stops or leaves it out. Leaving it out breaks with judge still Outside, so the
            // test for Copy below skips the file.
            for (; judge == Judge::Outside; judge = JudgeEntry(folder, file, false, source, target, photoFolder)) {
                const OutsideAnswer answer = AskOutside(shownOf(record), target, QStringLiteral("データの読み込み"));
                if (answer == OutsideAnswer::Stopped)
                    return false;
                if (answer == OutsideAnswer::LeftOut)
                    break;
            }
            if (judge == Judge::InTheWay)
                return false;
            if (judge != Judge::Copy)
                continue;
            const QString shown = shownOf(record);
            bool tryCopy = true;
            if (source.isEmpty()) {
                if (m_ignoreAllFiles) {
                    LeaveOut(target,
                             QStringLiteral("ファイル '") + shown + QStringLiteral("' は見つかりませんでした。"));
                    continue;
                }
                const qint32 button = MediaPrompts::Confirm(
                    QStringLiteral("ファイル '") + shown + QStringLiteral("' が見つかりません。"), m_owner);
                if (button == MediaPrompts::IgnoreAll)
                    m_ignoreAllFiles = true;
                if (button == MediaPrompts::IgnoreAll || button == MediaPrompts::IgnoreOne) {
                    LeaveOut(target, QStringLiteral("ファイル ") + shown + QStringLiteral(" は見つかりませんでした。"));
                    tryCopy = false;
                } else if (button == MediaPrompts::AbortAll && AskAbort(QStringLiteral("データの読み込み"))) {
                    return false;
                }
                // Reached on a retry or a declined abort too. The path is built again so that the
                // copy loop can try it; if the file is still missing, CopyOne fails and the user
                // is asked there.
                source = PathRule::JoinInside(folder, ImportText::Relative(file.SrcFileName));
            }
            while (tryCopy) {
                QString failure;
                bool inTheWay = false;
                if (CopyOne(source, target, &failure, &inTheWay))
                    break;
                // A file in the way is not the run's: the photograph's row must not name it.
                if (inTheWay) {
                    Finding(InTheWayFinding(shown, target) + QLatin1Char('(') + FileSteps::SystemReason(EEXIST) +
                            QLatin1Char(')'));
                    return false;
                }
                const QString failed = CopyFailed(shown, failure, false);
                // Preset so that, once the user has chosen to ignore all, a failure shows no box
                // and goes straight to LeaveOut.
                qint32 button = MediaPrompts::IgnoreAll;
                if (!m_ignoreAllFiles) {
                    button = MediaPrompts::Confirm(failed, m_owner);
                    if (button == MediaPrompts::IgnoreAll)
                        m_ignoreAllFiles = true;
                }
                if (button == MediaPrompts::IgnoreAll || button == MediaPrompts::IgnoreOne) {
                    LeaveOut(target, failed);
                    break;
                }
                if (button == MediaPrompts::AbortAll && AskAbort(QStringLiteral("データの読み込み")))
                    return false;
            }
        }
        return true;
    };
    // The medium the photograph file was read from first: it is the disc in hand, before any other
    // is asked for.
    if (unnumbered && !copyMedium(photo, 0))
        return false;
    for (const qint32 m : media) {
        // The first photograph of medium m stands for the whole disc: a folder that holds it is
        // taken as that medium. One always exists, since m was collected from this same list.
        CFiles::Record probe;
        for (const auto& file : files) {
            if (file->MediaNo == m) {
                probe = file;
                break;
            }
        }
        const QString probeRel = ImportText::Relative(probe->SrcFileName);
        bool skip = false;
        for (;;) {
            QCoreApplication::processEvents();
            if (m_owner && m_owner->QuestionCancel())
                return false;
            // Looks without asking, first in the current folder, then in a sibling. From
            // D:/data/DISK1/PHOTO with m 2 that is D:/data/DISK2/PHOTO.
            if (fixed) {
                if (QFileInfo(photo).isDir() &&
                    !ImportText::ExistingFile(PathRule::JoinInside(photo, probeRel)).isEmpty())
                    break;
                const QString disk =
                    PathRule::FindPath(ImportText::FolderOf(ImportText::FolderOf(photo)) + QStringLiteral("/DISK") +
                                       QString::number(m) + QStringLiteral("/PHOTO"));
                // A sibling that leads into the task the run writes is no medium: the disc is asked for.
                if (!disk.isEmpty() && !ImportText::ExistingFile(PathRule::JoinInside(disk, probeRel)).isEmpty() &&
                    MediumRefusal(ImportText::FolderOf(disk)).isEmpty()) {
                    photo = disk;
                    break;
                }
                // Declared outside the loop over the media, so after one failed search the later
                // media are not looked for in siblings either.
                fixed = false;
                continue;
            }
            if (!ImportText::ExistingFile(PathRule::JoinInside(photo, probeRel)).isEmpty())
                break;
            // Covers a photo folder that has a further PHOTO folder inside it, which then becomes
            // the current one.
            const QString inner = PathRule::FindPath(photo + QStringLiteral("/PHOTO"));
            if (!inner.isEmpty() && !ImportText::ExistingFile(PathRule::JoinInside(inner, probeRel)).isEmpty()) {
                photo = inner;
                break;
            }
            const ReplaceDiskAnswer answer = MediaPrompts::AskPrompt(
                m_owner,
                QStringLiteral("'") + QString::number(m) +
                    QStringLiteral(" 枚目' のディスクを挿入し [続行] をクリックしてください。") + kCrLf +
                    QStringLiteral("読み込み元が異なる場合は場所を指定してください。"),
                ImportText::FolderOf(photo));
            if (m_owner)
                m_owner->SetCanceled(answer.Answer == ReplaceDiskAnswer::Cancel);
            if (answer.Answer == ReplaceDiskAnswer::Ignore || answer.Answer == ReplaceDiskAnswer::IgnoreAll) {
                skip = true;
                break;
            }
            // A folder the run writes is not read as a medium: the prompt comes again.
            if (answer.Answer == ReplaceDiskAnswer::Resume && MediumAllowed(answer.Path))
                photo = PathRule::RemoveTrailingSeparators(answer.Path) + QStringLiteral("/PHOTO");
            QCoreApplication::processEvents();
            if (m_owner && m_owner->QuestionCancel())
                return false;
        }
        if (skip) {
            // The user passed over the disc: each of its photographs is left out, and why.
            for (const auto& record : files)
                if (record->MediaNo == m)
                    LeaveOut(
                        targetFolder + record->FileName,
                        PathRule::JoinInside(photo, ImportText::Relative(record->SrcFileName)).isEmpty()
                            ? OutsideFinding(shownOf(record))
                            : QStringLiteral("ファイル '") + shownOf(record) + QStringLiteral("' は、'") +
                                  QString::number(m) +
                                  QStringLiteral(" 枚目' のディスクを読み込まなかったため、コピーしませんでした。"));
            // The remaining media are still tried, starting from the folder photo holds now.
            continue;
        }
        if (!copyMedium(photo, m))
            return false;
    }
    return true;
}

}  // namespace DvXMLD2
