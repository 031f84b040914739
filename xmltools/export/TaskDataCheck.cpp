#include "xmltools/export/TaskDataCheck.h"

#include "platform/base/ErrObject.h"
#include "common/basFileExist.h"
#include "common/basFileIO.h"
#include "common/PathRule.h"
#include "taskdb/TaskFiles.h"
#include "xmltools/export/CExportXMLBORING_DATA.h"
#include "xmltools/export/DeliveredNames.h"
#include "xmltools/shared/mdlDBAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>

#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DvXMLD2 {

using mdlDBAccess::FieldText;

TaskDataCheck::TaskDataCheck(QWidget* owner, dao::Database& db, const QString& folder)
    : db_(db), folder_(folder), confirm_(std::make_unique<frmConfirm>(owner)) {
    confirm_->SetBtnType(2);
    confirm_->SetImageIcon(2);
}

TaskDataCheck::TaskDataCheck(Asker asker, dao::Database& db, const QString& folder)
    : db_(db), folder_(folder), asker_(std::move(asker)) {}

TaskDataCheck::~TaskDataCheck() { ForgetFolders(); }

bool TaskDataCheck::Run(const Parts& parts, const std::function<dao::Database()>& photo) {
    // The folders' listings are kept while the check runs; each is read again when its folder changed.
    listings_.emplace();
    const bool completed = (!parts.drawing || Drawings()) && (!parts.report || Reports()) &&
                           (!parts.survey || Survey()) && (!parts.boring || Geology()) &&
                           (!parts.photo || Photographs(photo));
    listings_.reset();
    ForgetFolders();
    Err::Clear();  // what failed is in the result, and said by Failure
    return completed || (passed_ && failure_.isEmpty());
}

TaskDataCheck::Answer TaskDataCheck::Ask(const QString& message, About about, const QString& file) {
    if (asker_)
        return asker_(message, about, file);
    // The box names the file the finding is about, as the task folder holds it, below the message.
    confirm_->SetMessage(file.isEmpty() ? message : message + QStringLiteral("\r\n\r\n") + file);
    const qint32 button = confirm_->ShowModal();
    // While the box was shown the user may have mended the task folder: its folders are looked at
    // anew, whatever their times of change say (a coarse clock stamps them).
    ForgetFolders();
    if (listings_) {
        listings_.reset();
        listings_.emplace();
    }
    return button == 0 ? Answer::IgnoreAll : button == 1 ? Answer::Ignore : Answer::Stop;
}

bool TaskDataCheck::GoesOn(Answer answer) {
    if (answer == Answer::Stop)
        return false;
    if (answer == Answer::IgnoreAll) {
        passed_ = true;
        return false;
    }
    return true;
}

QString TaskDataCheck::FileProblem(const QString& registered) const {
    const FileState state = LookAt(registered);
    if (state == FileState::Missing)
        return QStringLiteral("に登録されているファイルが見つかりません。");
    if (state == FileState::Unreadable)
        return QStringLiteral("に登録されているファイルを読み込めません。");
    return QString();
}

// The file is found as basFileIO::ResolvePathIgnoreCase finds it (each part as written when it is
// there, else the first entry of its folder that equals it without regard to case), at the cost of two
// questions to the kernel about the name in its folder, which is resolved and held open once; a name
// that is not there as written is looked up in the folder's listing, which the run reads once and
// again only when the folder changed. Whether the file can be read is asked without opening it:
// access(2) for the effective user (AT_EACCESS) makes the permission test an open for reading makes
// (mode bits, access lists, capabilities, security modules) at a fraction of the cost of an open and
// a close of each of tens of thousands of photographs. What it cannot foresee (a file system that
// refuses the open itself) the export's copy meets and names.
TaskDataCheck::FileState TaskDataCheck::LookAt(const QString& registered) const {
    const auto stateOf = [](int folder, const QByteArray& name, const struct stat& info) {
        if (!S_ISREG(info.st_mode))
            return FileState::Missing;
        return ::faccessat(folder, name.constData(), R_OK, AT_EACCESS) == 0 ? FileState::Readable
                                                                            : FileState::Unreadable;
    };
    struct stat info {};
    const qsizetype cut = registered.lastIndexOf(QLatin1Char('/'));
    QString found;
    if (cut > 0 && PlainName(registered)) {
        const TaskFolder& folder = FolderOf(registered.left(cut));
        const QString name = registered.mid(cut + 1);
        const QByteArray native = QFile::encodeName(name);
        if (folder.fd >= 0 && ::fstatat(folder.fd, native.constData(), &info, 0) == 0)
            return stateOf(folder.fd, native, info);
        found = PathRule::FindPath(folder.path + QLatin1Char('/') + name);
    } else {
        // A name of another shape ("..", "\\", blank parts) is looked up as it always was.
        found = basFileIO::ResolvePathIgnoreCase(folder_ + QLatin1Char('/') + registered);
    }
    const QByteArray native = QFile::encodeName(found);
    if (found.isEmpty() || ::stat(native.constData(), &info) != 0)
        return FileState::Missing;
    return stateOf(AT_FDCWD, native, info);
}

const TaskDataCheck::TaskFolder& TaskDataCheck::FolderOf(const QString& sub) const {
    auto kept = folders_.find(sub);
    if (kept == folders_.end()) {
        TaskFolder folder;
        folder.path = basFileIO::ResolvePathIgnoreCase(folder_ + QLatin1Char('/') + sub);
        // Held for the names looked up in it, without reading it: a folder that can only be searched
        // serves as well.
        folder.fd = ::open(QFile::encodeName(folder.path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        kept = folders_.insert(sub, folder);
    }
    return *kept;
}

void TaskDataCheck::ForgetFolders() {
    for (const TaskFolder& folder : std::as_const(folders_))
        if (folder.fd >= 0)
            ::close(folder.fd);
    folders_.clear();
}

bool TaskDataCheck::PlainName(const QString& registered) {
    // Each part between the "/" must be a name: not blank, not "." or "..".
    qsizetype start = 0;
    for (qsizetype i = 0; i <= registered.size(); ++i) {
        if (i < registered.size() && registered[i] != QLatin1Char('/')) {
            if (registered[i] == QLatin1Char('\\'))
                return false;
            continue;
        }
        const QStringView part = QStringView(registered).mid(start, i - start);
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        start = i + 1;
    }
    return true;
}

bool TaskDataCheck::RowFile(const QString& word, const QString& sub, const QString& name, NameRule rule,
                            bool nameRequired, const QString& row, const QString& rowFile) {
    if (name.isEmpty())
        return !nameRequired || Finding(word + QStringLiteral("にファイル名の登録されてないデータがあります。") + row,
                                        About::NoFileName, rowFile);
    const QString registered = sub.isEmpty() ? name : sub + QLatin1Char('/') + name;
    if (!sub.isEmpty()) {
        // A file that is not there, or cannot be read, is one finding: the check goes on with the next row.
        const QString problem = FileProblem(registered);
        if (!problem.isEmpty())
            return Finding(word + problem, About::RegisteredFile, registered);
    }
    const bool unnamed = rule == NameRule::Extension    ? DeliveredNames::Extension(name).isEmpty()
                         : rule == NameRule::AsItStands ? !DeliveredNames::IsDeliverable(name)
                                                        : false;
    return !unnamed || Unnamed(word, registered);
}

bool TaskDataCheck::Unnamed(const QString& word, const QString& file) {
    return Finding(word + QStringLiteral("に提出データ用ファイル名を作成できないファイルが登録されています。"),
                   About::RegisteredFile, file);
}

dao::Recordset TaskDataCheck::Open(dao::Database& db, const QString& sql, const QString& table,
                                   const dao::Params& params) {
    dao::Recordset rs = db.OpenRecordset(sql, params, dao::dbOpenSnapshot);
    if (rs)
        return rs;
    // A table the task does not hold has no rows (the recordset reads as empty): no failure.
    if (Err::Number() == dao::errTableNotFound)
        Err::Clear();
    else
        Failed(QStringLiteral("業務データの表 ") + table);
    return rs;
}

void TaskDataCheck::Failed(const QString& what) {
    const Err::Record error = Err::Take();
    failure_ = what + QStringLiteral(" を読み込めなかったため、確認できませんでした。") +
               (error.Description.isEmpty() ? QString() : QLatin1Char('(') + error.Description + QLatin1Char(')'));
}

bool TaskDataCheck::RunChecks(std::initializer_list<FileCheck> checks) {
    for (const FileCheck& c : checks) {
        const QString table = QString::fromLatin1(c.table);
        dao::Recordset rs = Open(db_, QStringLiteral("SELECT * FROM ") + table, table);
        if (!failure_.isEmpty())
            return false;
        if (rs.Eof() && c.noRows) {
            if (!Finding(QString::fromUtf8(c.noRows), About::EmptyPart))
                return false;
            continue;
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString row = c.rowName ? QStringLiteral("(") + QString::fromUtf8(c.rowWord) + QStringLiteral(" '") +
                                                FieldText(rs, QLatin1String(c.rowName)) + QStringLiteral("')")
                                          : QString();
            const QString rowFile = c.rowFile ? c.rowFile(rs) : QString();
            for (const RowField& f : c.files)
                if (!RowFile(QString::fromUtf8(f.word), QString::fromLatin1(f.folder),
                             FieldText(rs, QLatin1String(f.field)), NameRule::Extension, true, row, rowFile))
                    return false;
        }
    }
    return true;
}

// ---- The parts ---------------------------------------------------------------------------------------

bool TaskDataCheck::Drawings() {
    dao::Recordset rs = Open(db_, QStringLiteral("SELECT * FROM tDRAWING"), QStringLiteral("tDRAWING"));
    if (!failure_.isEmpty())
        return false;
    QList<QPair<QString, QString>> rows;  // file, output file
    for (; !rs.Eof(); rs.MoveNext())
        rows.append({FieldText(rs, QStringLiteral("ZumenFileName")), FieldText(rs, QStringLiteral("OutputFileName"))});
    if (rows.isEmpty() && !Finding(QStringLiteral("図面にファイルが１個も含まれていません。"), About::EmptyPart))
        return false;
    return DrawingRows(rows);
}

// Each drawing has its file, which is in the task, and an output file name the medium can carry and no
// other drawing has.
bool TaskDataCheck::DrawingRows(const QList<QPair<QString, QString>>& rows) {
    const QString word = QStringLiteral("図面");
    for (int i = 0; i < rows.size(); ++i) {
        const QString file = rows[i].first, output = rows[i].second;
        if (file.isEmpty()) {
            if (!RowFile(word, QString(), file, NameRule::None))
                return false;
            continue;
        }
        const QString registered = QStringLiteral("DRAWING/") + file;
        if (output.isEmpty()) {
            if (!Finding(QStringLiteral("図面に出力ファイル名の登録されてないデータがあります。"),
                         About::RegisteredFile, registered))
                return false;
        } else {
            if (!DeliveredNames::IsDeliverable(output) && !Unnamed(word, registered))
                return false;
            for (int j = i + 1; j < rows.size(); ++j) {
                if (rows[j].second == output) {
                    if (!Finding(QStringLiteral("図面に出力ファイル名が重複しているデータがあります。"),
                                 About::RegisteredFile, registered))
                        return false;
                    break;
                }
            }
        }
        if (!RowFile(word, QStringLiteral("DRAWING"), file, NameRule::None))
            return false;
    }
    return true;
}

bool TaskDataCheck::Reports() {
    return RunChecks({{"tREPORT", "報告書に標題が１個も含まれていません。", {{"reportfilename", "REPORT", "報告書"}}},
                      {"tREPORT_ORGFILES", nullptr, {{"FileName", "REPORT/ORG", "報告書オリジナルファイル"}}}});
}

bool TaskDataCheck::Survey() {
    if (!RunChecks({{"tSURVEY_INFO", "測量情報に標題が１個も含まれていません。", {}},
                    {"tSURV_RESULT_INFO", "測量成果に標題が１個も含まれていません。", {}}}))
        return false;
    // A result's files lie in the folders of its class and its kind of result.
    QHash<QString, QString> folders;  // infoID -> folder
    dao::Recordset infos = Open(db_, QStringLiteral("SELECT InfoID, ClassPath, ResultClassPath FROM tSURV_RESULT_INFO"),
                                QStringLiteral("tSURV_RESULT_INFO"));
    if (!failure_.isEmpty())
        return false;
    for (; !infos.Eof(); infos.MoveNext())
        folders.insert(FieldText(infos, QStringLiteral("InfoID")),
                       QStringLiteral("SURVEY/") + FieldText(infos, QStringLiteral("ClassPath")) + QLatin1Char('/') +
                           FieldText(infos, QStringLiteral("ResultClassPath")));
    const QString word = QStringLiteral("測量成果ファイル");
    dao::Recordset files =
        Open(db_, QStringLiteral("SELECT * FROM tSURV_RESULT_FILES"), QStringLiteral("tSURV_RESULT_FILES"));
    if (!failure_.isEmpty())
        return false;
    for (; !files.Eof(); files.MoveNext())
        if (!RowFile(word, folders.value(FieldText(files, QStringLiteral("InfoID"))),
                     FieldText(files, QStringLiteral("FileName")), NameRule::Extension))
            return false;
    return RunChecks({{"tSURVEY_DOC", nullptr, {{"FileName", "SURVEY/DOC", "測量-ドキュメント"}}}});
}

// The borings with their logs and simple logs, the core photographs, the ground tests with their data
// sheets, exchange files and specimen photographs, the result lists and the other files; then the
// borings' exchange data.
bool TaskDataCheck::Geology() {
    const bool listed = RunChecks(
        {{"tBORING",
          "ボーリング柱状図に標題が１個も含まれていません。",
          {{"PillarFile", "BORING/LOG", "電子柱状図ファイル"}, {"PillarSFile", "BORING/DRA", "電子簡略柱状図ファイル"}},
          "boringName",
          "ボーリング柱状図",
          &TaskDataCheck::ExchangeFile},
         {"tBORING_PIC", "コア写真に標題が１個も含まれていません。", {{"PicFileName", "BORING/PIC", "コア写真"}}},
         {"tBORING_GTST", "土質試験及び地盤調査に標題が１個も含まれていません。", {}},
         {"tBORING_GTST_ANY",
          nullptr,
          {{"TSFileName", "BORING/TEST", "土質試験及び地盤調査-電子データシートファイル"},
           {"ORGFileName", "BORING/TEST/ORG", "土質試験及び地盤調査-データシート交換用データファイル"}}},
         {"tBORING_GTST_ANYPIC",
          nullptr,
          {{"FileName", "BORING/TEST/TESTPIC", "土質試験及び地盤調査-デジタル試料供試体写真ファイル"}}},
         {"tBORING_ST", "土質試験結果一覧に標題が１個も含まれていません。", {}},
         {"tBORING_OTHRS_ELECFILES",
          nullptr,
          {{"FileName", "BORING/OTHRS", "その他の地質調査資料-電子データファイル"}}}});
    return listed && ExchangeData();
}

QString TaskDataCheck::ExchangeFile(dao::Recordset& rs) {
    const QString file = CExportXMLBORING_DATA::ExchangeFileName(FieldText(rs, QStringLiteral("BoringFile")),
                                                                 FieldText(rs, QStringLiteral("boringNo")));
    return file.isEmpty() ? QString() : QStringLiteral("BORING/DATA/") + file;
}

// Each boring has the title its exchange file is written from (a title's dataid is its boring's
// boringid): without it the file BORING.XML names would be missing on the medium.
bool TaskDataCheck::ExchangeData() {
    dao::Recordset titles =
        Open(db_, QStringLiteral("SELECT dataid FROM tBORING_DATA_A"), QStringLiteral("tBORING_DATA_A"));
    if (!failure_.isEmpty())
        return false;
    QSet<QString> titled;
    for (; !titles.Eof(); titles.MoveNext())
        titled.insert(FieldText(titles, QStringLiteral("dataid")));
    dao::Recordset borings =
        Open(db_, QStringLiteral("SELECT boringid, boringName, boringNo, BoringFile FROM tBORING ORDER BY vno"),
             QStringLiteral("tBORING"));
    if (!failure_.isEmpty())
        return false;
    for (; !borings.Eof(); borings.MoveNext()) {
        if (titled.contains(FieldText(borings, QStringLiteral("boringid"))))
            continue;
        if (!Finding(QStringLiteral("ボーリング柱状図 '") + FieldText(borings, QStringLiteral("boringName")) +
                         QStringLiteral("' にはボーリング交換用データ(標題情報)がないため、ボーリング交換用データ"
                                        "ファイルを作成できません。"),
                     About::RegisteredFile, ExchangeFile(borings)))
            return false;
    }
    return true;
}

// At least one photograph is delivered: after that finding the check ends, and only a stop fails it.
// A task without a photo database holds no photographs. Each photograph delivered, and each of its
// reference drawings, is in the task and readable, with a name the medium can carry.
bool TaskDataCheck::Photographs(const std::function<dao::Database()>& openPhoto) {
    const QString none = QStringLiteral("ファイルには提出写真が 1 枚も含まれていません。");
    if (!basFileExist::FileExists(DvD20::TaskFiles::PhotoDatabaseIn(folder_))) {
        passed_ = Ask(none, About::EmptyPart) != Answer::Stop;
        return false;
    }
    dao::Database photo = openPhoto ? openPhoto() : dao::Database();
    if (!photo) {
        Failed(QStringLiteral("写真のデータベース ") + DvD20::TaskFiles::PhotoDatabaseIn(folder_));
        return false;
    }
    // Whether any photograph is delivered: the first row tells.
    dao::Recordset any =
        Open(photo, QStringLiteral("SELECT * FROM tPicInfo WHERE folderid > 0 LIMIT 1"), QStringLiteral("tPicInfo"));
    if (!failure_.isEmpty())
        return false;
    const bool noPhotograph = any.Eof();
    any.Close();
    if (noPhotograph) {
        passed_ = Ask(none, About::EmptyPart) != Answer::Stop;
        return false;
    }
    const auto registered = [&](const QString& sub, const QString& name, const QString& word) {
        return RowFile(word, sub, name, NameRule::AsItStands, false);
    };
    dao::Recordset photos =
        Open(photo, QStringLiteral("SELECT picinfoid, picfilename FROM tPicInfo WHERE flagsxmlexport <> 0"),
             QStringLiteral("tPicInfo"));
    if (!failure_.isEmpty())
        return false;
    // The reference drawings of every photograph, read in one go when the first photograph has passed
    // (where a query of its own drawings was made before); each photograph's in stored order, as that
    // query gave them.
    std::optional<QHash<QString, QStringList>> drawingsOf;
    for (; !photos.Eof(); photos.MoveNext()) {
        if (!registered(QStringLiteral("PHOTO/PIC"), FieldText(photos, QStringLiteral("picfilename")),
                        QStringLiteral("写真")))
            return false;
        if (!drawingsOf) {
            drawingsOf.emplace();
            dao::Recordset drawings = Open(photo, QStringLiteral("SELECT picinfoid, drafilename FROM tPicInfoDra"),
                                           QStringLiteral("tPicInfoDra"));
            if (!failure_.isEmpty())
                return false;
            for (; !drawings.Eof(); drawings.MoveNext())
                (*drawingsOf)[FieldText(drawings, QStringLiteral("picinfoid"))].append(
                    FieldText(drawings, QStringLiteral("drafilename")));
        }
        // A photograph without an identity has no drawings: none equals it.
        const QString id = FieldText(photos, QStringLiteral("picinfoid"));
        for (const QString& drawing : id.isEmpty() ? QStringList() : drawingsOf->value(id))
            if (!registered(QStringLiteral("PHOTO/DRA"), drawing, QStringLiteral("写真の参考図")))
                return false;
    }
    return true;
}

}  // namespace DvXMLD2
