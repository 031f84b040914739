#pragma once
// "新規レイアウト作成": the new layout's name, kind and comment. OK refuses an empty name and a name
// a layout already has (letter case ignored); else CurrentLayoutName is the name and
// CreateLayoutResult 1. Cancel and every other close leave the result 0.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace DvLBL2 {

class frmCreateLayout : public QDialog {
    Q_OBJECT
public:
    explicit frmCreateLayout(QWidget* parent = nullptr);

    QLineEdit* txtLayout;
    QComboBox* cboSheet;
    QLineEdit* txtComment;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    QString Comment() const;
    qint32 SheetType() const;
    void cmdOK_Click();

    // A new layout from the kind's template (Tempstl.tld's layout of that position; a blank layout
    // when the template cannot be used), added under name with the comment, kind, the standard print
    // position and its margin; LayoutChanged set.
    static void AddNewLayout(const QString& name, const QString& comment, qint32 sheetType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace DvLBL2
