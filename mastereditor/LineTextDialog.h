#pragma once
// What the two line input dialogs share: boxes validated through the library's conversion when the
// focus leaves them and at OK, the converted mark that stops OK once to let the user see a conversion,
// adding and renaming modes, continuous adding remembered under AddContinuous, and hiding (never
// unloading) on OK and Cancel so the owner keeps the dialog with its settings for the next showing.
#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace DvMSTED2 {

class LineTextDialog : public QDialog {
    Q_OBJECT

public:
    bool EditMode() const;
    void SetEditMode(bool editing);
    // True after the last close with OK.
    bool Edit() const { return edit_; }

    QLabel* lblName = nullptr;
    QLineEdit* txtName = nullptr;
    QCheckBox* chkContinue = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    // boxes: 1 (name) or 2 (name and second text); the client height in twips.
    LineTextDialog(int boxes, double clientHeightTwips, QWidget* parent);
    ~LineTextDialog() override;

    struct BoxRules {
        qint32 charClass = 0;
        qint32 bytes = 255;
    };
    // The boxes in order, and their rules.
    QList<QLineEdit*> boxes_;
    QList<BoxRules> rules_;
    QString texts_[2];

    // Raises Enter with the copied texts; returns the owner's status.
    virtual qint32 RaiseEnter() = 0;
    // After a refusal (status not 0): where the focus goes.
    virtual void AfterRefusal(qint32 status) { Q_UNUSED(status); }

    void cmdOK_Click();
    void cmdCancel_Click();
    // Validation of one box: false (focus kept) when the conversion changed the text.
    bool ValidateBox(QLineEdit* box);
    void SaveAddContinuous();

    void reject() override { cmdCancel_Click(); }
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool edit_ = false;
    bool converted_ = false;

private:
    QPointer<QWidget> refused_;  // the control a failed validation kept the focus from
    bool saved_ = false;
};

}  // namespace DvMSTED2
