#include "label/print/PrintRun.h"

#include "label/state/ActiveDesignerWindow.h"
#include "label/state/LibraryState.h"
#include "label/gdi/PrintDlg.h"
#include "label/state/basGetPaperSize.h"
#include "label/print/frmPrtStatus.h"
#include "label/render/basPrintSheet.h"
#include "platform/base/MsgBox.h"
#include "platform/ui/FileDialogs.h"

#include <QApplication>

#include <cmath>

namespace DvLBL2::basPrintSheet {

namespace {
SheetObserver observer;
std::function<void()> previewRebuild;
std::function<void()> previewFront;
constexpr qint32 kDialogFlags = 0x140004;
}  // namespace

void SetSheetObserver(SheetObserver o) { observer = std::move(o); }

void NotifySheet(qint32 sheet, qint32 copy, const QList<qint32>& pages) {
    if (observer)
        observer(sheet, copy, pages);
}

void SetPreviewRebuild(std::function<void()> rebuild, std::function<void()> front) {
    previewRebuild = std::move(rebuild);
    previewFront = std::move(front);
}

bool PrinterOrPdfFile(QWidget* owner) {
    PrintDlg& dlg = DesignerPrintDlg();
    if (!dlg.PrintersReady())
        dlg.Initialize();
    if (!dlg.InstalledPrinters().isEmpty())
        return true;
    if (MsgBox::Show(QStringLiteral("プリンタが追加されていません。\r\nPDF ファイルに出力しますか?"),
                     MsgBox::vbYesNo | MsgBox::vbExclamation | MsgBox::vbDefaultButton2,
                     ActiveDesignerWindow::Caption(), owner) != MsgBox::vbYes)
        return false;
    FileDialogs::Request request;
    request.DialogTitle = QStringLiteral("PDF ファイルに出力");
    request.Filter = QStringLiteral("PDF ファイル (*.pdf)|*.pdf");
    request.DefaultExt = QStringLiteral("pdf");
    request.FileName = CurrentLayoutName + QStringLiteral(".pdf");
    if (!FileDialogs::ShowSave(request, owner) || request.FileName.isEmpty())
        return false;
    dlg.UsePdfOnce(request.FileName);
    return true;
}

qint16 GetPrintMaxPage() {
    bool ok = false;
    const qlonglong n = LabelDataAll.Disc.PageCount.trimmed().toLongLong(&ok);
    if (!ok || n <= 0)
        return 1;
    return static_cast<qint16>(std::min<qlonglong>(n, 32767));
}

QList<qint32> PagesOfSheet(qint32 sheet, qint32 printMode, qint32 maxPage) {
    if (printMode != 1)
        return {sheet};
    QList<qint32> pages{2 * sheet - 1};
    if (2 * sheet <= maxPage)
        pages.append(2 * sheet);
    if (2 * sheet - 1 > maxPage)
        pages.removeFirst();
    return pages;
}

void SetPrtSize() {
    auto sheet = DesignSheets->Item(CurrentLayoutName);
    if (!sheet)
        return;
    PrintDlg& dlg = DesignerPrintDlg();
    if (!dlg.PrintersReady())
        dlg.Initialize();
    const qint32 n = sheet->SizeNo;
    const qint16 o = static_cast<qint16>(sheet->Orientation);
    if (n == 9 || n == 10 || n == 13) {
        bool ok = false;
        if (sheet->PrtMode == 1) {
            ok = dlg.SetPaperSize(n == 13 ? 12 : 8);
            dlg.SetOrientation(o == 1 ? 1 : 2);
        } else {
            ok = dlg.SetPaperSize(static_cast<qint16>(n));
            dlg.SetOrientation(o + 1);
        }
        if (!ok)
            MsgBox::Show(QStringLiteral("用紙を設定できませんでした"), MsgBox::vbExclamation);
        return;
    }
    if ((n >= 1 && n <= 8) || n == 11 || n == 12 || (n >= 14 && n <= 41)) {
        if (!dlg.SetPaperSize(static_cast<qint16>(n)))
            MsgBox::Show(QStringLiteral("用紙を設定できませんでした"), MsgBox::vbExclamation);
    } else if (n == basGetPaperSize::kUserPaper) {
        const double length = std::nearbyint(sheet->SIZE.cy / 5.67);
        const double width = std::nearbyint(sheet->SIZE.cx / 5.67);
        if (!dlg.SetUserSize(static_cast<qint32>(std::clamp(width, -1.0, 1e9)),
                             static_cast<qint32>(std::clamp(length, -1.0, 1e9))))
            MsgBox::Show(QStringLiteral("ユーザー設定にすることができませんでした"), MsgBox::vbExclamation);
    } else {
        return;
    }
    dlg.SetOrientation(o + 1);
}

void PrintSheet() {
    if (DesignSheets->Count() == 0)
        return;
    auto sheet = DesignSheets->Item(CurrentLayoutName);
    const qint32 printMode = sheet ? sheet->PrtMode : 0;
    const qint16 n = GetPrintMaxPage();
    qint32 last = printMode == 1 ? (n + 1) / 2 : n;
    qint32 first = 1;
    qint32 flags = kDialogFlags;
    // The dialog belongs to the window the print was asked from: the preview, else the designer.
    QWidget* owner = ActiveDesignerWindow::Window();
    if (PreviewOpen && QApplication::activeWindow())
        owner = QApplication::activeWindow();
    PrintJobRecord job;
    const qint32 r = basPrintSet::PrintSet(owner, flags, first, last, job);
    if (r != 0) {
        basCtrlForm::SetPrtPrinter();
        if (PreviewOpen && previewRebuild)
            previewRebuild();
    }
    if (r != 1)
        return;
    PrtMaxPage = n;
    frmPrtStatus status(job);
    status.exec();
    if (PreviewOpen && previewFront)
        previewFront();
}

}  // namespace DvLBL2::basPrintSheet

namespace DvLBL2::basPrintSet {

qint32 PrintSet(QWidget* owner, qint32& flags, qint32& first, qint32& last, PrintJobRecord& job) {
    PrintDlg& dlg = DesignerPrintDlg();
    dlg.FromPage = first;
    dlg.ToPage = last;
    dlg.PageMin = 1;
    dlg.PageMax = 10000;
    dlg.PrinterSettings().Copies = 1;
    const qint32 r = dlg.ShowPrinter(owner, flags);
    if (r != 0) {
        first = dlg.FromPage;
        last = dlg.ToPage;
        const qint16 copies = dlg.PrinterSettings().Copies;
        dlg.PrinterSettings().Copies = 1;
        job.FromPage = static_cast<qint16>(std::clamp(first, -32768, 32767));
        job.ToPage = static_cast<qint16>(std::clamp(last, -32768, 32767));
        job.Copies = copies < 1 ? 1 : copies;
    }
    return r;
}

}  // namespace DvLBL2::basPrintSet

namespace DvLBL2::basCtrlForm {

void SetPrtPrinter() { DesignerPrintDlg().PrinterSettings().Copies = 1; }

}  // namespace DvLBL2::basCtrlForm
