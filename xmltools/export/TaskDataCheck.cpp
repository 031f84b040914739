#include "xmltools/export/TaskDataCheck.h"

#include "platform/base/ErrObject.h"
#include "common/basFileIO.h"
#include "xmltools/shared/mdlDBAccess.h"

#include <QFileInfo>
#include <QList>
#include <QPair>

namespace DvXMLD2 {

using mdlDBAccess::FieldText;

TaskDataCheck::TaskDataCheck(QWidget* owner, dao::Database& db, const QString& folder)
    : db_(db), folder_(folder), confirm_(owner) {
    confirm_.SetBtnType(2);
    confirm_.SetImageIcon(2);
}

TaskDataCheck::Answer TaskDataCheck::Ask(const QString& message) {
    confirm_.SetMessage(message);
    const qint32 button = confirm_.ShowModal();
    return button == 0 ? IgnoreAll : button == 1 ? Ignore : Stop;
}

bool TaskDataCheck::GoesOn(Answer answer) {
    if (answer == Stop)
        return false;
    if (answer == IgnoreAll) {
        passed_ = true;
        return false;
    }
    return true;
}

bool TaskDataCheck::Missing(const QString& sub, const QString& name) const {
    return !QFileInfo(basFileIO::ResolvePathIgnoreCase(folder_ + QLatin1Char('/') + sub + QLatin1Char('/') + name))
                .isFile();
}

dao::Recordset TaskDataCheck::Open(const QString& sql) {
    dao::Recordset rs = db_.OpenRecordset(sql, {}, dao::dbOpenSnapshot);
    Err::Clear();  // marked failed below: the check does not pass
    if (!rs)
        failed_ = true;
    return rs;
}

bool TaskDataCheck::RunChecks(std::initializer_list<FileCheck> checks) {
    for (const FileCheck& c : checks) {
        dao::Recordset rs = Open(QString::fromUtf8(c.sql));
        if (failed_)
            return false;
        if (rs.Eof() && c.noRows) {
            if (!Finding(QString::fromUtf8(c.noRows)))
                return false;
            continue;
        }
        if (!c.field)
            continue;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString name = FieldText(rs, QLatin1String(c.field));
            if (name.isEmpty()) {
                if (!Finding(QString::fromUtf8(c.emptyName)))
                    return false;
                continue;
            }
            if (c.folder && Missing(QString::fromUtf8(c.folder), name))
                if (!Finding(QString::fromUtf8(c.missingFile)))
                    return false;
        }
    }
    return true;
}

// ---- The parts ---------------------------------------------------------------------------------------

bool TaskDataCheck::Drawings() {
    dao::Recordset rs = Open(QStringLiteral("SELECT * FROM tDRAWING"));
    if (failed_)
        return false;
    QList<QPair<QString, QString>> rows;  // file, output file
    for (; !rs.Eof(); rs.MoveNext())
        rows.append({FieldText(rs, QStringLiteral("ZumenFileName")), FieldText(rs, QStringLiteral("OutputFileName"))});
    if (rows.isEmpty() && !Finding(QStringLiteral("図面にファイルが１個も含まれていません。")))
        return false;
    return DrawingRows(rows);
}

// Each drawing has its file, which is in the task, and an output file name no other drawing has.
bool TaskDataCheck::DrawingRows(const QList<QPair<QString, QString>>& rows) {
    for (int i = 0; i < rows.size(); ++i) {
        const QString file = rows[i].first, output = rows[i].second;
        if (file.isEmpty()) {
            if (!Finding(QStringLiteral("図面にファイル名の登録されてないデータがあります。")))
                return false;
            continue;
        }
        if (output.isEmpty()) {
            if (!Finding(QStringLiteral("図面に出力ファイル名の登録されてないデータがあります。")))
                return false;
        } else {
            for (int j = i + 1; j < rows.size(); ++j) {
                if (rows[j].second == output) {
                    if (!Finding(QStringLiteral("図面に出力ファイル名が重複しているデータがあります。")))
                        return false;
                    break;
                }
            }
        }
        if (Missing(QStringLiteral("DRAWING"), file) &&
            !Finding(QStringLiteral("図面に登録されているファイルが見つかりません。")))
            return false;
    }
    return true;
}

bool TaskDataCheck::Reports() {
    return RunChecks(
        {{"SELECT * FROM tREPORT", "reportfilename", "REPORT", "報告書に標題が１個も含まれていません。",
          "報告書にファイル名の登録されてないデータがあります。", "報告書に登録されているファイルが見つかりません。"},
         {"SELECT * FROM tREPORT_ORGFILES", "FileName", "REPORT/ORG", nullptr,
          "報告書オリジナルファイルにファイル名の登録されてないデータがあります。",
          "報告書オリジナルファイルに登録されているファイルが見つかりません。"}});
}

bool TaskDataCheck::Survey() {
    return RunChecks(
        {{"SELECT * FROM tSURVEY_INFO", nullptr, nullptr, "測量情報に標題が１個も含まれていません。", "", ""},
         {"SELECT * FROM tSURV_RESULT_INFO", nullptr, nullptr, "測量成果に標題が１個も含まれていません。", "", ""},
         {"SELECT * FROM tSURV_RESULT_FILES", "FileName", nullptr, nullptr,
          "測量成果ファイルにファイル名の登録されてないデータがあります。", ""},
         {"SELECT * FROM tSURVEY_DOC", "FileName", "SURVEY/DOC", nullptr,
          "測量-ドキュメントにファイル名の登録されてないデータがあります。",
          "測量-ドキュメントに登録されているファイルが見つかりません。"}});
}

// The borings with their logs, the core photographs, the ground tests with their files and the
// result lists.
bool TaskDataCheck::Geology() {
    if (!BoringLogs())
        return false;
    if (!RunChecks(
            {{"SELECT * FROM tBORING_PIC", "PicFileName", "BORING/PIC", "コア写真に標題が１個も含まれていません。",
              "コア写真にファイル名の登録されてないデータがあります。",
              "コア写真に登録されているファイルが見つかりません。"},
             {"SELECT * FROM tBORING_GTST", nullptr, nullptr, "土質試験及び地盤調査に標題が１個も含まれていません。",
              "", ""}}))
        return false;
    if (!GroundTestFiles())
        return false;
    return RunChecks(
        {{"SELECT * FROM tBORING_ST", nullptr, nullptr, "土質試験結果一覧に標題が１個も含まれていません。", "", ""}});
}

// Each boring's log and simple log: named, and in the task.
bool TaskDataCheck::BoringLogs() {
    dao::Recordset rs = Open(QStringLiteral("SELECT * FROM tBORING"));
    if (failed_)
        return false;
    if (rs.Eof() && !Finding(QStringLiteral("ボーリング柱状図に標題が１個も含まれていません。")))
        return false;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString pillar = FieldText(rs, QStringLiteral("PillarFile"));
        if (pillar.isEmpty()) {
            if (!Finding(QStringLiteral("電子柱状図ファイルにファイル名の登録されてないデータがあります。")))
                return false;
        } else if (Missing(QStringLiteral("BORING/LOG"), pillar)) {
            if (!Finding(QStringLiteral("電子柱状図ファイルに登録されているファイルが見つかりません。")))
                return false;
        }
        const QString simple = FieldText(rs, QStringLiteral("PillarSFile"));
        if (simple.isEmpty()) {
            if (!Finding(QStringLiteral("電子簡略柱状図ファイルにファイル名の登録されてないデータがあります。")))
                return false;
        } else if (Missing(QStringLiteral("BORING/DRA"), simple)) {
            if (!Finding(QStringLiteral("電子簡略柱状図ファイルに登録されているファイルが見つかりません。")))
                return false;
        }
    }
    return true;
}

// Each ground test's data sheet and exchange file are named.
bool TaskDataCheck::GroundTestFiles() {
    dao::Recordset any = Open(QStringLiteral("SELECT * FROM tBORING_GTST_ANY"));
    if (failed_)
        return false;
    for (; !any.Eof(); any.MoveNext()) {
        if (FieldText(any, QStringLiteral("TSFileName")).isEmpty() &&
            !Finding(QStringLiteral("土質試験及び地盤調査-"
                                    "電子データシートファイルにファイル名の登録されてないデータがあります。")))
            return false;
        if (FieldText(any, QStringLiteral("ORGFileName")).isEmpty() &&
            !Finding(QStringLiteral("土質試験及び地盤調査-"
                                    "データシート交換用データファイルにファイル名の登録されてないデータがあります。")))
            return false;
    }
    return true;
}

// At least one photograph is delivered; after this finding the check ends, and only a stop fails it.
bool TaskDataCheck::Photographs(dao::Database& photo) {
    if (!photo) {
        failed_ = true;
        return false;
    }
    dao::Recordset rs =
        photo.OpenRecordset(QStringLiteral("SELECT * FROM tPicInfo WHERE folderid > 0"), {}, dao::dbOpenSnapshot);
    Err::Clear();  // marked failed below: the check does not pass
    if (!rs) {
        failed_ = true;
        return false;
    }
    const bool none = rs.Eof();
    rs.Close();
    if (none) {
        passed_ = Ask(QStringLiteral("ファイルには提出写真が 1 枚も含まれていません。")) != Stop;
        return false;
    }
    return true;
}

}  // namespace DvXMLD2
