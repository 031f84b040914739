#pragma once
// The print command of the designer and the preview: the paper from the layout, the print dialog,
// and the print run under the progress window, one sheet after the other with the job's copies.
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace DvLBL2 {

// The sheets and copies a confirmed print dialog asked for.
struct PrintJobRecord {
    qint16 FromPage = 0;
    qint16 ToPage = 0;
    qint16 Copies = 1;
};

}  // namespace DvLBL2

namespace DvLBL2::basPrintSheet {

// The label data's page count: its integer value when above 0 (at most 32767), else 1.
qint16 GetPrintMaxPage();
// The printer's paper and orientation from the current layout.
void SetPrtSize();
// The dialog, then the print run.
void PrintSheet();
// Without an installed printer: says so and offers a PDF file instead; true when the print can go
// on (a printer is there, or the user chose a PDF file, which the next print dialog then takes).
bool PrinterOrPdfFile(QWidget* owner);
// The logical pages one sheet carries in the layout's print mode.
QList<qint32> PagesOfSheet(qint32 sheet, qint32 printMode, qint32 maxPage);

// Told of every sheet sent (sheet, copy from 1, the logical pages drawn); for the test driver.
using SheetObserver = std::function<void(qint32 sheet, qint32 copy, const QList<qint32>& pages)>;
void SetSheetObserver(SheetObserver observer);
void NotifySheet(qint32 sheet, qint32 copy, const QList<qint32>& pages);

// The preview's rebuild after a confirmed dialog; set by the open preview.
void SetPreviewRebuild(std::function<void()> rebuild, std::function<void()> front);

}  // namespace DvLBL2::basPrintSheet

namespace DvLBL2::basPrintSet {

// Sets up and shows the print dialog; the dialog's result. Confirmed, first and last are the range
// chosen and job what is to be printed.
qint32 PrintSet(QWidget* owner, qint32& flags, qint32& first, qint32& last, PrintJobRecord& job);

}  // namespace DvLBL2::basPrintSet

namespace DvLBL2::basCtrlForm {

// The component's copy count back to 1 (the print run makes the copies itself).
void SetPrtPrinter();

}  // namespace DvLBL2::basCtrlForm
