#pragma once
// The steps every import reader shares: element names by number from the library's string table,
// the value of an element, the root's edition attribute, the cut rule, and the task database opened
// as the readers open it.
#include "platform/dao/Dao.h"
#include "platform/xml/DvXml.h"
#include "xmltools/shared/RecordCount.h"

#include <QString>
#include <QStringList>

namespace DvXMLD2::ImportText {

// The names first..last of the library's string table, in number order.
QStringList Names(long first, long last);
// The comma-separated column names of a table's field list ("a,b,,c": an empty name keeps its place).
QStringList Columns(const char* list);
// The value of an element: the text of its first child node, empty without children. As read: the
// XML layer has trimmed the outer white space, nothing else changes it.
QString Value(const DvXml::Node& element);
// The value of the first attribute whose name equals name without regard to case; empty when none.
QString AttributeNoCase(const DvXml::Node& element, const QString& name);
// The leftmost max characters of text; a longer text sets cut.
QString CutText(const QString& text, bool& cut, int max = 255);
// "yyyy-mm-dd" (any separators, exactly ten characters) as "yyyymmdd"; other texts unchanged.
QString DateText(const QString& text);
// The leading decimal number of a text (leading blanks skipped), rounded; 0 without one.
qint32 LeadingNumber(const QString& text);
// The folder of a path ("/" or "\" separated), without the separator.
QString FolderOf(const QString& path);

// A listed source name ("/FOLDER/NAME") without its leading separator.
QString Relative(const QString& srcFileName);
// The file as it exists on disk (case ignored); empty when path is empty or names no file.
QString ExistingFile(const QString& path);
// A path folded for comparison: cleaned, lower case.
QString FoldPath(const QString& path);

// Appends folder to folders unless it is empty or there already (case ignored).
void AddFolder(QStringList& folders, const QString& folder);
// Numbers the rows that select gives (their keys, in order) 1, 2, ... in vno of table; False, the
// engine's error pending, when the rows cannot be read or a number cannot be written.
bool Renumber(dao::Database& db, const QString& table, const QString& key, const QString& select,
              const QVariantList& params);

// The finding for a part file that cannot be read: not well-formed (with line and reason), or with
// a root other than rootName or a DTD_version other than version (when given); empty when readable.
QString UnreadablePart(const QString& kind, const QString& path, const QString& rootName,
                       const QString& version = QString());

// A medium's file as findings name it: by its place from the medium's BORING folder on
// ("BORING/DATA/BED0001.XML") for a file of the geology part, else by its name.
QString ShownOnMedium(const QString& path);
// Why a file that was to be read as XML was not, for the user: "ファイル shown を読み込めません。", what is
// wrong in Japanese, then the parser's own words with the line, or the system's reason for a file that
// is gone or cannot be opened.
QString UnreadableFile(const QString& shown, const DvXml::ParseError& e);
// The reason the engine gives for a database it could not open (the pending error, which it takes).
QString DatabaseReason();
// "作業データベースが開けません(n)。読み込みを中止します。" with the file and the engine's reason (taken).
QString WorkDatabaseFailure(int n, const QString& file);

// The six survey classes in their order (k = 0 to 5): the class name, its folder below SURVEY on
// the medium and in the task, and its survey-result file.
QString SurveyClassName(int k);
QString SurveyClassFolder(int k);
QString SurveyClassFile(int k);
constexpr int kSurveyClassCount = 6;

// Opens the task database exclusively for writing in the default workspace, as the readers do;
// shows warning and returns a null database when the file is missing or does not open.
dao::Database OpenTaskDatabase(const QString& path, const QString& caption = QString());
// The next free value of a key column (its largest value plus 1; 1 for an empty table, and for one
// that cannot be read: the row that takes it is then refused and counted by its reader).
qint32 NextId(dao::Database& db, const QString& table, const QString& field);
// Sets a field, skipping a value the field refuses (the row is still written: the import keeps a
// record whose one value does not fit, as the guideline's readers did).
void SetField(dao::Recordset& rs, const QString& field, const QVariant& value);
// Saves the pending row; a refused row is dropped (false), for its caller to count.
bool SaveRow(dao::Recordset& rs);
// The finding of a reader that stored fewer records (what: 報告書, 図面) than its file (kind[file])
// holds; the run fails with it.
using DvXMLD2::RecordCountFinding;

}  // namespace DvXMLD2::ImportText
