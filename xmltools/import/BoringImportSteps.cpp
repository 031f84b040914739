#include "xmltools/import/BoringImportSteps.h"

#include "common/PathRule.h"
#include "common/basErrTrap.h"
#include "common/basFileIO.h"
#include "common/mdlAppCommon.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "platform/dao/Dao.h"
#include "platform/xml/DvXml.h"
#include "taskdb/ImportJournal.h"
#include "xmltools/import/CImportBORINGXML.h"
#include "xmltools/import/CImportXMLBORING.h"
#include "xmltools/import/DeliveryImportSteps.h"
#include "xmltools/shared/ImportOwner.h"
#include "xmltools/import/ImportText.h"
#include "platform/base/LineBreak.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QLocale>

#include <algorithm>

namespace DvXMLD2 {

namespace {

QString ChildText(const DvXml::Node& parent, const QString& name) {
    for (const DvXml::Node& child : parent.childNodes()) {
        if (child.nodeName() == name)
            return child.text();
    }
    return QString();
}

// A file's bytes as a disk takes them: rounded up to whole blocks.
quint64 OnDisk(qint64 size) {
    constexpr quint64 kBlock = 4096;
    return (quint64(std::max<qint64>(size, 0)) + kBlock - 1) / kBlock * kBlock + kBlock;
}

}  // namespace

bool BoringImportSteps::CheckBoringXML(const QString& path) {
    Labels.fill(QString());
    const int warn = MsgBox::vbExclamation;
    const QString found = ImportText::ExistingFile(path);
    if (found.isEmpty()) {
        MsgBox::Show(QStringLiteral("ファイルが見つかりません。"), warn, Caption, BoxOwner);
        return false;
    }
    // A geology part without BORING.XML (a task without borings) is chosen by one of its lists.
    if (CImportXMLBORING::GeologyFolderOf(found).isEmpty()) {
        MsgBox::Show(QStringLiteral("ファイルは BORING.XML ではありません。") + kCrLf +
                         QStringLiteral("BORING.XMLを選択してください。"),
                     warn, Caption, BoxOwner);
        return false;
    }
    DvXml::Document doc;
    if (!DeliveryImportSteps::LoadShown(doc, found, Caption, BoxOwner))
        return false;
    for (const DvXml::Node& child : doc.documentElement().childNodes()) {
        const QString tag = child.nodeName();
        if (tag == QStringLiteral("ソフトウェア情報")) {
            const QString soft = ChildText(child, QStringLiteral("ソフトウェア名"));
            if (!soft.isEmpty())
                Labels[SoftwareName] = soft;
        } else if (tag == QStringLiteral("ボーリング情報") && Labels[BoringName].isEmpty()) {
            const QString name = ChildText(child, QStringLiteral("ボーリング名"));
            if (!name.isEmpty())
                Labels[BoringName] = name;
            const QString comment = ChildText(child, QStringLiteral("ボーリングコメント"));
            if (!comment.isEmpty())
                Labels[BoringComment] = comment;
        } else if (tag == QStringLiteral("コメント")) {
            Labels[Comment] = child.text();
        }
    }
    return true;
}

QString BoringImportSteps::ProposeTarget() const { return DeliveryImportSteps::ProposeTarget(Labels[BoringComment]); }

bool BoringImportSteps::CheckSaveFolder(const QString& path, const QString& boringFolder) {
    DeliveryImportSteps delivery;
    delivery.Caption = Caption;
    delivery.BoxOwner = BoxOwner;
    const bool accepted = delivery.CheckSaveFolder(path, boringFolder);
    MadeFolders << delivery.MadeFolders;
    return accepted;
}

bool BoringImportSteps::CheckReplaceSource(const QString& boringFolder, const QString& currentKojiFile) {
    const QString refusal = CImportBORINGXML::ReplaceRefusal(boringFolder, PathRule::FolderOf(currentKojiFile));
    if (refusal.isEmpty())
        return true;
    MsgBox::Show(refusal, MsgBox::vbExclamation, Caption, BoxOwner);
    return false;
}

quint64 BoringImportSteps::RequiredBytes(const QString& mediaDir) {
    const QString tpl = mdlAppCommon::GetAppPath() + QStringLiteral("/design.tpl");
    quint64 bytes = OnDisk(QFileInfo(tpl).size());
    if (mediaDir.isEmpty() || !QFileInfo(mediaDir).isDir())
        return bytes;
    // The readers list what a run copies as they read the medium into a task's database: they read it
    // into a scratch one, made as the run makes the task's, asking and showing nothing. The space is
    // that database's and the listed files' that are there.
    QTemporaryDir scratch;
    const QString db = scratch.path() + QStringLiteral("/design.dt");
    if (!scratch.isValid() || !QFile::copy(tpl, db))
        return bytes;
    QFile(db).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    CImportXMLBORING reader;
    {
        dao::Workspace ws = dao::DBEngine::DefaultWorkspace();
        dao::Database task = ws.OpenDatabase(db, true, false);
        if (!task) {
            Err::Clear();  // no database to read into: the template's size alone
            return bytes;
        }
        reader.SetQuiet(true);
        reader.SetWorkspace(ws);
        reader.SetDatabase(task);
        reader.SetXMLFile(mediaDir + QStringLiteral("/BORING.XML"));
        reader.SetSaveFolder(scratch.path());
        reader.SetMediaDirs({mediaDir});
        reader.SetBoringOnly(true);
        reader.ImportXML();
        Err::Clear();  // a file that cannot be read is the run's to say
        task.Close();
    }
    bytes = OnDisk(QFileInfo(db).size());
    QString root = PathRule::RemoveTrailingSeparators(mediaDir);
    if (PathRule::FileNameOf(root) == QLatin1String("BORING"))
        root = PathRule::FolderOf(root);
    QSet<QString> counted;
    for (const auto& file : reader.Files()) {
        const QString source =
            ImportText::ExistingFile(PathRule::JoinInside(root, ImportText::Relative(file->SrcFileName)));
        if (!source.isEmpty() && !counted.contains(file->FileName.toCaseFolded())) {
            counted.insert(file->FileName.toCaseFolded());
            bytes += OnDisk(QFileInfo(source).size());
        }
    }
    return bytes;
}

void BoringImportSteps::ShowMediaInfo(const QString& folder, const QString& boringXml, QString& kind,
                                      QString& required) const {
    kind.clear();
    required.clear();
    const QString root = basFileIO::GetDriveRoot(folder);
    if (root.isEmpty()) {
        basErrTrap::ShowErrorMessage();
        return;
    }
    kind = DeliveryImportSteps::DriveKindText(root);
    const quint64 free = basFileIO::IsDriveReady(root) ? basFileIO::GetDiskFreeBytes(root) : 0;
    const quint64 need = RequiredBytes(CImportXMLBORING::GeologyFolderOf(boringXml.trimmed()));
    const QString units = basFileIO::FormatByteSize(QVariant::fromValue(need));
    const QString bytes = QLocale(QLocale::English).toString(need) + QStringLiteral(" バイト");
    required = units == bytes ? bytes : units + QStringLiteral(" (") + bytes + QLatin1Char(')');
    if (free < need)
        MsgBox::Show(QStringLiteral("空き容量が足りない可能性があります。"), MsgBox::vbExclamation, Caption, BoxOwner);
}

QString BoringImportSteps::Summary(const QString& boringXml, const QString& saveTo) const {
    return QStringLiteral("ボーリング名: ") + Labels[BoringName] + kCrLf + QStringLiteral("ﾎﾞｰﾘﾝｸﾞｺﾒﾝﾄ: ") +
           Labels[BoringComment] + kCrLf + QStringLiteral("ソフトウェア名: ") + Labels[SoftwareName] + kCrLf +
           QStringLiteral("コメント: ") + Labels[Comment] + kCrLf + kCrLf + QStringLiteral("読込元 : ") + boringXml +
           kCrLf + QStringLiteral("保存先 : ") + saveTo + kCrLf;
}

bool BoringImportSteps::RunImport(ImportOwner* owner, const QString& boringXml, bool replace,
                                  const QString& currentKojiFile, const QString& saveTo) {
    ValuesCut = false;
    ImportFailed = false;
    Started = false;
    Findings = CErrorLogs();
    CreateLog.clear();
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    CImportBORINGXML run;
    MediaDir = CImportXMLBORING::GeologyFolderOf(boringXml.trimmed());
    FolderSaveTo = replace ? PathRule::FolderOf(currentKojiFile) : PathRule::RemoveTrailingSeparators(saveTo.trimmed());
    run.SetOwner(owner);
    run.SetMediaDir(MediaDir);
    run.SetSaveFolder(FolderSaveTo);
    run.SetFoldersMadeForRun(MadeFolders);
    run.SetReadType(replace ? CImportBORINGXML::Replace : CImportBORINGXML::NewTask);
    QCoreApplication::processEvents();
    if (owner && owner->QuestionCancel()) {
        QGuiApplication::restoreOverrideCursor();
        CreateLog = owner->CreateLog();
        DvD20::ImportJournal::RemoveEmptyLevels(MadeFolders);
        return false;
    }
    Started = true;
    ImportFailed = !run.ImportXML();
    // The folder page's folder goes with a run that did not make its task, stopped before it took the
    // folder too.
    if (ImportFailed)
        DvD20::ImportJournal::RemoveEmptyLevels(MadeFolders);
    QString log;
    for (const auto& finding : run.ErrorLogs()) {
        const QString text = finding->ShownMessage();
        log += kCrLf + text;
        Findings.Add(0, 0, 0, finding->ErrType(), text);
    }
    ValuesCut = run.CutString();
    QGuiApplication::restoreOverrideCursor();
    if (owner && !owner->CreateLog().isEmpty())
        log = owner->CreateLog() + log;
    if (ImportFailed)
        log = QStringLiteral("データの読み込み中にエラーが発生しました。") + kCrLf + kCrLf + log;
    else if (ValuesCut)
        log = QStringLiteral("データの読み込みは終了しましたが、文字数の上限を超えた項目は切り詰めて読み込みました。") +
              kCrLf + log;
    else if (Findings.Count() == 0)
        log = QStringLiteral("データの読み込みは正常に終了しました。") + kCrLf + log;
    else
        log = QStringLiteral("データの読み込みを終了しました。以下の項目を確認して下さい。") + kCrLf + log;
    CreateLog = log;
    return !ImportFailed;
}

}  // namespace DvXMLD2
