#pragma once
// The text search of a task and the scan for registered files missing on disk. The search asks the
// task database directly: a condition builder per searched table turns the search text into a WHERE
// text over the table's searched columns, and an executor per result list runs the conditions of its
// tables and returns the hits as a new list in ascending ID.
//
// The search text reaches SQL only bound: a builder gives its terms with "?" and the values
// "*" + text + "*", one per term; the engine's LIKE keeps its pattern characters.
#include "main/search/SearchResults.h"
#include "platform/base/ErrObject.h"
#include "platform/dao/DaoTypes.h"

#include <QString>
#include <QStringList>

namespace dao {
class Recordset;
}

namespace DvD20::mdlSearchD {

// A WHERE text with its bound values; empty when the table has no searched columns for the task.
struct SearchCondition {
    QString Text;
    dao::Params Params;
    bool IsEmpty() const { return Text.isEmpty(); }
};

// "( [c1] LIKE ? ) OR ( [c2] LIKE ? ) ..." over the columns, each bound to "*" + text + "*".
SearchCondition MakeSearchCondition(const QStringList& columns, const QString& text);
// restriction + " AND (" + condition + ")"; the restriction's own values first.
SearchCondition Restrict(const QString& restriction, const dao::Params& restrictionParams,
                         const SearchCondition& condition);

// ---- List helpers ----
// Makes the list exist and empty.
void InitSearchResults(SearchResultsRef& list);
// Clears the list and drops the reference.
void ReleaseSearchResults(SearchResultsRef& list);

// ---- Builders of the task-wide tables (edition codes read afresh from the open task) ----
SearchCondition GetReportWhere(const QString& text);
SearchCondition GetReportOrgFilesWhere(const QString& text);
SearchCondition GetReserveWhere(const QString& text);
SearchCondition GetDrawingWhere(const QString& text);
SearchCondition GetSurveyBaseWhere(const QString& text);
SearchCondition GetCompNoteWhere(const QString& text);
SearchCondition GetSurveyPlaceWhere(const QString& text);
SearchCondition GetSurveyInfoWhere(const QString& text);
SearchCondition GetSurveyDocWhere(const QString& text);
SearchCondition GetSurveyResultInfoWhere(const QString& text);
SearchCondition GetBoringWhere(const QString& text);
SearchCondition GetCommentsWhere(const QString& text);
SearchCondition GetSoilTestPositionWhere(const QString& text);
SearchCondition GetSoilTestWhere(const QString& text);
SearchCondition GetTestResultListWhere(const QString& text);
SearchCondition GetTestResultListDataWhere(const QString& text);
SearchCondition GetBoringOtherFilesWhere(const QString& text);

// ---- Executors of the task-wide lists ----
SearchResultsRef SearchReports(const QString& text);
SearchResultsRef SearchDrawings(const QString& text);
SearchResultsRef SearchSurveyBase(const QString& text);
SearchResultsRef SearchSurveyPlaces(const QString& text);
SearchResultsRef SearchSurveyInfos(int surveyClass, const QString& text);
SearchResultsRef SearchSurveyResultInfos(int surveyClass, int resultClass, const QString& text);
SearchResultsRef SearchSurveyResult(int surveyClass, const QString& text);
SearchResultsRef SearchSurveyDocs(const QString& text);
SearchResultsRef SearchBorings(const QString& text);
SearchResultsRef SearchGeologyComments(const QString& text);
SearchResultsRef SearchSoilTestPositions(int testType, const QString& text);
SearchResultsRef SearchSoilTestComments(const QString& text);
SearchResultsRef SearchTestResultList(const QString& text);
SearchResultsRef SearchTestResultListData(const QString& text);
SearchResultsRef SearchTestResultListComments(const QString& text);
SearchResultsRef SearchBoringOtherFiles(const QString& text);
SearchResultsRef SearchBoringOtherFilesComments(const QString& text);

// ---- The 50 lists of one boring (0 the title A, 1 to 48 the data blocks B ... Z, 49 the core
// photos), driven by one table ----
constexpr int kBoringListCount = 50;
// The block code of list k ("A", "B", "C", "D1" ... "Z", "Pic").
QString BoringListSuffix(int list);
// The task table of list k (40 to 88, 94 for the photos).
int BoringListTable(int list);
// The searched columns of list k, or of the item-name tables 89 and 90 (table numbers) in order.
QStringList BoringListColumns(int list);
QStringList BoringNameTableColumns(int table);
// GetBoringData<suffix>Where, GetBoringDataT1SNameWhere / V2NameWhere (table 89 / 90), GetBoringPicWhere.
SearchCondition GetBoringDataWhere(int list, const QString& text);
SearchCondition GetBoringDataNameWhere(int table, const QString& text);
SearchCondition GetBoringPicWhere(const QString& text);
// SearchBoringData<suffix> for lists 0 to 48, SearchBoringPic for list 49.
SearchResultsRef SearchBoringList(int list, const QString& boringNo, const QString& text);
SearchResultsRef SearchBoringPic(const QString& boringNo, const QString& text);

// ---- The missing-file scan ----
// One entry per registered file slot whose file is missing, or that has no file, in scan order.
SearchResultsRef ScanMissingFiles();
// The kind text and jump key of an entry (kind 5: of its SubID and Field).
QString MissingKindText(const SearchResult& entry);
QString MissingJumpKey(const SearchResult& entry);

// ---- Refused queries ----
// Queries the search and the scan cannot open do not stop them; the first refusal since the last
// reset is kept so that the caller can show it once afterwards.
void ResetQueryErrors();
// Takes the pending error and keeps it when it is the first refusal since the reset.
void NoteQueryError();
bool HasQueryError();
Err::Record TakeFirstQueryError();

// True when the recordset is open and holds a row.
bool HasRows(const dao::Recordset& rs);

}  // namespace DvD20::mdlSearchD
