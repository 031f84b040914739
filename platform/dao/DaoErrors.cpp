// Jet's error numbers and texts, and the mapping of SQLite's failures onto them.
#include "platform/dao/DaoInternal.h"
#include "platform/base/ErrObject.h"

#include <QRegularExpression>

namespace dao {
namespace {

// Gives a failure its error number and Japanese text and puts both in the pending-error record.
// Text holds a template for each number, Description fills in its markers, and Raise records the
// result. RaiseEngine does this for SQLite: it picks the number from the result code and, where
// one code covers many failures, from the wording of the message, then ends in Raise. It reads the
// connection's last message, so it has to run before another call on that connection replaces it.
// KeepPendingError puts the record back as it was at the end of a scope.
QString Text(long number) {
    switch (number) {
    case 3001: return QStringLiteral("引数が無効です。");
    case 3010: return QStringLiteral("テーブル '|' は既に存在します。");
    case 3012: return QStringLiteral("オブジェクト '|' は既に存在します。");
    case 3020: return QStringLiteral("AddNew または Edit を使用せずに Update または CancelUpdate が使われています。");
    case 3021: return QStringLiteral("カレント レコードがありません。");
    case 3022:
        return QStringLiteral("インデックス、主キー、またはリレーションシップで値が重複しているので、テーブルを変更でき"
                              "ませんでした。重複する値のあるフィールドの値を変更するか、インデックスを削除してください"
                              "。または重複する値を使用できるように再定義してください。");
    case 3024: return QStringLiteral("ファイル '|' が見つかりません。");
    case 3026: return QStringLiteral("ディスクの空き容量が不足しています。");
    case 3027: return QStringLiteral("データベースまたはオブジェクトが読み取り専用なので、更新できません。");
    case 3034: return QStringLiteral("トランザクションを開始せずにコミットまたはロールバックしようとしました。");
    case 3043: return QStringLiteral("ディスクまたはネットワーク エラーです。");
    case 3044:
        return QStringLiteral("'|' "
                              "は正しいパスではありません。パス名が正しいか、ファイルが置かれているサーバーに接続されて"
                              "いるかを確認してください。");
    case 3049:
        return QStringLiteral(
            "データベース '|' を開けません。データベースとして認識できないか、ファイルが破損しています。");
    case 3045: return QStringLiteral("ファイル '|' を使用できませんでした。ファイルは既に使用されています。");
    case 3051:
        return QStringLiteral("ファイル '|' "
                              "を開けません。他のユーザーが排他的に使用しているか、データを表示または書き込むためのアク"
                              "セス許可が必要です。");
    case 3061: return QStringLiteral("パラメータが少なすぎます。| を指定してください。");
    case 3073: return QStringLiteral("更新可能なクエリであることが必要です。");
    // The one template with two markers: "|" takes the first argument and "|2" the second.
    // Description(3075, "a", "b") ends in "'a' の 構文エラー: b".
    case 3075: return QStringLiteral("クエリ式 '|' の 構文エラー: |2");
    case 3078: return QStringLiteral("入力テーブルまたはクエリ '|' が見つかりませんでした。");
    case 3131: return QStringLiteral("FROM 句の構文エラーです。");
    case 3163:
        return QStringLiteral("フィールドのサイズが小さすぎるため、入力しようとしたデータを格納できません。入力するデー"
                              "タを少なくしてください。");
    case 3167: return QStringLiteral("レコードは削除されています。");
    case 3191: return QStringLiteral("フィールド '|' を複数回定義することはできません。");
    case 3204: return QStringLiteral("データベースは既に存在します。");
    case 3218: return QStringLiteral("更新できません。現在ロックされています。");
    case 3219: return QStringLiteral("無効な操作です。");
    case 3265: return QStringLiteral("要求された名前または序数に対応する項目が、このコレクションに見つかりません。");
    case 3314: return QStringLiteral("フィールド '|' には値が必要です。このフィールドに値を入力してください。");
    case 3315: return QStringLiteral("フィールド '|' には長さ 0 の文字列を入力できません。");
    case 3343: return QStringLiteral("データベース形式 '|' を認識できません。");
    case 3349: return QStringLiteral("数値フィールドのオーバーフローです。");
    case 3356: return QStringLiteral("ファイル '|' は既に他のプロセスによって排他的に開かれています。");
    case 3420: return QStringLiteral("オブジェクトが無効か、設定されていません。");
    case 3421: return QStringLiteral("データ型変換エラーです。");
    case 3464: return QStringLiteral("抽出条件でデータ型が一致しません。");
    // A number without a template still gets a text, with the first argument in the brackets.
    default: return QStringLiteral("予期しないエラーです。(|)");
    }
}

}  // namespace

// A template without a marker ignores both arguments, and an empty argument leaves an empty pair
// of quotes. Description(3010, "T") gives "テーブル 'T' は既に存在します。".
QString Description(long number, const QString& arg, const QString& arg2) {
    // One pass over the template, so a "|" inside an inserted text (the statement, SQLite's own
    // message) stays as it is.
    const QString pattern = Text(number);
    QString text;
    for (int i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('|')) {
            text += pattern[i];
        } else if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('2')) {
            text += arg2;
            // The digit belongs to the marker; if it were not stepped over, it would be copied
            // after the second argument.
            ++i;
        } else {
            text += arg;
        }
    }
    return text;
}

KeepPendingError::KeepPendingError() : number(Err::Number()), description(Err::Description()), source(Err::Source()) {}

// A saved number of 0 means nothing was pending, so whatever was raised inside the scope is
// cleared. An error meant for the caller must therefore be raised after the scope has ended.
KeepPendingError::~KeepPendingError() {
    if (number)
        Err::Raise(number, description, source);
    else
        Err::Clear();
}

void Raise(long number, const QString& arg, const QString& arg2) {
    Err::Raise(number, Description(number, arg, arg2), QStringLiteral("DAO.Database"));
}

long RaiseEngine(sqlite3* db, int code, const QString& sql) {
    // Extended codes carry the primary code in their low byte: SQLITE_CONSTRAINT_PRIMARYKEY is
    // 1555, and 1555 & 0xFF is 19, SQLITE_CONSTRAINT. The full code is still needed below to
    // recognise a primary key.
    const int primary = code & 0xFF;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    // The file the connection works on, for the messages that name it.
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    // An in-memory database has no file name, so the name between the quotes is then empty.
    const QString fileName = file ? QString::fromUtf8(file) : QString();
    long number = errDiskIo;
    QString arg;
    QString arg2;
    // Reads back the names ConstraintName in DaoSchema.cpp gives the checks. The kind is exactly
    // two characters and the rest is the field, so dv_sz_a_b means kind "sz" and field "a_b".
    static const QRegularExpression checkName(QStringLiteral("CHECK constraint failed: dv_(\\w\\w)_(.*)$"));
    static const QRegularExpression notNull(QStringLiteral("NOT NULL constraint failed: [^.]*\\.(.*)$"));
    switch (primary) {
    case SQLITE_CONSTRAINT: {
        auto m = checkName.match(message);
        if (m.hasMatch()) {
            const QString kind = m.captured(1);
            arg = m.captured(2);
            // The "ty" checks have no branch of their own and end as a conversion error, as any
            // unlisted kind does.
            number = kind == QLatin1String("nz")   ? errZeroLength
                     : kind == QLatin1String("sz") ? errFieldTooSmall
                     : kind == QLatin1String("ov") ? errOverflow
                                                   : errConversion;
        } else if (auto n = notNull.match(message); n.hasMatch()) {
            number = errFieldRequired;
            arg = n.captured(1);
        } else if (message.startsWith(QLatin1String("UNIQUE")) || (code == SQLITE_CONSTRAINT_PRIMARYKEY)) {
            number = errDuplicateKey;
        } else {
            // Constraints the layer did not name, such as a CHECK from plain SQL or a foreign key,
            // end here.
            number = errConversion;
        }
        break;
    }
    case SQLITE_READONLY: number = errReadOnly; break;
    case SQLITE_FULL: number = errDiskFull; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Another process is writing the file (a holder that opened it exclusively keeps others from
        // opening it at all, which the open reports as such).
        number = errFileInUse;
        arg = fileName;
        break;
    case SQLITE_NOTADB:
        number = errUnrecognisedFormat;
        arg = fileName;
        break;
    case SQLITE_CORRUPT:
        number = errDamaged;
        arg = fileName;
        break;
    case SQLITE_CANTOPEN:
        number = errFileNotFound;
        arg = fileName;
        break;
    case SQLITE_IOERR:
    case SQLITE_PROTOCOL: number = errDiskIo; break;
    case SQLITE_RANGE:
        number = errTooFewParameters;
        // SQLite reports only that an index is out of range, not how many values are missing, so
        // the text asks for one.
        arg = QStringLiteral("1");
        break;
    case SQLITE_ERROR:
        if (message.startsWith(QLatin1String("no such table")) || message.startsWith(QLatin1String("no such view"))) {
            number = errTableNotFound;
            // Takes everything after the first colon, so "no such table: main.T" gives "main.T",
            // and the prefix of five characters is then cut off.
            arg = message.section(QLatin1Char(':'), 1).trimmed();
            if (arg.startsWith(QLatin1String("main.")))
                arg = arg.mid(5);
        } else if (message.contains(QLatin1String("already exists"))) {
            // An index name that is taken arrives here too; CreateIndex looks for this number and
            // raises its own error for it.
            number = errTableExists;
            arg = message.section(QLatin1Char(' '), 1, 1);
        } else if (message.startsWith(QLatin1String("duplicate column"))) {
            number = errFieldExists;
            arg = message.section(QLatin1Char(':'), 1).trimmed();
        } else {
            // Any other SQLITE_ERROR shows the statement and SQLite's own message side by side.
            number = errSyntaxInExpression;
            arg = sql;
            arg2 = message;
        }
        break;
    // Codes without a case, such as SQLITE_NOMEM, are reported as a disk error.
    default: number = errDiskIo; break;
    }
    Raise(number, arg, arg2);
    return number;
}

}  // namespace dao
