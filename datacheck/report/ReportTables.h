#pragma once
// The tables of the report window that depend on the guideline editions: which edition a code
// means, the category lists of each file kind, the item labels of the findings (as string-table
// numbers) and the column lists of the info and data-sheet lists with their defaults.
#include <QList>
#include <QString>

namespace DvDCD2::ReportTables {

// A text of the library's string table.
QString Str(long number);

// One edition rule for every table of the window, as the check picks its checkers: the newer
// (2004) edition for these codes, the older one for any other.
bool IndexNewer(qint32 indexD);     // 4, 5
bool DrawingNewer(qint32 drawing);  // 5, 6
bool PhotoNewer(qint32 photo);      // 5, 9
bool SurveyNewer(qint32 survey);    // 2, 3

// Category lists (position 0 the kind's general node, or the survey-result category k).
QList<qint32> IndexCategoryList(bool newer);
QList<qint32> ReportCategoryList(bool newer);
QList<qint32> DrawingCategoryList(bool newer);
QList<qint32> PhotoCategoryList(bool newer);
QList<qint32> SurveyCategoryList(bool newer);
QList<qint32> SurvCategoryList(qint32 k, bool newer);

// The string-table number of the label of an item of a category, 0 when the item has no entry.
// code is the edition code that decides between the tables (the Drawing code for 33, the Boring
// code for 87 and 88); newer the edition rule above for the document categories.
long LabelNumber(qint32 category, bool newer, qint32 item, qint32 code = 0);
// The label of a software item: 1 to 5 their names, above 5 empty, below 1 the fallback.
QString SoftwareLabel(qint32 item, const QString& fallback);

// One configurable list of the window.
struct ColumnDefault {
    qint32 Id;
    qint32 Width;  // pixels
    bool Shown;
};
struct ColumnListInfo {
    QString Prefix;  // registry value of position i: Prefix + i ("" when the list does not exist)
    qint32 LastColumn = -1;
    long CaptionBase = 0;  // the header of id n is the string CaptionBase + n (0: fixed texts)
    QList<ColumnDefault> Columns;
};
// The list of ListKind / ListSubKind (kind 2 report, 3 drawing, 4 photo, 5 survey, 6 geology);
// newer is the edition of the kind (ignored for geology). Data sheets: DataSheetList().
ColumnListInfo InfoList(qint32 kind, qint32 subKind, bool newer);
ColumnListInfo DataSheetList();
// The chooser's caption base for a list (the older captions; 0 when it shows none).
long ChooserCaptionBase(qint32 kind, qint32 subKind, qint32* lastPosition);
// The header of column id in a list: "エラーメッセージ" for 0, the data-sheet texts, else the
// string at the caption base.
QString ColumnCaption(const ColumnListInfo& list, qint32 id);
// "id#VisibleTrue#width" of a default column.
QString DefaultSetting(const ColumnDefault& column);

}  // namespace DvDCD2::ReportTables
