#pragma once
// The item controller of drawings: one row of tDRAWING each, numbered 1..n by ZumenID, with its
// registered file (and the file's reference images) in the task's drawing folder, its reserve lines
// and its coordinate and layer rows. The grid follows the task's applied drawing standard.
#include <QString>
#include <QVector>

class FlexGrid;
class ListItem;
class ListView;
class TreeView;

namespace DvD20 {
class Documents;

namespace mdlRuleDrawing {

// The rule block of the applied drawing standard: 31000 (codes 2, 3), 33000 (6), else 32000.
long RuleBase();

// ---- Lists and grid ----
qint32 GetItemCount(qint32 tableNumber = 22);
void FillDocumentList(ListView* list);
void RefreshListRow(qint32 id, ListView* list);
void FillDetailGrid(qint32 id, FlexGrid* grid);
void PrepareCellEdit(FlexGrid* grid);
void SaveDetailCell(FlexGrid* grid, qint32 id, int row, QString& value, bool& cancel, int folderType = 0);

// ---- Texts of rows ----
QString GetKoshuText(const QString& number);
QString GetKoshuText(int folderType, const QString& number);
QString GetKoshuTextTelecom(const QString& number);
QString GetCoordinateBLText(int folderType, qint32 id);
QString GetCoordinateXYText(int folderType, qint32 id);
QString GetLayerText(int folderType, qint32 id);
// The name of a work kind of the fixed lists (CAD standard, telecommunications edition); "" for none.
QString FixedKoshuName(const QString& number, bool telecom);

// ---- Files and delivery names ----
bool RegisterItemFile(qint32 id, const QString& source, ListView* list, FlexGrid* grid, int folderType = 0);
bool DeleteItemFile(qint32 id, FlexGrid* grid, int folderType = 0);
QString MakeOutputFileName(const QString& outputName, const QString& extension, const QString& number);
// Moves a drawing file and its reference images to the trash (a reference image another drawing
// registers stays).
void RecycleDrawingFiles(const QString& path);
bool CopyDrawingFiles(const QString& source, const QString& target);
bool MoveDrawingFiles(const QString& source, const QString& target);
// The reference images beside a drawing file (same base name, the image extensions), existing ones.
QStringList ReferenceImages(const QString& path);
QString GetDrawingFileExt();
QString GetDrawingNumber();
void SetDrawingFileExt(const QString& extension);
void SetDrawingNumber(const QString& number);
// Offers a word to a word list and reloads the list's text when it was new.
void OfferWord(qint32 wordList, const QString& word);

// ---- Adding, deleting, renumbering ----
qint32 AddNewItem(TreeView* tree, ListView* list, const QString& name, const QString& software, int folderType = 0);
bool DeleteItems(qint32 id, ListView* list, int folderType = 0);
// order[old id] = new id (index 0 unused; 0 or its own index = unchanged).
void ApplyItemOrder(QVector<qint32>& order, ListView* list, int folderType = 0);

// ---- Private members, open for the dialogs and the tests ----
void SetListColumns(ListView* list);
void FillListRow(ListItem* item, ListView* list, qint32 id, const QString& path, int width);
void PadNumberColumns(ListView* list);
void LoadComboLists();
Documents GetSubFolderDocuments();
QString ComboList(qint32 wordList);
QString SubFolderList();
// The stored path of a drawing's registered file; "" when it has none or a name outside the folder.
QString DrawingFilePath(const QString& fileName);
// A file name\'s extension in upper case; "" when the name has no dot.
QString UpperExtension(const QString& fileName);

}  // namespace mdlRuleDrawing
}  // namespace DvD20
