#pragma once
// The style file (".tld"): every layout of a task with the task's label data, one binary file read
// and written whole. A save writes a temporary file beside the target and renames it over the old
// one, so a failed save leaves the old file. A read changes the library's layouts, label data and
// current file only when the whole file was read; a damaged or hostile file (a count or length
// beyond the bytes that remain, a malformed list) is refused as a read error in time linear in its
// size, and nothing is allocated for a count before its bytes are known to be there.
#include "label/state/LabelDataRecords.h"
#include "label/state/CDesignSheet.h"
#include "label/stylefile/StyleRecords.h"

#include <QString>

#include <memory>

namespace DvLBL2 {

// Everything a style file holds, as read.
struct StyleFileContents {
    QString Signature;
    qint16 Major = 0;
    qint16 Minor = 0;
    qint32 SavedShowType = 0;
    LabelData Data;  // AddressCount included
    std::shared_ptr<CDesignSheets> Sheets = std::make_shared<CDesignSheets>();
};

namespace basDesignFileIO {

// Error number and text of a file that is not well formed.
constexpr long kBrokenFile = 62;
QString BrokenFileText();

// True for an existing ".tld" file with a header of version 1.0; a message for another kind or
// version, none for a missing file or another extension.
bool CheckStyleFile(const QString& path);
// Writes DesignSheets and the label data to path.
bool Save_Style_File(const QString& path);
// Replaces DesignSheets, the label data and CurrentStyleFile from path.
bool Load_Style_File(const QString& path);
// Replaces ReferSheets from path; the file's label data is dropped.
bool Load_ReferStyle_File(const QString& path);

// Reads a whole file; false (error pending, nothing shown) when it cannot be read or is malformed.
bool ReadStyleFile(const QString& path, StyleFileContents& contents);
// The bytes of a style file for the given layouts and label data; empty with an error pending when a
// text, a list or a count does not fit its field.
QByteArray StyleFileBytes(const CDesignSheets& sheets, const LabelData& data, qint32 showType);

// Conversions between model objects and their records.
void CnvClsToRec_Sheet(const CDesignSheet& cls, SheetRecord& rec);
void CnvRectoCls_Sheet(CDesignSheet& cls, const SheetRecord& rec);
void CnvClsToRec_Page(const CDesignPage& cls, PageRecord& rec);
void CnvRecToCls_Page(CDesignPage& cls, const PageRecord& rec);
void CnvClsToRec_Label(const CLabelPrintStyle& cls, LabelRecord& rec);
void CnvRecToCls_Label(CLabelPrintStyle& cls, const LabelRecord& rec);
void CnvClsToRec_Data(const CDataPrintStyle& cls, DataRecord& rec);
void CnvRecToCls_Data(CDataPrintStyle& cls, const DataRecord& rec);
void CnvClsToRec_Line(const CLinePrintStyle& cls, LineRecord& rec);
void CnvRecToCls_Line(CLinePrintStyle& cls, const LineRecord& rec);
void CnvClsToRec_Square(const CSquarePrintStyle& cls, SquareRecord& rec);
void CnvRecToCls_Square(CSquarePrintStyle& cls, const SquareRecord& rec);
void CnvClsToRec_Cir(const CCirPrintStyle& cls, CirRecord& rec);
void CnvRecToCls_Cir(CCirPrintStyle& cls, const CirRecord& rec);
void CnvClsToRec_Pic(const CPicPrintStyle& cls, PicRecord& rec);
void CnvRecToCls_Pic(CPicPrintStyle& cls, const PicRecord& rec);
void CnvClsToRec_Rect(const BoxItem& cls, RectRecord& rec);
void CnvRecToCls_Rect(BoxItem& cls, const RectRecord& rec);
void CnvClsToRec_Font(const CFont& cls, FontRecord& rec);
void CnvRecToCls_Font(CFont& cls, const FontRecord& rec);

// A stored real as whole twips: rounded to the nearest (halves to even); not finite or outside the
// 32-bit range gives 0.
qint32 WholeTwips(float value);

}  // namespace basDesignFileIO
}  // namespace DvLBL2
