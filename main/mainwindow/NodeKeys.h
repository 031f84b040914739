#pragma once
// The main window's reading of node, list-item and cell keys: ids after prefixes, the survey classes
// and result kinds in keys, the data-block prefixes (longer ones first), the edit-kind sets, the order
// map of a reordered list, the hint entries, the panes of a node and the file-add modes. Plain
// functions, so every rule is testable without a window.
#include <QString>
#include <QVector>

#include <initializer_list>

namespace DvD20::NodeKeys {

// True when key is one of keys (whole, exactly).
bool InKeys(const QString& key, std::initializer_list<const char*> keys);
// True when key begins with prefix (the first characters, exactly).
bool Has(const QString& key, const QString& prefix);
// The id after prefix: the numeric value of the rest, 0 when the key lacks the prefix or the rest is
// not a number.
qint32 IdAfter(const QString& key, const QString& prefix);

// The survey class words "kiten" .. "youchi" (class 1 to 6) and result words "work", "data", "othrs".
QString ClassWord(int surveyClass);
QString ResultWord(int resultKind);
// The class c of "survey_" + word(c) + suffix; 0 when the key is not of that form.
int SurveyClassOf(const QString& key, const QString& suffix = QString());
// The class and result kind of a result folder "survey_" + c + "_" + r; false when not one.
bool ResultFolderOf(const QString& key, int* surveyClass = nullptr, int* resultKind = nullptr);
// The data-block word ("core_g1s") a key begins with, testing the longer words first; "" for none.
QString DataFormWord(const QString& key);

// Edit kinds: a cell's data text as a signed 32-bit number (decimal or "&H" and hexadecimal digits);
// false for an empty or non-numeric text.
bool ReadEditKind(const QString& data, qint32* kind);
// The clipboard kind set (cut, paste) and the emptying kind set (that and the file cell).
bool InClipboardSet(qint32 kind);
bool InEmptyingSet(qint32 kind);

// The order map of a list whose rows carry these ids in list order (0 = no valid id): entry[id] = the
// id the row at that place gets; sized to the larger of the row count and the largest id, plus one.
// changed tells whether any listed id maps to another id.
QVector<qint32> OrderMap(const QVector<qint32>& ids, bool* changed);

// The string-table entry of the hint of a node (forList: the document list's hint).
long HintEntry(const QString& nodeKey, bool forList);

// The panes shown for a node (1 document list, 2 detail grid, 4 files, 8 geology data grid).
int PaneSetFor(const QString& nodeKey);

// The file-add mode of a selection: 0 none, 1 one file, 2 several; filter is set where the rule names
// one (1 PDF, 2 JPG, 3 XML). nodeKey is "" when no node is selected; gridRow is the detail grid's
// current row; boringEdition the applied geology edition code.
struct FileAddInputs {
    QString nodeKey;
    bool listItemSelected = false;
    bool treeActive = false;
    bool paneActive = false;  // the document list, the file list or the detail grid
    int mode = 0;
    int gridRow = -1;
    qint32 boringEdition = 0;
};
int FileAddMode(const FileAddInputs& in, int* filter);

}  // namespace DvD20::NodeKeys
