#pragma once
// The print-dialog component through which the label library reaches printers: the installed
// printers and last the print-to-file (PDF) printer, the chosen printer's settings with Qt's page
// sizes mapped to the paper codes 1 to 41, the print dialog's range and copies (its answer
// replaceable for tests and the test driver), and the print job with its device context.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace DvLBL2 {

struct PaperEntry {
    QString Name;
    qint16 Number = 0;
};

struct PrinterSettingsRecord {
    qint16 Orientation = 1;  // 1 portrait, 2 landscape
    qint16 PaperSize = 9;    // 256 a user size
    qint16 PaperLength = 2970;
    qint16 PaperWidth = 2100;  // tenths of a millimetre, always those of the chosen paper
    qint16 Copies = 1;
    qint16 DefaultSource = 0;
    QList<PaperEntry> Papers;
    QList<PaperEntry> Bins;  // Qt lists no paper sources
};

class PrintDlg {
public:
    // The name of the print-to-file printer.
    static QString PdfPrinterName();

    PrintDlg();
    ~PrintDlg();

    // The installed printers and last the PDF printer; empty until Initialize has run.
    const QStringList& Printers() const { return printers_; }
    // The installed printers alone (without the PDF printer).
    QStringList InstalledPrinters() const;
    // The next print dialog is not shown: the job goes to a PDF file, with the range as set.
    void UsePdfOnce(const QString& path);
    bool PrintersReady() const { return ready_; }
    void Initialize();
    QString PrinterName() const { return printer_; }
    void SetPrinterName(const QString& name);
    // The file the PDF printer writes.
    QString OutputFileName() const { return output_; }
    void SetOutputFileName(const QString& path) { output_ = path; }

    PrinterSettingsRecord& PrinterSettings() { return settings_; }
    // Sets the paper; false (nothing changed) when the printer does not offer it.
    bool SetPaperSize(qint16 code);
    // Sets a user paper size in tenths of a millimetre; false when it cannot be used.
    bool SetUserSize(qint32 widthTenths, qint32 lengthTenths);
    void SetOrientation(qint16 orientation) { settings_.Orientation = orientation == 2 ? 2 : 1; }

    qint32 FromPage = 1, ToPage = 1, PageMin = 1, PageMax = 1;

    // The print dialog: 1 printing confirmed, 0 cancelled.
    using Answer = std::function<qint32(PrintDlg& dialog)>;
    void SetAnswer(Answer answer) { answer_ = std::move(answer); }
    qint32 ShowPrinter(QWidget* owner, qint32& flags);

    // The printer's device context with the current settings; hDC 0 when the printer cannot start.
    void CreatePrinterDC();
    quint32 hDC() const { return hdc_; }
    bool StartDoc(const QString& documentName);
    bool StartPage();
    bool EndPage();
    bool EndDoc();
    void DeletePrinterDC();

private:
    bool ready_ = false;
    QStringList printers_;
    QString printer_;
    QString output_;
    PrinterSettingsRecord settings_;
    Answer answer_;
    bool pdfOnce_ = false;
    std::unique_ptr<QPrinter> qprinter_;
    std::unique_ptr<QPainter> painter_;
    quint32 hdc_ = 0;
    bool pageOpen_ = false;
    bool firstPage_ = true;
};

// The designer's print-dialog component (one per process while the designer lives).
PrintDlg& DesignerPrintDlg();

}  // namespace DvLBL2
