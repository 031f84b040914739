/*
 * Keeps the choice of printer, paper, page range and output file, and turns it into a QPrinter
 * with a device context on which a job is drawn page by page. The printer and paper lists are
 * filled by Initialize, which the members that need them run on first use. A job runs in a fixed
 * order: CreatePrinterDC, StartDoc, then StartPage and EndPage for each page, EndDoc,
 * DeletePrinterDC. The printer, its painter and the context handle depend on one another, so they
 * are taken down in the reverse order of their making.
 */
#include "label/gdi/PrintDlg.h"

#include "label/gdi/GdiHandles.h"
#include "label/state/basGetPaperSize.h"
#include "label/state/LabelStrings.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace DvLBL2 {

namespace {

// Paper codes and Qt's page sizes.
struct PaperMap {
    qint16 Code;
    QPageSize::PageSizeId Id;
};

// Several codes may share one page size, as 1 and 2 do, so a size does not lead back to a single
// code.
const PaperMap kPapers[] = {
    {1, QPageSize::Letter},
    {2, QPageSize::Letter},
    {3, QPageSize::Tabloid},
    {4, QPageSize::Ledger},
    {5, QPageSize::Legal},
    {6, QPageSize::Statement},
    {7, QPageSize::Executive},
    {8, QPageSize::A3},
    {9, QPageSize::A4},
    {10, QPageSize::A4Small},
    {11, QPageSize::A5},
    {12, QPageSize::B4},
    {13, QPageSize::B5},
    {14, QPageSize::Folio},
    {15, QPageSize::Quarto},
    {16, QPageSize::Imperial10x14},
    {17, QPageSize::Tabloid},
    {18, QPageSize::Note},
    {19, QPageSize::Envelope9},
    {20, QPageSize::Envelope10},
    {21, QPageSize::Envelope11},
    {22, QPageSize::Envelope12},
    {23, QPageSize::Envelope14},
    {24, QPageSize::AnsiC},
    {25, QPageSize::AnsiD},
    {26, QPageSize::AnsiE},
    {27, QPageSize::EnvelopeDL},
    {28, QPageSize::EnvelopeC3},
    {29, QPageSize::EnvelopeC4},
    {30, QPageSize::EnvelopeC5},
    {31, QPageSize::EnvelopeC6},
    {32, QPageSize::EnvelopeC65},
    {33, QPageSize::EnvelopeB4},
    {34, QPageSize::EnvelopeB5},
    {35, QPageSize::EnvelopeB6},
    {36, QPageSize::EnvelopeItalian},
    {37, QPageSize::EnvelopeMonarch},
    {38, QPageSize::EnvelopePersonal},
    {39, QPageSize::FanFoldUS},
    {40, QPageSize::FanFoldGerman},
    {41, QPageSize::FanFoldGermanLegal},
};

// The paper in tenths of a millimetre, short side first (from the paper table's twips).
void TenthsOf(qint16 code, qint32& width, qint32& length) {
    CSize size;
    basGetPaperSize::GetPaperSize(size, code, 0);
    // There are about 5.67 twips in a tenth of a millimetre: 12240 twips (8.5 inches) give 2158.7,
    // rounded to 2159.
    width = static_cast<qint32>(std::nearbyint(size.cx / 5.67));
    length = static_cast<qint32>(std::nearbyint(size.cy / 5.67));
}

}  // namespace

QString PrintDlg::PdfPrinterName() { return QStringLiteral("PDF"); }

PrintDlg::PrintDlg() = default;

PrintDlg::~PrintDlg() { DeletePrinterDC(); }

void PrintDlg::Initialize() {
    printers_ = QPrinterInfo::availablePrinterNames();
    // The PDF printer goes last, where InstalledPrinters looks for it, and keeps the list from
    // being empty, so first() below has an entry.
    printers_.append(PdfPrinterName());
    // A printer chosen earlier is kept; with no printer installed the PDF printer becomes the
    // default.
    if (printer_.isEmpty())
        printer_ = printers_.first();
    settings_.Papers.clear();
    for (const PaperMap& paper : kPapers)
        settings_.Papers.append({basGetPaperSize::PaperName(paper.Code), paper.Code});
    settings_.Bins.clear();
    ready_ = true;
    // Works out width and length again from the paper code. A user size (256) is refused there, so
    // its own measures stay.
    SetPaperSize(settings_.PaperSize);
}

void PrintDlg::SetPrinterName(const QString& name) {
    if (!ready_)
        Initialize();
    // An unknown name is ignored and the current printer stays.
    if (printers_.contains(name))
        printer_ = name;
}

bool PrintDlg::SetPaperSize(qint16 code) {
    if (code < 1 || code > basGetPaperSize::kLastPaper)
        return false;
    qint32 width = 0;
    qint32 length = 0;
    TenthsOf(code, width, length);
    settings_.PaperSize = code;
    settings_.PaperWidth = static_cast<qint16>(width);
    settings_.PaperLength = static_cast<qint16>(length);
    return true;
}

bool PrintDlg::SetUserSize(qint32 widthTenths, qint32 lengthTenths) {
    // The upper limit is the largest value of the 16-bit fields that take the sizes.
    if (widthTenths <= 0 || lengthTenths <= 0 || widthTenths > 32767 || lengthTenths > 32767)
        return false;
    settings_.PaperSize = 256;
    settings_.PaperWidth = static_cast<qint16>(widthTenths);
    settings_.PaperLength = static_cast<qint16>(lengthTenths);
    return true;
}

QStringList PrintDlg::InstalledPrinters() const {
    QStringList installed = printers_;
    if (!installed.isEmpty() && installed.last() == PdfPrinterName())
        installed.removeLast();
    return installed;
}

// The mark is used up by the next ShowPrinter, but the PDF printer and the file stay chosen after
// that job.
void PrintDlg::UsePdfOnce(const QString& path) {
    if (!ready_)
        Initialize();
    printer_ = PdfPrinterName();
    output_ = path;
    pdfOnce_ = true;
}

// Three sources are tried in order: the one-time PDF mark, a replaced answer, then the real
// dialog. On cancel the range, copies and printer stay as they were.
qint32 PrintDlg::ShowPrinter(QWidget* owner, qint32&) {
    if (pdfOnce_) {
        pdfOnce_ = false;
        return 1;
    }
    if (answer_)
        return answer_(*this);
    QPrinter printer;
    QPrintDialog dialog(&printer, owner);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(PageMin, PageMax);
    dialog.setFromTo(FromPage, ToPage);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // With any other choice than a page range, FromPage and ToPage keep the values set before the
    // dialog.
    if (printer.printRange() == QPrinter::PageRange) {
        FromPage = printer.fromPage();
        ToPage = printer.toPage();
    }
    settings_.Copies = static_cast<qint16>(std::max(1, printer.copyCount()));
    if (!printer.printerName().isEmpty())
        SetPrinterName(printer.printerName());
    // Printing to a file picked in the dialog is turned into the PDF printer, so CreatePrinterDC
    // takes its PDF branch with that file.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        printer_ = PdfPrinterName();
        output_ = printer.outputFileName();
    }
    return 1;
}

// Any earlier job and context are released first. On failure the printer is dropped and hdc_ stays
// 0, which StartDoc checks.
void PrintDlg::CreatePrinterDC() {
    DeletePrinterDC();
    if (!ready_)
        Initialize();
    qprinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (printer_ == PdfPrinterName()) {
        // A PDF job needs a file name, so without one no context is made.
        if (output_.isEmpty()) {
            qprinter_.reset();
            return;
        }
        qprinter_->setOutputFormat(QPrinter::PdfFormat);
        qprinter_->setOutputFileName(output_);
        qprinter_->setFullPage(true);
    } else {
        qprinter_->setPrinterName(printer_);
        if (!qprinter_->isValid()) {
            qprinter_.reset();
            return;
        }
    }
    // Tenths become millimetres: 2100 by 2970 gives 210.0 by 297.0.
    const QPageSize pageSize(QSizeF(settings_.PaperWidth / 10.0, settings_.PaperLength / 10.0), QPageSize::Millimeter);
    qprinter_->setPageSize(pageSize);
    qprinter_->setPageOrientation(settings_.Orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    qprinter_->setCopyCount(1);
    hdc_ = Gdi::CreateDC(qprinter_.get(), Gdi::DT_RASPRINTER);
    if (Gdi::Context* c = Gdi::ContextOf(hdc_)) {
        // Read after page size and orientation are set, because both change these rectangles.
        c->Paper = qprinter_->paperRect(QPrinter::DevicePixel).toRect();
        c->Printable = qprinter_->pageRect(QPrinter::DevicePixel).toRect();
    }
}

bool PrintDlg::StartDoc(const QString& documentName) {
    if (!hdc_ || !qprinter_)
        return false;
    qprinter_->setDocName(documentName);
    painter_ = std::make_unique<QPainter>();
    firstPage_ = true;
    // Opening the painter starts the job, so the printer's settings must be complete by now.
    if (!painter_->begin(qprinter_.get())) {
        painter_.reset();
        return false;
    }
    return true;
}

bool PrintDlg::StartPage() {
    if (!painter_)
        return false;
    // The first page is already there once the painter has begun; three pages therefore need two
    // newPage calls.
    if (!firstPage_)
        qprinter_->newPage();
    firstPage_ = false;
    pageOpen_ = true;
    Gdi::SetPainter(hdc_, painter_.get());
    return true;
}

bool PrintDlg::EndPage() {
    // No page is sent here; the next StartPage or EndDoc moves the job on.
    pageOpen_ = false;
    return painter_ != nullptr;
}

bool PrintDlg::EndDoc() {
    // The context lets go of the painter before it is destroyed.
    Gdi::SetPainter(hdc_, nullptr);
    if (!painter_)
        return false;
    const bool ok = painter_->end();
    painter_.reset();
    return ok;
}

// The order matters: the painter must end while its printer exists, and the context goes before
// the device it refers to. Calling it with nothing open does no harm.
void PrintDlg::DeletePrinterDC() {
    if (painter_)
        EndDoc();
    if (hdc_)
        Gdi::DeleteDC(hdc_);
    hdc_ = 0;
    qprinter_.reset();
}

PrintDlg& DesignerPrintDlg() {
    // Made at the first call and kept until the process ends.
    static PrintDlg component;
    return component;
}

}  // namespace DvLBL2
