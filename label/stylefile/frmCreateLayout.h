#pragma once
// "新規レイアウト作成": the new layout's name, kind and comment. OK refuses an empty name and a name
// a layout already has (letter case ignored); else it keeps the name (LayoutName()) and closes.
// Cancel and every other close leave the name empty: no layout is to be made.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace DvLBL2 {

class frmCreateLayout : public QDialog {
    Q_OBJECT
public:
    explicit frmCreateLayout(QWidget* parent = nullptr);

    // What the dialog decided: the new layout's name (empty when none is to be made), comment and kind.
    struct Answer {
        QString Name;
        QString Comment;
        qint32 SheetType = 0;
    };
    // Shows the dialog modal over owner and returns its answer.
    static Answer Ask(QWidget* owner);

    QLineEdit* txtLayout;
    QComboBox* cboSheet;
    QLineEdit* txtComment;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The name OK accepted (without surrounding blanks); empty until then.
    QString LayoutName() const { return layoutName_; }
    QString Comment() const;
    qint32 SheetType() const;
    void cmdOK_Click();

    // A new layout from the kind's template (Tempstl.tld's layout of that position; a blank layout
    // when the template cannot be used), added under name with the comment, kind, the standard print
    // position and its margin; LayoutChanged set.
    static void AddNewLayout(const QString& name, const QString& comment, qint32 sheetType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString layoutName_;
};

}  // namespace DvLBL2
