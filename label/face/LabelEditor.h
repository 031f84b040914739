#pragma once
// The label designer's public class ("DvLabel2.LabelEditor"): the host sets ShowType (the edition,
// 2 design services, else construction) and CurrentFolder (the task folder), calls Show, which
// returns at once with the designer window open beside the host, and hears AppTerminate when the
// window has closed.
#include "common/ILabelEditor.h"

#include <QPointer>

namespace DvLBL2 {

class frmDesign;

class LabelEditor : public ILabelEditor {
    Q_OBJECT
public:
    explicit LabelEditor(QObject* parent = nullptr);
    ~LabelEditor() override;

    bool AppBusy() const { return appBusy_; }
    qint32 ShowType() const override;
    void SetShowType(qint32 type) override;
    // Reads back with a trailing "/" ensured ("/" when never written).
    QString CurrentFolder() const override;
    void SetCurrentFolder(const QString& folder) override;
    QString CurrentFile() const { return currentFile_; }
    void SetCurrentFile(const QString& file) { currentFile_ = file; }
    void Show() override;

    // The designer window (made by Show); null before it.
    frmDesign* MainForm() const;

private:
    void OnUnload();

    bool appBusy_ = false;
    QString folder_;
    QString currentFile_;
    QPointer<frmDesign> form_;
};

}  // namespace DvLBL2
