// The delivery run's services for a delivery spread over several media: finding a part file,
// copying what a part's reader listed, copying the photographs by medium number.
#include "xmltools/import/CImportXML.h"

#include "common/PathRule.h"
#include "datacheck/engine/mdlAppCommon.h"
#include "platform/base/MsgBox.h"
#include "platform/base/ErrObject.h"
#include "xmltools/export/frmConfirm.h"
#include "xmltools/import/ImportOwner.h"
#include "xmltools/import/ImportReader.h"
#include "xmltools/import/ImportText.h"

#include "common/ComponentFactory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace DvXMLD2 {

namespace {

using DvDCD2::mdlAppCommon::ReplaceDiskAnswer;
using DvDCD2::mdlAppCommon::ReplaceDiskRequest;

const QString kCRLF = QStringLiteral("\r\n");

enum ConfirmButton : qint32 {
    IgnoreAll = 0,
    IgnoreOne = 1,
    Retry = 2,
    AbortAll = 3
};

QString MissingFileMessage(const QString& name) {
    return QStringLiteral("ファイル '") + name + QStringLiteral("' が見つかりません。") + kCRLF +
           QStringLiteral("メディアを交換するかまたは場所を指定し [続行] を選択して下さい。") + kCRLF +
           QStringLiteral("このファイルを読み込まない場合は [無視] を選択してください。");
}

qint32 Confirm(const QString& message, QWidget* owner) {
    frmConfirm box(owner);
    box.SetBtnType(0);
    box.SetImageIcon(2);
    box.SetMessage(message);
    return box.ShowModal();
}

ReplaceDiskAnswer AskPrompt(ImportOwner* owner, const QString& message, const QString& path) {
    ReplaceDiskRequest request;
    request.Owner = owner ? owner->OwnerForm() : nullptr;
    request.Message = message;
    request.Path = path;
    request.ImportLayout = true;
    return DvDCD2::mdlAppCommon::AskReplaceDisk(request);
}

}  // namespace

bool CImportXML::MediumMatches(const QString& indexFile) {
    const QString found = ImportText::ExistingFile(indexFile);
    if (found.isEmpty())
        return false;
    const QString cls = GetDTDVersionString(found) == QLatin1String("03") ? QStringLiteral("CImportXMLINDEX_D03")
                                                                          : QStringLiteral("CImportXMLINDEX_D02");
    std::unique_ptr<ImportReader> reader(ComponentFactory::CreateAs<ImportReader>(QStringLiteral("DvXMLD2.") + cls));
    if (!reader) {
        Err::Clear();
        return false;
    }
    reader->SetRootFile(found);
    if (!reader->GetMediaInfo() || reader->MediaNo() < 1)
        return false;
    if (!m_gyomuName.isEmpty() && reader->GyomuName() != m_gyomuName)
        return false;
    m_mediaNo = QString::number(reader->MediaNo());
    return true;
}

qint32 CImportXML::LocatePartFile(const QString& rel) {
    for (;;) {
        for (const QString& folder : m_mediaDirs) {
            const QString found = ImportText::ExistingFile(PathRule::JoinInside(folder, rel));
            if (found.isEmpty())
                continue;
            m_mediaDir = folder;
            // The index file tells which medium is in hand.
            if (rel.compare(m_indexFileName, Qt::CaseInsensitive) == 0)
                MediumMatches(found);
            return 1;
        }
        // Not on any known medium: ask until a medium that holds the index is given.
        for (;;) {
            const ReplaceDiskAnswer answer = AskPrompt(m_owner, MissingFileMessage(rel), m_mediaDir);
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
            if (ImportText::ExistingFile(folder + index).isEmpty() &&
                !ImportText::ExistingFile(ImportText::FolderOf(folder) + index).isEmpty())
                folder = ImportText::FolderOf(folder);
            if (ImportText::ExistingFile(folder + index).isEmpty())
                continue;
            if (!MediumMatches(folder + index))
                continue;
            SetMediaDir(folder);
            break;
        }
    }
}

CImportXML::Judge CImportXML::JudgeEntry(const QString& mediumFolder, const CFile& file, bool searchAll,
                                         QString& source, QString& target) {
    const QString rel = ImportText::Relative(file.SrcFileName);
    const QString inside = PathRule::JoinInside(mediumFolder, rel);
    if (inside.isEmpty()) {
        Finding(QStringLiteral("ファイル '") + file.SrcFileName +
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
    if (copied != m_copiedFrom.constEnd() && !source.isEmpty() && *copied == ImportText::FoldPath(source))
        return Judge::Done;  // one source listed twice
    const bool present = !PathRule::FindPath(target).isEmpty();
    if (copied != m_copiedFrom.constEnd() || m_writtenOtherwise.contains(key) || present) {
        Finding(QStringLiteral("ファイル '") + file.SrcFileName + QStringLiteral("' のコピー先 '") + file.FileName +
                QStringLiteral("' には別のファイルがあるため、コピーしませんでした。"));
        return Judge::Refused;
    }
    return Judge::Copy;
}

bool CImportXML::CopyOne(const QString& source, const QString& target, bool& attributesFailed) {
    if (!StreamCopyFile(source, target))
        return false;
    m_created << target;
    m_copiedFrom.insert(ImportText::FoldPath(target), ImportText::FoldPath(source));
    attributesFailed = !QFile(target).setPermissions(QFile(source).permissions() | QFileDevice::WriteOwner);
    return true;
}

bool CImportXML::AskAbort(const QString& title) {
    const int answer =
        MsgBox::Show(QStringLiteral("ウィザードは完了していません。中断した場合は最初からやり直す必要があります。") +
                         kCRLF + QStringLiteral("データの読み込みを中断しますか?"),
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

bool CImportXML::CopyMediaFiles(const CFiles& files, double from, double to) {
    const qint32 n = files.Count();
    if (n == 0)
        return true;
    QString medium = m_mediaDir;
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
                const QString failed =
                    QStringLiteral("ファイル '") + source + QStringLiteral("' のコピーに失敗しました。");
                if (m_ignoreAllFiles) {
                    Finding(failed);
                    break;
                }
                const qint32 button = Confirm(failed, m_owner ? m_owner->OwnerForm() : nullptr);
                if (button == IgnoreAll)
                    m_ignoreAllFiles = true;
                if (button == IgnoreAll || button == IgnoreOne) {
                    Finding(failed);
                    break;
                }
                if (button == AbortAll && AskAbort(QStringLiteral("提出データの読み込み")))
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
            const ReplaceDiskAnswer answer = AskPrompt(m_owner, MissingFileMessage(file.SrcFileName), m_mediaDir);
            if (answer.Answer == ReplaceDiskAnswer::Cancel) {
                if (m_owner)
                    m_owner->SetCanceled(true);
                QCoreApplication::processEvents();
                if (!m_owner || m_owner->QuestionCancel())
                    return false;
                continue;
            }
            if (answer.Answer == ReplaceDiskAnswer::Ignore || answer.Answer == ReplaceDiskAnswer::IgnoreAll) {
                Finding(QStringLiteral("ファイル '") + m_mediaDir + file.SrcFileName +
                        QStringLiteral("' のコピーに失敗しました。"));
                pending.removeFirst();
                continue;
            }
            QString folder = PathRule::RemoveTrailingSeparators(answer.Path);
            const QString rel = ImportText::Relative(file.SrcFileName);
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
            if (ImportText::ExistingFile(folder + QLatin1Char('/') + m_indexFileName).isEmpty() ||
                ImportText::ExistingFile(PathRule::JoinInside(folder, rel)).isEmpty())
                continue;
            if (!MediumMatches(folder + QLatin1Char('/') + m_indexFileName)) {
                const int answerYes = MsgBox::Show(
                    QStringLiteral("インデックス ファイル '") + m_indexFileName +
                        QStringLiteral("' の内容が現在読み込み中のデータと一致していません。") + kCRLF +
                        QStringLiteral("このままファイルの読み込みを続けますか?"),
                    MsgBox::vbYesNo | MsgBox::vbExclamation | MsgBox::vbDefaultButton2,
                    QStringLiteral("インデックス ファイル エラー"), m_owner ? m_owner->OwnerForm() : nullptr);
                if (answerYes != MsgBox::vbYes)
                    continue;
            }
            medium = folder;
            SetMediaDir(folder);
            newPass = true;
        }
        if (pending.isEmpty())
            return true;
    }
}

bool CImportXML::CopyPhotoFiles(const CFiles& files, qint32 first, qint32 last, double from, double to) {
    const qint32 count = files.Count();
    if (count == 0)
        return true;
    QString photo = m_mediaDir + QStringLiteral("/PHOTO");
    bool fixed = IsFixed(photo);
    QList<qint32> media;
    for (const auto& file : files) {
        if (file->MediaNo >= first && file->MediaNo <= last && !media.contains(file->MediaNo))
            media << file->MediaNo;
    }
    std::sort(media.begin(), media.end());
    qint32 handled = 0;
    for (const qint32 m : media) {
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
            if (fixed) {
                if (QFileInfo(photo).isDir() &&
                    !ImportText::ExistingFile(PathRule::JoinInside(photo, probeRel)).isEmpty())
                    break;
                const QString disk =
                    PathRule::FindPath(ImportText::FolderOf(ImportText::FolderOf(photo)) + QStringLiteral("/DISK") +
                                       QString::number(m) + QStringLiteral("/PHOTO"));
                if (!disk.isEmpty() && !ImportText::ExistingFile(PathRule::JoinInside(disk, probeRel)).isEmpty()) {
                    photo = disk;
                    break;
                }
                fixed = false;
                continue;
            }
            if (!ImportText::ExistingFile(PathRule::JoinInside(photo, probeRel)).isEmpty())
                break;
            const QString inner = PathRule::FindPath(photo + QStringLiteral("/PHOTO"));
            if (!inner.isEmpty() && !ImportText::ExistingFile(PathRule::JoinInside(inner, probeRel)).isEmpty()) {
                photo = inner;
                break;
            }
            const ReplaceDiskAnswer answer =
                AskPrompt(m_owner,
                          QStringLiteral("'") + QString::number(m) +
                              QStringLiteral(" 枚目' のディスクを挿入し [続行] をクリックしてください。") + kCRLF +
                              QStringLiteral("読み込み元が異なる場合は場所を指定してください。"),
                          ImportText::FolderOf(photo));
            if (m_owner)
                m_owner->SetCanceled(answer.Answer == ReplaceDiskAnswer::Cancel);
            photo = PathRule::RemoveTrailingSeparators(answer.Path) + QStringLiteral("/PHOTO");
            if (answer.Answer == ReplaceDiskAnswer::Ignore || answer.Answer == ReplaceDiskAnswer::IgnoreAll) {
                skip = true;
                break;
            }
            QCoreApplication::processEvents();
            if (m_owner && m_owner->QuestionCancel())
                return false;
        }
        if (skip)
            continue;

        for (const auto& record : files) {
            if (record->MediaNo != m)
                continue;
            const CFile& file = *record;
            QCoreApplication::processEvents();
            if (m_owner && m_owner->QuestionCancel())
                return false;
            Status(QStringLiteral("ファイルをコピーしています..."), PathRule::FileNameOf(file.SrcFileName));
            ++handled;
            if (m_owner)
                m_owner->UpdateProgress(from + double(handled) / count * (to - from));
            QString source;
            QString target;
            if (JudgeEntry(photo, file, false, source, target) != Judge::Copy)
                continue;
            const QString shown =
                source.isEmpty() ? PathRule::JoinInside(photo, ImportText::Relative(file.SrcFileName)) : source;
            bool tryCopy = true;
            if (source.isEmpty()) {
                if (m_ignoreAllFiles) {
                    Finding(QStringLiteral("ファイル '") + shown + QStringLiteral("' は見つかりませんでした。"));
                    continue;
                }
                const qint32 button =
                    Confirm(QStringLiteral("ファイル '") + shown + QStringLiteral("' が見つかりません。"),
                            m_owner ? m_owner->OwnerForm() : nullptr);
                if (button == IgnoreAll)
                    m_ignoreAllFiles = true;
                if (button == IgnoreAll || button == IgnoreOne) {
                    Finding(QStringLiteral("ファイル ") + shown + QStringLiteral(" は見つかりませんでした。"));
                    tryCopy = false;
                } else if (button == AbortAll && AskAbort(QStringLiteral("データの読み込み"))) {
                    return false;
                }
                source = shown;
            }
            while (tryCopy) {
                bool attributesFailed = false;
                if (QFileInfo(ImportText::FolderOf(target)).isDir() && CopyOne(source, target, attributesFailed)) {
                    if (attributesFailed)
                        Finding(QStringLiteral("ファイル ") + target +
                                QStringLiteral(" の読み取り専用を解除できませんでした。"));
                    break;
                }
                const QString failed =
                    QStringLiteral("ファイル ") + source + QStringLiteral(" のコピーに失敗しました。");
                if (m_ignoreAllFiles) {
                    Finding(failed);
                    break;
                }
                const qint32 button = Confirm(failed, m_owner ? m_owner->OwnerForm() : nullptr);
                if (button == IgnoreAll)
                    m_ignoreAllFiles = true;
                if (button == IgnoreAll || button == IgnoreOne) {
                    Finding(failed);
                    break;
                }
                if (button == AbortAll && AskAbort(QStringLiteral("データの読み込み")))
                    return false;
            }
        }
    }
    return true;
}

}  // namespace DvXMLD2
