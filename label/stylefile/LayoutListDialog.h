#pragma once
// What the two layout lists share: the list of a collection's layouts (name, comment, an icon by
// sheet kind), the sort that turns at every header click (descending first), the double click that
// counts only on a row, and the result LayoutListResult (0 nothing chosen, 1 edit or read in, 2 new,
// 4 preview). A button that chooses hides the dialog; the caller reads the selected name.
#include <QDialog>

class ListView;
class ListItem;
class QPushButton;

namespace DvLBL2 {

class CDesignSheets;

class LayoutListDialog : public QDialog {
    Q_OBJECT
public:
    ListView* lvFile;

    // The selected row's text (the layout's name), empty when none.
    QString SelectedName() const;

protected:
    explicit LayoutListDialog(QWidget* parent);
    // Fills the list; true when it has rows.
    bool InitLayoutList(const CDesignSheets& sheets);
    // Sets the result and hides the dialog.
    void Choose(qint32 result);
    // A double click on a row.
    virtual void RowChosen() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool descending_ = true;
    bool lastReleaseOnRow_ = false;
};

}  // namespace DvLBL2
