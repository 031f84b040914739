#include "xmltools/import/ImportText.h"

#include "common/FileSteps.h"
#include "common/PathRule.h"
#include "common/StringTable.h"
#include "common/basFileExist.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"
#include "taskdb/mdlDBAccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace DvXMLD2::ImportText {

QStringList Columns(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(',')); }

QStringList Names(long first, long last) {
    QStringList names;
    for (long n = first; n <= last; ++n)
        names << StringTable::Text(QStringLiteral("DvXMLD2"), n);
    return names;
}

QString Value(const DvXml::Node& element) {
    if (!element.hasChildNodes())
        return QString();
    return element.firstChild().text();
}

QString AttributeNoCase(const DvXml::Node& element, const QString& name) {
    for (const DvXml::Node& attribute : element.attributes()) {
        if (attribute.nodeName().compare(name, Qt::CaseInsensitive) == 0)
            return attribute.nodeValue();
    }
    return QString();
}

QString CutText(const QString& text, bool& cut, int max) {
    if (max > 0 && text.size() > max) {
        cut = true;
        return text.left(max);
    }
    return text;
}

QString DateText(const QString& text) {
    if (text.size() != 10)
        return text;
    return text.mid(0, 4) + text.mid(5, 2) + text.mid(8, 2);
}

qint32 LeadingNumber(const QString& text) {
    int i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    int end = i;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
        ++end;
    bool dot = false;
    int digits = 0;
    while (end < text.size() &&
           ((text[end].isDigit() && text[end].unicode() < 128) || (!dot && text[end] == QLatin1Char('.')))) {
        if (text[end] == QLatin1Char('.'))
            dot = true;
        else
            ++digits;
        ++end;
    }
    if (digits == 0)
        return 0;
    const double value = text.mid(i, end - i).toDouble();
    if (!std::isfinite(value) || value > 2147483647.0 || value < -2147483648.0)
        return 0;
    return static_cast<qint32>(std::nearbyint(value));
}

QString FolderOf(const QString& path) {
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.left(cut);
}

QString Relative(const QString& srcFileName) {
    QString rel = srcFileName;
    if (rel.startsWith(QLatin1Char('/')) || rel.startsWith(QLatin1Char('\\')))
        rel.remove(0, 1);
    return rel;
}

QString ExistingFile(const QString& path) {
    if (path.isEmpty())
        return QString();
    const QString found = PathRule::FindPath(path);
    return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

QString FoldPath(const QString& path) { return QDir::cleanPath(path).toLower(); }

void AddFolder(QStringList& folders, const QString& folder) {
    if (folder.isEmpty())
        return;
    for (const QString& known : folders) {
        if (known.compare(folder, Qt::CaseInsensitive) == 0)
            return;
    }
    folders << folder;
}

bool Renumber(dao::Database& db, const QString& table, const QString& key, const QString& select,
              const QVariantList& params) {
    QList<QVariantList> keys;
    if (!db.Execute(select, params, dao::dbFailOnError, &keys))
        return false;
    for (int i = 0; i < keys.size(); ++i)
        if (!db.Execute(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET vno = ? WHERE ") + key +
                            QStringLiteral(" = ?"),
                        {i + 1, keys.at(i).value(0)}))
            return false;
    return true;
}

QString UnreadablePart(const QString& kind, const QString& path, const QString& rootName, const QString& version) {
    const QString head =
        kind + QLatin1Char('[') + PathRule::FileNameOf(path) + QStringLiteral("]を読み込めませんでした。");
    DvXml::Document doc;
    if (!doc.load(path)) {
        const DvXml::ParseError& e = doc.parseError();
        return head + QLatin1Char('(') + QString::number(e.line) + QStringLiteral("行目: ") + e.reason +
               QLatin1Char(')');
    }
    const DvXml::Node root = doc.documentElement();
    if (root.nodeName() != rootName ||
        (!version.isEmpty() && AttributeNoCase(root, QStringLiteral("DTD_version")) != version))
        return head;
    return QString();
}

namespace {

struct SurveyClass {
    const char* name;
    const char* folder;
    const char* file;
};

const SurveyClass kSurveyClasses[kSurveyClassCount] = {
    {"基準点測量", "KITEN", "SURV_KTN.XML"}, {"水準測量", "SUIJUN", "SURV_SJN.XML"},
    {"地形測量", "CHIKEI", "SURV_CHI.XML"},  {"路線測量", "ROSEN", "SURV_RSN.XML"},
    {"河川測量", "KASEN", "SURV_KSN.XML"},   {"用地測量", "YOUCHI", "SURV_YCH.XML"},
};

}  // namespace

QString SurveyClassName(int k) {
    return k >= 0 && k < kSurveyClassCount ? QString::fromUtf8(kSurveyClasses[k].name) : QString();
}

QString SurveyClassFolder(int k) {
    return k >= 0 && k < kSurveyClassCount ? QLatin1String(kSurveyClasses[k].folder) : QString();
}

QString SurveyClassFile(int k) {
    return k >= 0 && k < kSurveyClassCount ? QLatin1String(kSurveyClasses[k].file) : QString();
}

QString ShownOnMedium(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    const qsizetype at = clean.lastIndexOf(QStringLiteral("/BORING/"), -1, Qt::CaseInsensitive);
    return at >= 0 ? clean.mid(at + 1) : PathRule::FileNameOf(clean);
}

QString UnreadableFile(const QString& shown, const DvXml::ParseError& e) {
    // libxml2's numbers of a text that is not in the encoding it declares, or of an encoding it does
    // not know.
    enum : long {
        kInvalidChar = 9,
        kUnknownEncoding = 31,
        kUnsupportedEncoding = 32,
        kEncodingName = 79,
        kInvalidEncoding = 81,
        kConversionFailed = 6003
    };
    QString what;
    QString detail = e.reason;
    switch (e.errorCode) {
    case DvXml::kErrFileNotFound:
    case DvXml::kErrFileUnreadable: {
        // The system's own reason, as the file stands now.
        const int fd = ::open(QFile::encodeName(e.url).constData(), O_RDONLY | O_CLOEXEC);
        const int error = fd < 0 ? errno : 0;
        if (fd >= 0)
            ::close(fd);
        what = e.errorCode == DvXml::kErrFileNotFound || error == ENOENT ? QStringLiteral("ファイルが見つかりません。")
                                                                         : QStringLiteral("ファイルを開けません。");
        if (error != 0)
            detail = FileSteps::SystemReason(error);
        return QStringLiteral("ファイル ") + shown + QStringLiteral(" を読み込めません。") + what + QLatin1Char('(') +
               detail + QLatin1Char(')');
    }
    case kInvalidChar:
    case kUnknownEncoding:
    case kUnsupportedEncoding:
    case kEncodingName:
    case kInvalidEncoding:
    case kConversionFailed:
        what = QStringLiteral("文字コードが XML 宣言の encoding と合っていないか、読めない文字があります。");
        break;
    default: what = QStringLiteral("XML の書式が正しくありません。"); break;
    }
    if (e.line > 0)
        detail += QStringLiteral(", ") + QString::number(e.line) + QStringLiteral("行目");
    return QStringLiteral("ファイル ") + shown + QStringLiteral(" を読み込めません。") + what + QLatin1Char('(') +
           detail + QLatin1Char(')');
}

QString DatabaseReason() {
    const Err::Record error = Err::Take();
    return error.Description.isEmpty() ? FileSteps::SystemReason(EIO) : error.Description;
}

QString WorkDatabaseFailure(int n, const QString& file) {
    return QStringLiteral("作業データベースが開けません(") + QString::number(n) +
           QStringLiteral(")。読み込みを中止します。(") + file + QStringLiteral(": ") + DatabaseReason() +
           QLatin1Char(')');
}

dao::Database OpenTaskDatabase(const QString& path, const QString& caption) {
    const int style = MsgBox::vbExclamation | MsgBox::vbOKOnly;
    if (!basFileExist::FileExists(path)) {
        MsgBox::Show(QStringLiteral("データファイルが見つかりません。"), style, caption);
        return {};
    }
    dao::Database db = dao::DBEngine::OpenDatabase(path, true, false);
    if (!db)  // the reader fails
        MsgBox::Show(QStringLiteral("データベースが開けません。読み込みを中止します。(") + path + QStringLiteral(": ") +
                         DatabaseReason() + QLatin1Char(')'),
                     style, caption);
    return db;
}

qint32 NextId(dao::Database& db, const QString& table, const QString& field) {
    const qint32 id = DvD20::mdlDBAccess::GetNextId(db, table, field);
    Err::Clear();  // see the header: the row that takes the key is counted
    return id;
}

void SetField(dao::Recordset& rs, const QString& field, const QVariant& value) {
    if (!rs.SetValue(field, value))
        Err::Clear();  // see the header: the value is left out, the row kept
}

bool SaveRow(dao::Recordset& rs) {
    if (rs.Update())
        return true;
    // The caller counts the refused row: its reader fails with the count finding.
    rs.CancelUpdate();
    Err::Clear();
    return false;
}

}  // namespace DvXMLD2::ImportText
