#pragma once
// The progress window of a print run ("印刷しています..."): it prints on its first activation, one
// sheet after the other with the job's copies, and closes itself. Its cancel button (also Enter and
// Esc) stops after the copies of the sheet being printed; what was sent is printed.
#include "label/print/PrintRun.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace DvLBL2 {

class frmPrtStatus : public QDialog {
    Q_OBJECT
public:
    // job: the sheets and copies the print dialog confirmed.
    explicit frmPrtStatus(const PrintJobRecord& job, QWidget* parent = nullptr);

    QLabel* lblSheetName;
    QLabel* lblMsg;
    QPushButton* cmdCancel;

    bool CancelRequested() const { return cancel_; }
    // The run itself (the first activation starts it).
    void Run();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    PrintJobRecord job_;
    bool first_ = true;
    bool cancel_ = false;
    bool running_ = false;
};

}  // namespace DvLBL2
