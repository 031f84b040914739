/*
 * Takes an index file from its first check to a finished task. Checking the index file fills
 * Labels, from which the target proposal and the summary are built; checking the target folder may
 * create it and notes the new levels in MadeFolders. RunImport then drives a CImportXML with both
 * paths and turns its outcome into CreateLog, Findings and the flags. The steps share these
 * members but do not enforce their order: the index check belongs before the proposal, the folder
 * check before the run.
 */
#include "xmltools/import/DeliveryImportSteps.h"

#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "common/basFileIO.h"
#include "common/basRegCtrl2.h"
#include "platform/base/MsgBox.h"
#include "platform/xml/DvXml.h"
#include "taskdb/mdlAppDataFolder.h"
#include "xmltools/import/CImportXML.h"
#include "xmltools/import/MediaImportRun.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/import/ImportText.h"
#include "platform/base/LineBreak.h"
#include "taskdb/ImportJournal.h"
#include "taskdb/TaskFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <memory>

namespace DvXMLD2 {

namespace {

// Looks at direct children only and takes the first with that name. The empty Node for a missing
// one is passed on unchecked, even as the parent of a second lookup, so an absent section must
// come out as blank text.
DvXml::Node Child(const DvXml::Node& parent, const QString& name) {
    for (const DvXml::Node& child : parent.childNodes()) {
        if (child.nodeName() == name)
            return child;
    }
    return {};
}

QString ChildValue(const DvXml::Node& parent, const QString& name) { return ImportText::Value(Child(parent, name)); }

}  // namespace

bool DeliveryImportSteps::CheckIndexFile(const QString& path) {
    // Blanked before anything is tested, so a refused file cannot leave the data of an earlier one
    // behind for the summary.
    Labels.fill(QString());
    const int warn = MsgBox::vbExclamation;
    const QString found = ImportText::ExistingFile(path);
    if (found.isEmpty()) {
        MsgBox::Show(QStringLiteral("ファイルが見つかりません。"), warn, Caption, BoxOwner);
        return false;
    }
    // Upper-casing makes the test ignore case: index_d.xml passes. The name is taken from the path
    // as given, while the document is loaded from the path ExistingFile returned.
    const QString name = PathRule::FileNameOf(path).toUpper();
    if (name != QLatin1String("INDEX_D.XML") && name != QLatin1String("INDEX_ED.XML")) {
        MsgBox::Show(QStringLiteral("選択されたファイルは業務管理ファイルではありません。") + kCrLf +
                         QStringLiteral("INDEX_D.XML、または INDEX_ED.XMLを選択してください。"),
                     warn, Caption, BoxOwner);
        return false;
    }
    DvXml::Document doc;
    if (!LoadShown(doc, found, Caption, BoxOwner))
        return false;
    const DvXml::Node root = doc.documentElement();
    // A root without children is still accepted; the labels stay blank and the proposal then falls
    // back to 業務.
    if (!root.hasChildNodes())
        return true;
    const DvXml::Node title = Child(root, QStringLiteral("業務件名等"));
    Labels[GyomuNo] = ChildValue(title, QStringLiteral("TECRIS登録番号"));
    if (Labels[GyomuNo].isEmpty())
        Labels[GyomuNo] = ChildValue(title, QStringLiteral("業務実績システム登録番号"));
    Labels[GyomuCode] = ChildValue(title, QStringLiteral("設計書コード"));
    Labels[GyomuName] = ChildValue(title, QStringLiteral("業務名称"));
    Labels[OrderName] = ChildValue(Child(root, QStringLiteral("発注者情報")), QStringLiteral("発注者機関事務所名"));
    Labels[CompName] = ChildValue(Child(root, QStringLiteral("受注者情報")), QStringLiteral("受注者名"));
    return true;
}

bool DeliveryImportSteps::CheckSaveFolder(const QString& path, const QString& medium) {
    const int warn = MsgBox::vbExclamation;
    QString folder = path.trimmed();
    if (folder.isEmpty()) {
        MsgBox::Show(QStringLiteral("フォルダ名が入力されていません。"), warn, Caption, BoxOwner);
        return false;
    }
    // The characters an export target refuses ("/" is the separator here).
    static const QString forbidden = QStringLiteral("\\:,;*\"<>|");
    for (const QChar c : folder) {
        if (forbidden.contains(c)) {
            MsgBox::Show(QStringLiteral("フォルダ名には次の文字は使えません。") + kCrLf +
                             QStringLiteral(" \\ / : , ; * \" < > |"),
                         warn, Caption, BoxOwner);
            return false;
        }
    }
    // One trailing slash goes, so /data/job/ is tested as /data/job; the size test keeps the root
    // folder / from becoming an empty path.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!QDir::isAbsolutePath(folder)) {
        MsgBox::Show(folder + QStringLiteral(" は有効なフォルダではありません。"), warn, Caption, BoxOwner);
        return false;
    }
    if (QFileInfo(folder).isDir()) {
        // What a run killed before it made anything left is no task's file; anything else is the user's.
        QString refusal = medium.isEmpty() ? QString() : MediaImportRun::MediumInTarget({medium}, folder);
        // The journal is asked only when the medium test has no objection, so at most one refusal
        // is shown.
        if (refusal.isEmpty())
            refusal = DvD20::ImportJournal::NewTaskFolderRefusal(folder);
        if (!refusal.isEmpty()) {
            MsgBox::Show(refusal, warn, Caption, BoxOwner);
            return false;
        }
        return true;
    }
    // Something exists here that is not a folder; it has to be caught before the offer to create
    // one.
    if (QFileInfo::exists(folder)) {
        MsgBox::Show(folder + QStringLiteral(" は有効なフォルダではありません。"), warn, Caption, BoxOwner);
        return false;
    }
    const int answer =
        MsgBox::Show(QStringLiteral("'") + folder + QStringLiteral("' は存在しません。新しくフォルダを作成しますか？"),
                     MsgBox::vbYesNo | MsgBox::vbInformation, Caption, BoxOwner);
    if (answer != MsgBox::vbYes)
        return false;
    // The levels created come back through MadeFolders, which RunImport needs to take them away
    // again after a cancel or a failed run.
    if (DvD20::ImportJournal::MakeFolderLevels(folder, &MadeFolders))
        return true;
    MsgBox::Show(QStringLiteral("フォルダを作成できませんでした。"), warn, Caption, BoxOwner);
    return false;
}

// Finds a path that does not exist at the moment of the call. Nothing is created or reserved, so
// CheckSaveFolder still has to test it.
QString DeliveryImportSteps::ProposeTarget(const QString& given) {
    QString base = basRegCtrl2::GetRegSetting(basRegCtrl2::kAppKey, QStringLiteral("Recentd"),
                                              QStringLiteral("Folder1"), QString())
                       .toString();
    base = PathRule::RemoveTrailingSeparators(base);
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = DvD20::mdlAppDataFolder::GetDataFolder(true);
    const QString name = given.isEmpty() ? QStringLiteral("業務") : given;
    // The business name is read from the medium: a separator in it must not make a path of it.
    QString safe = name;
    // Both separators become underscores, so A/B\C gives the single folder name A_B_C.
    safe.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    if (safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe = QStringLiteral("業務");
    const QString proposal = PathRule::RemoveTrailingSeparators(base) + QLatin1Char('/') + safe;
    if (!QFileInfo::exists(proposal))
        return proposal;
    // The number is appended to the bare proposal each time: with /data/X and /data/X1 present the
    // result is /data/X2.
    for (int n = 1;; ++n) {
        if (!QFileInfo::exists(proposal + QString::number(n)))
            return proposal + QString::number(n);
    }
}

bool DeliveryImportSteps::LoadShown(DvXml::Document& doc, const QString& path, const QString& caption, QWidget* owner) {
    if (doc.load(path))
        return true;
    MsgBox::Show(ImportText::UnreadableFile(path, doc.parseError()), MsgBox::vbExclamation, caption, owner);
    return false;
}

QString DeliveryImportSteps::DriveKindText(const QString& root) {
    switch (basFileIO::GetDriveType(root)) {
    case 1: return QStringLiteral("リムーバブル ディスク");
    case 2: return QStringLiteral("ハード ディスク");
    case 3: return QStringLiteral("ネットワーク ドライブ");
    case 4: return QStringLiteral("CD-ROM");
    case 5: return QStringLiteral("RAM ディスク");
    default: return QStringLiteral("不明");
    }
}

void DeliveryImportSteps::MediaInfo(const QString& path, QString& kind, QString& freeSpace) const {
    kind.clear();
    freeSpace.clear();
    const QString root = basFileIO::GetDriveRoot(path);
    if (root.isEmpty()) {
        basErrTrap::ShowErrorMessage();
        return;
    }
    kind = DriveKindText(root);
    const quint64 free = basFileIO::IsDriveReady(root) ? basFileIO::GetDiskFreeBytes(root) : 0;
    const QString bytes = QLocale(QLocale::English).toString(free) + QStringLiteral(" バイト");
    const QString units = basFileIO::FormatByteSize(QVariant::fromValue(free));
    // English grouping turns 1234567 into 1,234,567 バイト; the formatted size follows in brackets
    // unless it is the very same text.
    freeSpace = bytes == units ? bytes : bytes + QStringLiteral(" (") + units + QLatin1Char(')');
}

QString DeliveryImportSteps::Summary(const QString& indexPath, const QString& saveTo) const {
    return QStringLiteral("業務実績システム登録番号: ") + Labels[GyomuNo] + kCrLf + QStringLiteral("設計書コード: ") +
           Labels[GyomuCode] + kCrLf + QStringLiteral("業務名称: ") + Labels[GyomuName] + kCrLf +
           QStringLiteral("発注機関: ") + Labels[OrderName] + kCrLf + QStringLiteral("受注者名: ") + Labels[CompName] +
           kCrLf + kCrLf + kCrLf + QStringLiteral("読込元 : ") + indexPath + kCrLf + QStringLiteral("保存先 : ") +
           saveTo + kCrLf;
}

bool DeliveryImportSteps::RunImport(ImportOwner* owner, const QString& indexPath, const QString& saveTo) {
    ValuesCut = false;
    ImportFailed = false;
    Started = false;
    Findings = CErrorLogs();
    auto run = std::make_unique<CImportXML>();
    MediaDir = ImportText::FolderOf(indexPath.trimmed());
    FolderSaveTo = PathRule::RemoveTrailingSeparators(saveTo.trimmed());
    run->SetOwner(owner);
    run->SetINDEXDFileName(PathRule::FileNameOf(indexPath.trimmed()));
    run->SetMediaDir(MediaDir);
    run->SetSaveFolder(FolderSaveTo);
    run->SetFoldersMadeForRun(MadeFolders);
    // Lets a waiting cancel request arrive before the owner is asked. Stopping here means the run
    // never starts, so the folders made by the check are removed on the spot.
    QCoreApplication::processEvents();
    if (owner && owner->QuestionCancel()) {
        CreateLog = owner->CreateLog();
        DvD20::ImportJournal::RemoveEmptyLevels(MadeFolders);
        return false;
    }
    Started = true;
    // The database paths are set only when the run succeeds; a failure empties them, so they
    // cannot point at a task that was not made.
    if (run->ImportXML()) {
        FileName = DvD20::TaskFiles::DatabaseIn(FolderSaveTo);
        PhotoFileName = DvD20::TaskFiles::PhotoDatabaseIn(FolderSaveTo);
    } else {
        FileName.clear();
        PhotoFileName.clear();
        ImportFailed = true;
        // The folder page's folder goes with a run that did not make its task, stopped before it took
        // the folder too.
        DvD20::ImportJournal::RemoveEmptyLevels(MadeFolders);
    }
    QString log;
    // The run object ends with this method, so its findings are copied as shown text. Each one
    // starts with a line break in the log, which lets the headline be put in front.
    for (const auto& finding : run->ErrorLogs()) {
        const QString text = finding->ShownMessage();
        log += kCrLf + text;
        Findings.Add(0, 0, 0, finding->ErrType(), text);
    }
    ValuesCut = run->CutString();
    // An interruption line written by the run stands first.
    if (owner && !owner->CreateLog().isEmpty())
        log = owner->CreateLog() + log;
    // Failure outranks cut values: a failed run gets the error headline even when ValuesCut is
    // set. The finished text reads headline, the owner's interruption line, findings.
    if (ImportFailed)
        log = QStringLiteral("提出データの読み込み中にエラーが発生しました。") + kCrLf + kCrLf + log;
    else if (!ValuesCut)
        log = QStringLiteral("提出データの読み込みは正常に終了しました。") + kCrLf + log;
    else
        log = QStringLiteral(
                  "提出データの読み込みは終了しましたが、文字数の上限を超えた項目は切り詰めて読み込みました。") +
              kCrLf + log;
    CreateLog = log;
    return !ImportFailed;
}

}  // namespace DvXMLD2
