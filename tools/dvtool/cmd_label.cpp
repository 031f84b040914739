// The disc labels from outside: a task's style file opened as the designer opens it, a style file
// dumped record by record, written again, a data box's text, a page rendered into a PNG or a PDF,
// the print command on the PDF printer, the paper table and the print positions.
#include "tools/dvtool/DvCommand.h"
#include "tools/dvtool/LabelDesignScript.h"

#include "label/state/LibraryState.h"
#include "label/gdi/GdiHandles.h"
#include "label/labeldata/basGetData.h"
#include "label/gdi/PrintDlg.h"
#include "label/print/PrintRun.h"
#include "label/state/CPrintPositions.h"
#include "label/state/basGetPaperSize.h"
#include "label/print/basPrintPosition.h"
#include "label/render/basPrintSheet.h"
#include "label/stylefile/TaskStyleFile.h"
#include "label/stylefile/basDesignFileIO.h"
#include "platform/base/ErrObject.h"
#include "platform/base/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <charconv>

using namespace DvLBL2;

namespace {

// Without a precision, to_chars writes the shortest digits that read back as the same float, so
// 0.1f prints as 0.1 and not 0.10000000149. The output has no terminating zero, hence the explicit
// length, and it does not depend on the locale.
QString Real(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

QString Bool(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }

// Fields are escaped one by one before the join, since the tab between them is the record's
// separator and must not go through the escaping itself.
void Line(const QStringList& fields) {
    QStringList escaped;
    for (const QString& f : fields)
        escaped << DvTool::Escape(f);
    DvTool::Out(escaped.join(QLatin1Char('\t')));
}

// Takes "--name VALUE" out of args; false when the value is missing.
bool TakeOption(QStringList& args, const QString& name, QString& value, bool& given) {
    // An absent option is no error: the result is true, given is false, and value and args stay as
    // they were. Only the first occurrence is taken; a repeated option stays in args and then
    // fails the caller's count of positional arguments.
    const int at = static_cast<int>(args.indexOf(name));
    given = at >= 0;
    if (!given)
        return true;
    if (at + 1 >= args.size())
        return false;
    // The value is copied before the pair is removed. From {a, --page, 3, b} the value is "3" and
    // {a, b} remains, so options may stand anywhere among the positional arguments.
    value = args[at + 1];
    args.remove(at, 2);
    return true;
}

bool TakeFlag(QStringList& args, const QString& name) { return args.removeAll(name) > 0; }

// The message of a failed step, as the library reported it, else the reason given.
int Fail(const QString& reason) {
    // The last logged box wins and the given reason is used only when the log is empty. Callers
    // therefore clear the log before the work they report on, or an older message would be shown
    // for a new failure.
    QString message = reason;
    for (const MsgBox::Request& request : MsgBox::Log())
        message = request.Prompt;
    // Line breaks become spaces so that the error stays on one line. The return value is 1, so
    // callers can return the call directly.
    DvTool::Err(message.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return 1;
}

// Opens SOURCE: a task folder through the designer's opening steps, or a style file as stored.
bool OpenSource(const QString& source, bool* created = nullptr) {
    // Empties the log so that a following Fail reports a box raised by this opening and not an
    // earlier one.
    MsgBox::ClearLog();
    if (QFileInfo(source).isDir()) {
        // Open receives no path, so the folder has to be in the shared WorkFolder before the call.
        // The value is absolute and ends in a slash.
        WorkFolder = QDir(source).absolutePath() + QLatin1Char('/');
        bool made = false;
        const bool ok = TaskStyleFile::Open(made);
        if (created)
            *created = made;
        return ok;
    }
    // The check comes first and short-circuits, so a file that fails it is never loaded into the
    // shared library state.
    return basDesignFileIO::CheckStyleFile(source) && basDesignFileIO::Load_Style_File(source);
}

bool EditionFrom(QStringList& args) {
    QString value;
    bool given = false;
    if (!TakeOption(args, QStringLiteral("--edition"), value, given))
        return false;
    bool ok = true;
    // Without --edition the code is 2. Text that is not a number makes this return false, and Run
    // then stops with the usage code before any command starts.
    EditionCode = given ? value.toInt(&ok) : 2;
    return ok;
}

std::shared_ptr<CDesignSheet> Layout(const QString& name) {
    // An empty name stands for a --layout that was not given and selects the sheet at Item(1). The
    // result can be null, which both callers test before using it.
    if (name.isEmpty())
        return DesignSheets->Item(1);
    return DesignSheets->Item(name);
}

void DumpItem(const QString& group, const QString& field, const LabelDataItem& item) {
    Line({QStringLiteral("item"), group, field, item.Text, Bool(item.FromDb)});
}

QStringList BoxFields(const BoxItem& item) {
    return {QString::number(item.Left), QString::number(item.Top), QString::number(item.Right),
            QString::number(item.Bottom)};
}

QStringList FontFields(const CFont& f) {
    return {f.Name, Real(f.SIZE), Bool(f.Bold), Bool(f.Italic), Bool(f.Underline), QString::number(f.Color)};
}

// Reads into a local StyleFileContents and takes all records from there, not from the shared
// DesignSheets that the other commands work on. The records show the file's own contents in a
// fixed order: header, work, order, disc, then each layout with its pages.
int Dump(const QString& path) {
    StyleFileContents c;
    MsgBox::ClearLog();
    if (!basDesignFileIO::CheckStyleFile(path))
        return Fail(QStringLiteral("not a style file: ") + path);
    // The error description is only the fallback here, because Fail prefers the text of a logged
    // message box.
    if (!basDesignFileIO::ReadStyleFile(path, c))
        return Fail(Err::Description());
    Line({QStringLiteral("header"), c.Signature, QString::number(c.Major), QString::number(c.Minor),
          QString::number(c.SavedShowType), QString::number(c.Data.AddressCount)});
    const LabelKojiRecord& k = c.Data.Koji;
    const QString work = QStringLiteral("work");
    DumpItem(work, QStringLiteral("KojiNendo"), k.KojiNendo);
    DumpItem(work, QStringLiteral("KojiNo"), k.KojiNo);
    DumpItem(work, QStringLiteral("KojiRosen"), k.KojiRosen);
    DumpItem(work, QStringLiteral("KojiName"), k.KojiName);
    DumpItem(work, QStringLiteral("KojiPlace"), k.KojiPlace);
    // The two lists may differ in length, so the longer one sets the count, and value(i) gives an
    // empty string past the end of the shorter. With 3 codes and 2 names, three address lines
    // follow and the third has a blank name.
    const int entries = static_cast<int>(std::max(k.KojiAddress.Codes.size(), k.KojiAddress.Names.size()));
    // This item line carries the number of entries where the other item lines carry their text;
    // the entries follow as address lines.
    Line({QStringLiteral("item"), work, QStringLiteral("KojiAddress"), QString::number(entries),
          Bool(k.KojiAddress.FromDb)});
    for (int i = 0; i < entries; ++i)
        Line({QStringLiteral("address"), QString::number(i + 1), k.KojiAddress.Codes.value(i),
              k.KojiAddress.Names.value(i)});
    DumpItem(work, QStringLiteral("KojiBegin"), k.KojiBegin);
    DumpItem(work, QStringLiteral("KojiEnd"), k.KojiEnd);
    // These names are paired by index with the pointers from Order.Items(), so both must keep the
    // same order and the same count of 11. Moving an entry on one side only would print values
    // under the wrong names.
    static const char* const kOrder[] = {"OrderCode", "OrderName1",      "OrderName2",       "OrderName3",
                                         "OrderName", "OrderChargeName", "OrderChargeEmail", "OrderNote",
                                         "CompCode",  "CompName",        "CompNote"};
    for (int i = 0; i < 11; ++i)
        DumpItem(QStringLiteral("order"), QString::fromLatin1(kOrder[i]), *c.Data.Order.Items()[i]);
    const LabelDiscRecord& d = c.Data.Disc;
    Line({QStringLiteral("disc"), QStringLiteral("CreateDate"), d.CreateDate});
    Line({QStringLiteral("disc"), QStringLiteral("PageCount"), d.PageCount});
    Line({QStringLiteral("disc"), QStringLiteral("VirusSoft"), d.VirusSoft});
    Line({QStringLiteral("disc"), QStringLiteral("VirusDef"), d.VirusDef});
    Line({QStringLiteral("disc"), QStringLiteral("CheckDate"), d.CheckDate});
    Line({QStringLiteral("disc"), QStringLiteral("Format"), d.Format});
    // The reserve fields are numbered from 0, Reserve0 to Reserve9, unlike the layouts, pages and
    // objects below, which count from 1.
    for (int i = 0; i < 10; ++i)
        Line({QStringLiteral("disc"), QStringLiteral("Reserve") + QString::number(i), d.Reserve[i]});
    int l = 0;
    for (const auto& s : c.Sheets->Members()) {
        ++l;
        // Layout and page numbers are repeated on each object line, so a single line can be placed
        // without reading the ones before it.
        const QString L = QString::number(l);
        Line({QStringLiteral("layout"), L, s->Name, QString::number(s->SizeNo), QString::number(s->SIZE.cx),
              QString::number(s->SIZE.cy), QString::number(s->ShType), QString::number(s->PrtMode),
              QString::number(s->PrtPosiX), QString::number(s->PrtPosiY), QString::number(s->MainShNo),
              QString::number(s->MaxPage), QString::number(s->Margin->X), QString::number(s->Margin->y),
              QString::number(s->PageRow), QString::number(s->Orientation), s->Comment, s->PosName});
        int p = 0;
        for (const auto& page : s->DPages->Members()) {
            const QString P = QString::number(++p);
            Line({QStringLiteral("page"), L, P, QString::number(page->LblNum), QString::number(page->DtNum),
                  QString::number(page->LinNum), QString::number(page->SquNum), page->PicFilePath,
                  Real(page->PicFileZoom), QString::number(page->PicFileOffX), QString::number(page->PicFileOffY)});
            // The counter restarts for each kind of object, so an object is identified by its
            // kind, layout, page and number together. The third square on a page is number 3
            // however many labels precede it.
            int i = 0;
            for (const auto& it : page->Labels.Members())
                Line(QStringList{QStringLiteral("label"), L, P, QString::number(++i), QString::number(it->prt),
                                 it->Text, Bool(it->Equal), QString::number(it->Align), Bool(it->WordWrap),
                                 QString::number(it->RowHeight), QString::number(it->BorderStyle)} +
                     BoxFields(*it) + FontFields(*it->Font) + QStringList{QString::number(it->BorderColor)});
            i = 0;
            for (const auto& it : page->Datas.Members())
                Line(QStringList{QStringLiteral("data"), L, P, QString::number(++i), QString::number(it->prt),
                                 QString::number(it->shNo), QString::number(it->dtNo), QString::number(it->StartRow),
                                 it->Text, Bool(it->Equal), QString::number(it->Align), Bool(it->WordWrap),
                                 QString::number(it->RowHeight), QString::number(it->BorderStyle)} +
                     BoxFields(*it) + FontFields(*it->Font) + QStringList{QString::number(it->BorderColor)});
            i = 0;
            for (const auto& it : page->Lines.Members())
                Line({QStringLiteral("line"), L, P, QString::number(++i), QString::number(it->prt),
                      QString::number(it->x1()), QString::number(it->y1()), QString::number(it->x2()),
                      QString::number(it->y2()), QString::number(it->BorderStyle), QString::number(it->BorderWidth),
                      QString::number(it->BorderColor)});
            i = 0;
            for (const auto& it : page->Squares.Members())
                Line(QStringList{QStringLiteral("square"), L, P, QString::number(++i), QString::number(it->prt),
                                 QString::number(it->Shape)} +
                     BoxFields(*it) +
                     QStringList{QString::number(it->BorderStyle), QString::number(it->BorderWidth),
                                 QString::number(it->BorderColor), QString::number(it->Pattern)});
            i = 0;
            for (const auto& it : page->Pics.Members()) {
                // Tells three cases apart: no picture, a block known only by its size, and a
                // decoded image with width and height. The opaque test comes before Image() is
                // asked for, so dimensions are printed only for a block that is not opaque.
                QString block = QStringLiteral("none");
                if (it->Pic && it->Pic->IsOpaque())
                    block = QStringLiteral("opaque ") + QString::number(it->Pic->OpaqueSize());
                else if (it->Pic)
                    block = QStringLiteral("image %1 %2").arg(it->Pic->Image().width()).arg(it->Pic->Image().height());
                Line(QStringList{QStringLiteral("pic"), L, P, QString::number(++i), QString::number(it->prt), block,
                                 QString::number(it->PicZoom)} +
                     BoxFields(*it) + QStringList{QString::number(it->BorderStyle), QString::number(it->BorderColor)});
            }
            i = 0;
            for (const auto& it : page->Cirs.Members())
                Line(QStringList{QStringLiteral("cir"), L, P, QString::number(++i), QString::number(it->prt),
                                 QString::number(it->rd)} +
                     BoxFields(*it) +
                     QStringList{Real(it->StAn), Real(it->EdAn), QString::number(it->BorderStyle),
                                 QString::number(it->BorderWidth), QString::number(it->BorderColor),
                                 QString::number(it->Pattern)});
        }
    }
    return 0;
}

// Works on its own copy of the arguments, because taking the options out changes the list. Returns
// 2 for bad arguments, 1 through Fail for work that did not succeed, and 0 when the output is
// written.
int Render(QStringList args) {
    QString layout, pageText, zoomText, dpiText;
    bool hasLayout, hasPage, hasZoom, hasDpi;
    if (!TakeOption(args, QStringLiteral("--layout"), layout, hasLayout) ||
        !TakeOption(args, QStringLiteral("--page"), pageText, hasPage) ||
        !TakeOption(args, QStringLiteral("--zoom"), zoomText, hasZoom) ||
        !TakeOption(args, QStringLiteral("--dpi"), dpiText, hasDpi))
        return 2;
    const bool design = TakeFlag(args, QStringLiteral("--design"));
    // With the options removed, exactly SOURCE and OUT must remain. A misspelt or repeated option
    // is left over and makes the count wrong, so it is caught here.
    if (args.size() != 2)
        return 2;
    bool ok1 = true, ok2 = true, ok3 = true;
    const int page = hasPage ? pageText.toInt(&ok1) : 1;
    const double zoom = hasZoom ? zoomText.toDouble(&ok2) : 1.0;
    const int dpi = hasDpi ? dpiText.toInt(&ok3) : 96;
    const QString out = args[1];
    const bool png = out.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
    const bool pdf = out.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    if (!ok1 || !ok2 || !ok3 || page < 1 || page > 32767 || !(zoom > 0) || zoom > 16 || dpi < 10 || dpi > 1200 ||
        (!png && !pdf) || (pdf && design))
        return 2;
    if (!OpenSource(args[0]))
        return Fail(QStringLiteral("cannot open ") + args[0]);
    auto sheet = Layout(layout);
    if (!sheet)
        return Fail(QStringLiteral("no layout ") + layout);
    // GetPrintMaxPage takes no argument, so the current layout has to be set before it is called.
    // The name comes from the sheet and not from the option, which is empty when the default
    // layout is used.
    CurrentLayoutName = sheet->Name;
    basPrintSheet::PrtMaxPage = basPrintSheet::GetPrintMaxPage();
    if (png) {
        // Sheet sizes count 1440 units to the inch. A width of 6840 is 4.75 inches, which gives
        // 456 pixels at 96 dpi and zoom 1, or 912 at zoom 2.
        const double w = sheet->SIZE.cx / 1440.0 * dpi * zoom;
        const double h = sheet->SIZE.cy / 1440.0 * dpi * zoom;
        // Tested while still in floating point, before the casts to int. A side shorter than one
        // pixel would give an empty image, and the upper limit holds the bitmap to 16384 x 16384 x
        // 4 bytes, which is 1 GiB.
        if (!(w >= 1 && h >= 1 && w <= 16384 && h <= 16384))
            return Fail(QStringLiteral("the page is too large to draw"));
        QImage image(int(w), int(h), QImage::Format_RGB32);
        // A new QImage holds uninitialised memory, so the background must be painted before
        // anything is drawn.
        image.fill(Qt::white);
        // Qt stores density in dots per metre: 96 / 0.0254 is about 3779.5 and rounds to 3780.
        // Zoom is left out, so a zoomed picture has more pixels at the same density.
        const int dpm = qRound(dpi / 0.0254);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        const quint32 hdc = Gdi::CreateDC(&image, Gdi::DT_RASDISPLAY);
        basPrintSheet::DrawPage(hdc, nullptr, sheet->Name, static_cast<qint16>(page),
                                design ? basPrintSheet::kDesignMode : basPrintSheet::kOutputMode, float(zoom));
        // The device context draws into image, so it is released before the image is saved and
        // while the image still exists.
        Gdi::DeleteDC(hdc);
        if (!image.save(out))
            return Fail(QStringLiteral("cannot write ") + out);
        return 0;
    }
    // From here on the output is a PDF. The dialog object is reached by reference and is the one
    // Print uses too, so its printer and output file are set anew for each run.
    PrintDlg& dlg = DesignerPrintDlg();
    dlg.Initialize();
    dlg.SetPrinterName(PrintDlg::PdfPrinterName());
    dlg.SetOutputFileName(out);
    // Takes no arguments and works from shared state, so the layout name and the printer are set
    // before it. The device context is created only after this step.
    basPrintSheet::SetPrtSize();
    dlg.CreatePrinterDC();
    if (!dlg.hDC() || !dlg.StartDoc(sheet->Name))
        return Fail(QStringLiteral("cannot write ") + out);
    dlg.StartPage();
    basPrintSheet::DrawPage(dlg.hDC(), nullptr, sheet->Name, static_cast<qint16>(page), basPrintSheet::kOutputMode, 1);
    dlg.EndPage();
    // The result is kept so that the printer context can be deleted before success or failure is
    // reported.
    const bool ok = dlg.EndDoc();
    dlg.DeletePrinterDC();
    // EndDoc alone does not decide: the file must also exist with some content. The size of a
    // missing file reads as 0 and so counts as a failure.
    return ok && QFileInfo(out).size() > 0 ? 0 : Fail(QStringLiteral("cannot write ") + out);
}

// Unlike Render, which draws one page directly, this goes through the designer's whole print
// command and lets it choose the sheets. The printer dialog is answered by a function and the
// sheets are reported by an observer.
int Print(QStringList args) {
    QString layout, from, to, copies;
    bool hasLayout, hasFrom, hasTo, hasCopies;
    if (!TakeOption(args, QStringLiteral("--layout"), layout, hasLayout) ||
        !TakeOption(args, QStringLiteral("--from"), from, hasFrom) ||
        !TakeOption(args, QStringLiteral("--to"), to, hasTo) ||
        !TakeOption(args, QStringLiteral("--copies"), copies, hasCopies))
        return 2;
    if (args.size() != 2 || !args[1].endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return 2;
    bool ok1 = true, ok2 = true, ok3 = true;
    // The 0 only marks an option that was not given. An explicit --from 0 is refused below,
    // because hasFrom is then true and the page is less than 1.
    const int fromPage = hasFrom ? from.toInt(&ok1) : 0;
    const int toPage = hasTo ? to.toInt(&ok2) : 0;
    const int copyCount = hasCopies ? copies.toInt(&ok3) : 1;
    if (!ok1 || !ok2 || !ok3 || copyCount < 1 || copyCount > 999 || (hasFrom && fromPage < 1) ||
        (hasTo && toPage < 1) || fromPage > 10000 || toPage > 10000)
        return 2;
    if (!OpenSource(args[0]))
        return Fail(QStringLiteral("cannot open ") + args[0]);
    auto sheet = Layout(layout);
    if (!sheet)
        return Fail(QStringLiteral("no layout ") + layout);
    CurrentLayoutName = sheet->Name;
    PrintDlg& dlg = DesignerPrintDlg();
    dlg.Initialize();
    dlg.SetPrinterName(PrintDlg::PdfPrinterName());
    dlg.SetOutputFileName(args[1]);
    // Stands in for the user at the print dialog. A page limit that was not given leaves the
    // dialog's own value in place, while the number of copies is always set, to 1 by default. The
    // function captures locals by reference, so it must be removed before this method returns.
    dlg.SetAnswer([&](PrintDlg& d) {
        if (hasFrom)
            d.FromPage = fromPage;
        if (hasTo)
            d.ToPage = toPage;
        d.PrinterSettings().Copies = static_cast<qint16>(copyCount);
        return 1;
    });
    basPrintSheet::SetPrtSize();
    basCtrlForm::SetPrtPrinter();
    const PrinterSettingsRecord& s = dlg.PrinterSettings();
    // Printed before PrintSheet runs, so the paper line comes ahead of the sheet lines and shows
    // the settings as SetPrtPrinter left them.
    Line({QStringLiteral("paper"), QString::number(s.PaperSize), QString::number(s.Orientation),
          QString::number(s.PaperWidth), QString::number(s.PaperLength)});
    QStringList sent;
    // Prints one line for each reported sheet: its number, the copy, and the pages on it joined by
    // commas. Pages 3 and 4 on sheet 2 of copy 1 give the fields 2, 1 and "3,4".
    basPrintSheet::SetSheetObserver([&](qint32 sheetNo, qint32 copy, const QList<qint32>& pages) {
        QStringList numbers;
        for (qint32 p : pages)
            numbers << QString::number(p);
        Line({QString::number(sheetNo), QString::number(copy), numbers.join(QLatin1Char(','))});
    });
    // Success is judged below by an empty log, so boxes raised while the source was opened or the
    // printer set up must not remain in it.
    MsgBox::ClearLog();
    basPrintSheet::PrintSheet();
    // Both callbacks are detached straight after the print, because they would otherwise outlive
    // the locals and the dialog answer prepared for this run.
    basPrintSheet::SetSheetObserver(nullptr);
    dlg.SetAnswer(nullptr);
    // PrintSheet's outcome is read from its effects: any logged message box, or no file at the
    // output path, counts as a failure.
    if (!MsgBox::Log().isEmpty() || !QFileInfo(args[1]).isFile())
        return Fail(QStringLiteral("cannot write ") + args[1]);
    return 0;
}

// Takes --edition out first, wherever it stands, so the edition is set before any command runs and
// the commands count only their own arguments. The exit code is 2 for wrong usage, 1 for a failure
// and 0 for success.
int Run(const QStringList& all) {
    QStringList args = all;

    if (!EditionFrom(args) || args.isEmpty())
        return 2;
    const QString op = args.takeFirst();
    if (op == QLatin1String("open")) {
        if (args.size() != 1)
            return 2;
        // OpenSource would also accept a style file, but only its folder branch fills in created,
        // which the first output line depends on.
        if (!QFileInfo(args[0]).isDir())
            return Fail(QStringLiteral("not a folder: ") + args[0]);
        bool created = false;
        if (!OpenSource(args[0], &created))
            return Fail(QStringLiteral("cannot open the style file"));
        Line({created ? QStringLiteral("created") : QStringLiteral("existing"), CurrentStyleFile});
        int i = 0;
        for (const auto& s : DesignSheets->Members())
            Line({QString::number(++i), s->Name, QString::number(s->ShType), s->Comment});
        return 0;
    }
    if (op == QLatin1String("dump")) {
        if (args.size() != 1)
            return 2;
        return Dump(args[0]);
    }
    if (op == QLatin1String("save")) {
        if (args.size() != 2)
            return 2;
        MsgBox::ClearLog();
        if (!basDesignFileIO::Load_Style_File(args[0]))
            return Fail(basDesignFileIO::BrokenFileText());
        if (!basDesignFileIO::Save_Style_File(args[1]))
            return Fail(QStringLiteral("cannot write ") + args[1]);
        return 0;
    }
    if (op == QLatin1String("text")) {
        QString start, page;
        bool hasStart, hasPage;
        if (!TakeOption(args, QStringLiteral("--start"), start, hasStart) ||
            !TakeOption(args, QStringLiteral("--page"), page, hasPage) || args.size() != 3)
            return 2;
        // The flags start as true because the conversions for --start and --page are skipped when
        // those options are absent. Both then default to 1.
        bool ok[4] = {true, true, true, true};
        const int group = args[1].toInt(&ok[0]);
        const int index = args[2].toInt(&ok[1]);
        const int startRow = hasStart ? start.toInt(&ok[2]) : 1;
        const int pageNo = hasPage ? page.toInt(&ok[3]) : 1;
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3])
            return 2;
        if (!OpenSource(args[0]))
            return Fail(QStringLiteral("cannot open ") + args[0]);
        DvTool::Out(DvTool::Escape(basGetData::GetSheetData(group, index, startRow, 1, pageNo)));
        return 0;
    }
    if (op == QLatin1String("render"))
        return Render(args);
    if (op == QLatin1String("design")) {
        if (args.size() != 2)
            return 2;
        // Checked here because the script runner is given a folder. The path is made absolute in
        // the call below, so it does not depend on the current directory.
        if (!QFileInfo(args[0]).isDir())
            return Fail(QStringLiteral("not a folder: ") + args[0]);
        return DvTool::RunLabelDesignScript(QDir(args[0]).absolutePath(), args[1]);
    }
    if (op == QLatin1String("print"))
        return Print(args);
    if (op == QLatin1String("paper")) {
        if (args.isEmpty() || args.size() > 2)
            return 2;
        bool ok1 = true, ok2 = true;
        const int code = args[0].toInt(&ok1);
        // An omitted orientation is passed on as 0.
        const int orientation = args.size() > 1 ? args[1].toInt(&ok2) : 0;
        if (!ok1 || !ok2)
            return 2;
        CSize size;
        // Clamping keeps large numbers from wrapping in the cast to qint16. A code of 70000 is
        // looked up as 32767, where a plain cast would turn it into 4464, a different code.
        basGetPaperSize::GetPaperSize(size, static_cast<qint16>(std::clamp(code, -32768, 32767)),
                                      static_cast<qint16>(std::clamp(orientation, -32768, 32767)));
        Line({QString::number(size.cx), QString::number(size.cy)});
        return 0;
    }
    if (op == QLatin1String("positions")) {
        if (!args.isEmpty())
            return 2;
        MsgBox::ClearLog();
        // The result of opening is printed first, then one line for each position with its name
        // and margins. These lines appear even if a message box was logged on the way.
        DvTool::Out(DvTool::Escape(basPrintPosition::OpenPrtPosFile()));
        for (const auto& p : PrintPositions->Members())
            Line({p->Name, QString::number(p->Margin->X), QString::number(p->Margin->y)});
        // No reason is needed, since this branch is reached only with a logged box and Fail then
        // prints that box's text.
        return MsgBox::Log().isEmpty() ? 0 : Fail(QString());
    }
    // An unknown command name ends up here and gives the same usage code as wrong arguments.
    return 2;
}

}  // namespace

static DvCommandRegistrar labelCommand(
    "label",
    "open DIR | dump FILE | save FILE OUT | text SOURCE GROUP INDEX [--start N] [--page N] | render SOURCE OUT "
    "[--layout NAME] [--page N] [--design] [--zoom Z] [--dpi N] | print SOURCE OUT.pdf [--layout NAME] [--from N] "
    "[--to N] [--copies N] | paper CODE [ORIENTATION] | positions | design DIR SCRIPT   [--edition N]   (disc labels)",
    [](const QStringList& all) {
        // Boxes are answered by their default button and logged; a failure prints the last one alone.
        MsgBox::SetAnswerer([](const MsgBox::Request& r) { return MsgBox::DefaultAnswer(r.Buttons); });
        // Qt's own diagnostics are dropped while the command runs, so they do not mix with its
        // output. The earlier handler is kept because it has to be put back afterwards.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        const int code = Run(all);
        // Run reports failures through its return value, so a failed command also passes through
        // here and the handler and the answerer are both reset.
        qInstallMessageHandler(previous);
        MsgBox::ClearAnswerer();
        return code;
    });
